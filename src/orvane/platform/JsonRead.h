#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Orvane::Toolkits {

/// Strict conversions from a JSON value to the toolkit's field types. Each answers false and describes
/// the mismatch in `error` instead of throwing, so callers can log the rule's text and keep their value.
///
/// Integers accept JSON integers and integral reals inside the type's range; reals accept any finite
/// number; bools only true/false; texts only strings.
bool JsonTo(const nlohmann::json& j, bool& out, std::string& error);
bool JsonTo(const nlohmann::json& j, int32_t& out, std::string& error);
bool JsonTo(const nlohmann::json& j, int64_t& out, std::string& error);
bool JsonTo(const nlohmann::json& j, float& out, std::string& error);
bool JsonTo(const nlohmann::json& j, double& out, std::string& error);
bool JsonTo(const nlohmann::json& j, std::string& out, std::string& error);
bool JsonTo(const nlohmann::json& j, std::vector<std::string>& out, std::string& error);

/// Reads `json[name]` into `field` when it is there. A value of the wrong kind leaves `field` as it was
/// and is logged as "[owner] name: why, the default is kept." (the settings and ad-settings readers).
void ReadSetting(const nlohmann::json& json, const char* name, bool& field, const char* owner);
void ReadSetting(const nlohmann::json& json, const char* name, int32_t& field, const char* owner);
void ReadSetting(const nlohmann::json& json, const char* name, int64_t& field, const char* owner);
void ReadSetting(const nlohmann::json& json, const char* name, float& field, const char* owner);
void ReadSetting(const nlohmann::json& json, const char* name, double& field, const char* owner);
void ReadSetting(const nlohmann::json& json, const char* name, std::string& field, const char* owner);
void ReadSetting(const nlohmann::json& json, const char* name, std::vector<std::string>& field,
                 const char* owner);

/// A float as JSON with its shortest decimal form (8.0f → 8.0, 1.1f → 1.1, not 1.100000023841858).
nlohmann::json FloatToJson(float value);
/// The float's shortest text ("45.5", "8").
std::string FloatText(float value);
/// The double's shortest text ("45.5", "30").
std::string DoubleText(double value);

}  // namespace Orvane::Toolkits
