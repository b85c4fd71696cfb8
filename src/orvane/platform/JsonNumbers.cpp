#include "orvane/platform/JsonNumbers.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Orvane::Toolkits {

std::string FloatText(float value) {
    return fmt::format("{}", value);
}

std::string DoubleText(double value) {
    return fmt::format("{}", value);
}

nlohmann::json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    // The shortest text that reads back as this float, widened through that text.
    return std::stod(FloatText(value));
}

}  // namespace Orvane::Toolkits
