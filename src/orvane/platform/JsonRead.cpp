/*
 * Converts JSON values to C++ fields, reporting a mismatch as text, and applies named settings on
 * top of defaults. The JsonTo overloads check the JSON kind first and then, for numbers, the
 * range; they write the output only on success. ReadSetting runs the matching JsonTo on a
 * temporary and moves the result into the field when that worked, else it logs the reason. The
 * float helpers go the other way, from a number to its shortest text or JSON form.
 */
#include "orvane/platform/JsonRead.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace Orvane::Toolkits {

namespace {

std::string KindOf(const nlohmann::json& j) {
    return j.type_name();
}

// The text in what only fills the messages, as in "3000000000 is not a 32-bit integer".
template <class Int>
bool ToInteger(const nlohmann::json& j, Int& out, std::string& error, const char* what) {
    using Limits = std::numeric_limits<Int>;
    // is_number_integer is also true for unsigned values, so those are excluded here and compared
    // as uint64_t below. Read as int64_t, one above that type's maximum would turn negative.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        const int64_t v = j.get<int64_t>();
        if (v >= int64_t(Limits::min()) && v <= int64_t(Limits::max())) {
            out = static_cast<Int>(v);
            return true;
        }
    } else if (j.is_number_unsigned()) {
        // The parser stores non-negative integers as unsigned, so a parsed 3000000000 arrives
        // here. It exceeds 2147483647, and a 32-bit target refuses it rather than wrapping.
        const uint64_t v = j.get<uint64_t>();
        if (v <= uint64_t(Limits::max())) {
            out = static_cast<Int>(v);
            return true;
        }
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        // Written by hand as 60.0: still the integer it names.
        if (std::isfinite(v) && v == std::floor(v) && v >= double(Limits::min()) &&
            v <= double(Limits::max())) {
            out = static_cast<Int>(v);
            return true;
        }
    } else {
        error = fmt::format("expected {}, found {}", what, KindOf(j));
        return false;
    }
    // Reached by numbers that are outside the range or have a fraction, such as 60.5.
    error = fmt::format("{} is not a {}", j.dump(), what);
    return false;
}

template <class Real>
bool ToReal(const nlohmann::json& j, Real& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number, found " + KindOf(j);
        return false;
    }
    const double v = j.get<double>();
    // The limit matters for float: 1e39 is finite as a double but above the float maximum of about
    // 3.4e38, so it is refused before the cast. Rounding is accepted, as with 0.1 read into a
    // float.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<Real>::max())) {
        error = j.dump() + " is out of range";
        return false;
    }
    out = static_cast<Real>(v);
    return true;
}

}  // namespace

bool JsonTo(const nlohmann::json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) {
        error = "expected a boolean, found " + KindOf(j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool JsonTo(const nlohmann::json& j, int32_t& out, std::string& error) {
    return ToInteger(j, out, error, "32-bit integer");
}

bool JsonTo(const nlohmann::json& j, int64_t& out, std::string& error) {
    return ToInteger(j, out, error, "64-bit integer");
}

bool JsonTo(const nlohmann::json& j, float& out, std::string& error) {
    return ToReal(j, out, error);
}

bool JsonTo(const nlohmann::json& j, double& out, std::string& error) {
    return ToReal(j, out, error);
}

bool JsonTo(const nlohmann::json& j, std::string& out, std::string& error) {
    if (!j.is_string()) {
        error = "expected a string, found " + KindOf(j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool JsonTo(const nlohmann::json& j, std::vector<std::string>& out, std::string& error) {
    if (!j.is_array()) {
        error = "expected an array, found " + KindOf(j);
        return false;
    }
    // Collected aside, so that a bad item halfway leaves the caller's list as it was instead of
    // half filled.
    std::vector<std::string> items;
    for (const auto& item : j) {
        if (!item.is_string()) {
            error = "expected an array of strings, found an item of kind " + KindOf(item);
            return false;
        }
        items.push_back(item.get<std::string>());
    }
    out = std::move(items);
    return true;
}

std::string FloatText(float value) {
    return fmt::format("{}", value);
}

std::string DoubleText(double value) {
    return fmt::format("{}", value);
}

// NaN and infinity have no JSON form, so they become null.
nlohmann::json FloatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    // The shortest text that reads back as this float, widened through that text.
    return std::stod(FloatText(value));
}

namespace {

template <class T>
void ReadSettingOf(const nlohmann::json& json, const char* name, T& field, const char* owner) {
    auto it = json.find(name);
    // An absent name is passed over silently, and so is json that is not an object, since find
    // then returns end.
    if (it == json.end()) return;
    std::string error;
    // A JSON null is present but of the wrong kind, so it ends in the warning like other
    // mismatches.
    T value{};
    if (JsonTo(*it, value, error))
        field = std::move(value);
    else
        engine::Log::Warning(std::string("[") + owner + "] " + name + ": " + error +
                             ", the default is kept.");
}

}  // namespace

void ReadSetting(const nlohmann::json& json, const char* name, bool& field, const char* owner) {
    ReadSettingOf(json, name, field, owner);
}
void ReadSetting(const nlohmann::json& json, const char* name, int32_t& field, const char* owner) {
    ReadSettingOf(json, name, field, owner);
}
void ReadSetting(const nlohmann::json& json, const char* name, int64_t& field, const char* owner) {
    ReadSettingOf(json, name, field, owner);
}
void ReadSetting(const nlohmann::json& json, const char* name, float& field, const char* owner) {
    ReadSettingOf(json, name, field, owner);
}
void ReadSetting(const nlohmann::json& json, const char* name, double& field, const char* owner) {
    ReadSettingOf(json, name, field, owner);
}
void ReadSetting(const nlohmann::json& json, const char* name, std::string& field, const char* owner) {
    ReadSettingOf(json, name, field, owner);
}
void ReadSetting(const nlohmann::json& json, const char* name, std::vector<std::string>& field,
                 const char* owner) {
    ReadSettingOf(json, name, field, owner);
}

}  // namespace Orvane::Toolkits
