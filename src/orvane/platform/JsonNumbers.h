#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Orvane::Toolkits {

/// A float as JSON with its shortest decimal form (8.0f → 8.0, 1.1f → 1.1, not 1.100000023841858).
nlohmann::json FloatToJson(float value);
/// The float's shortest text ("45.5", "8").
std::string FloatText(float value);
/// The double's shortest text ("45.5", "30").
std::string DoubleText(double value);

}  // namespace Orvane::Toolkits
