#pragma once
#include <cstdint>

namespace Tavrin {

/// The grade shown with a drop's line points.
enum class ScoreType : int32_t { Null = 0, Good = 1, Cool = 2, Excellent = 3 };

}  // namespace Tavrin
