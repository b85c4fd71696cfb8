#pragma once
#include <cstdint>

namespace Orvane {

/// A notification's style.
enum class NT_Type : int32_t {
    Text = 0,
    BigText = 1,
    BigPicture = 2,
    Custom = 3,
};

}  // namespace Orvane
