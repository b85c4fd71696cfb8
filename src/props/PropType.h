#pragma once
#include <cstdint>

namespace Tavrin {

/// The two helping props beside the slots; `None` while neither is switched on.
enum class PropType : int32_t { None = 0, Rotate = 1, OneBlock = 2 };

}  // namespace Tavrin
