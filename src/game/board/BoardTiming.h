#pragma once
#include <charconv>

namespace Tavrin {

/// A float setting in seconds as the decimal it was written as (0.033f → 0.033), so that timers land
/// on the moment the number names rather than a hair after it.
inline double AsSeconds(float seconds) {
    if (!(seconds > 0.0f)) return 0.0;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    double value = seconds;
    std::from_chars(text, written.ptr, value);
    return value;
}

}  // namespace Tavrin
