/*
 * Ties typed settings to the shared storage, each under its own key. A constructor gives its
 * default to the base and then loads, and SetVal updates the base, writes _value under the key and
 * saves straight away. Booleans are stored as the integers 0 and 1 and dates as text, so their
 * Load and SetVal must agree on that form.
 */
#include "orvane/settings/SettingsProperty.h"

#include "common/storage/Storage.h"

namespace Orvane::Toolkits {

namespace {
Tavrin::Storage& SettingsStorage() {
    return Tavrin::Storage::Instance();
}
}  // namespace

SettingsInt::SettingsInt(std::string key, int value) : SettingsProperty(std::move(key), value) {
    // Has to follow the base constructor, because Load passes the default held in _value as the
    // fallback.
    Load();
}
void SettingsInt::Load() {
    _value = SettingsStorage().GetInt(key_, _value);
}
void SettingsInt::SetVal(int newValue) {
    SettingsProperty::SetVal(newValue);
    SettingsStorage().SetInt(key_, _value);
    SettingsStorage().Save();
}

SettingsString::SettingsString(std::string key, std::string value)
    : SettingsProperty(std::move(key), std::move(value)) {
    Load();
}
void SettingsString::Load() {
    _value = SettingsStorage().GetString(key_, _value);
}
void SettingsString::SetVal(std::string newValue) {
    // newValue is moved from here, so the write below has to take _value.
    SettingsProperty::SetVal(std::move(newValue));
    SettingsStorage().SetString(key_, _value);
    SettingsStorage().Save();
}

SettingsFloat::SettingsFloat(std::string key, float value) : SettingsProperty(std::move(key), value) {
    Load();
}
void SettingsFloat::Load() {
    _value = SettingsStorage().GetFloat(key_, _value);
}
void SettingsFloat::SetVal(float newValue) {
    SettingsProperty::SetVal(newValue);
    SettingsStorage().SetFloat(key_, _value);
    SettingsStorage().Save();
}

SettingsBool::SettingsBool(std::string key, bool value) : SettingsProperty(std::move(key), value) {
    Load();
}
void SettingsBool::Load() {
    // The default travels as 1 or 0, and a stored number above zero reads as true; zero and
    // negatives read as false.
    _value = SettingsStorage().GetInt(key_, _value ? 1 : 0) > 0;
}
void SettingsBool::SetVal(bool newValue) {
    SettingsProperty::SetVal(newValue);
    SettingsStorage().SetInt(key_, _value ? 1 : 0);
    SettingsStorage().Save();
}

SettingsDateTime::SettingsDateTime(std::string key, engine::DateTime value)
    : SettingsProperty(std::move(key), value) {
    Load();
}
void SettingsDateTime::Load() {
    const std::string text = SettingsStorage().GetString(key_, "");
    // Empty text stands for nothing stored and keeps the constructor's value. Text that does not
    // parse gives MinValue() instead, not the default.
    if (text.empty()) return;
    _value = engine::DateTime::Parse(text).value_or(MinValue());
}
void SettingsDateTime::SetVal(engine::DateTime newValue) {
    SettingsProperty::SetVal(newValue);
    // This text must stay readable by DateTime::Parse, which Load uses to bring it back.
    SettingsStorage().SetString(key_, _value.ToString());
    SettingsStorage().Save();
}

// The first day of year 1, which marks a stored date that could not be read.
engine::DateTime SettingsDateTime::MinValue() {
    return engine::DateTime::FromParts(1, 1, 1);
}

}  // namespace Orvane::Toolkits
