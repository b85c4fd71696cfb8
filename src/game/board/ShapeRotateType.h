#pragma once
#include <cstdint>

namespace Tavrin {

/// Orientation of a shape; `Up` is the template as built, each step a quarter turn clockwise.
enum class ShapeRotateType : int32_t { Up = 0, Right = 1, Down = 2, Left = 3 };

}  // namespace Tavrin
