#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tavrin {

/// a + b held at the ends of the 32-bit range instead of wrapping: a stored score or counter that has
/// reached the top (after years of play, or in a damaged store) stays there.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace Tavrin
