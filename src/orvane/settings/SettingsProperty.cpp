#include "orvane/settings/SettingsProperty.h"

#include "common/storage/Storage.h"

namespace Orvane::Toolkits {

namespace {
Tavrin::Storage& Store() {
    return Tavrin::Storage::Instance();
}
}  // namespace

SettingsInt::SettingsInt(std::string key, int value) : SettingsProperty(std::move(key), value) {
    Load();
}
void SettingsInt::Load() {
    _value = Store().GetInt(key_, _value);
}
void SettingsInt::SetVal(int newValue) {
    SettingsProperty::SetVal(newValue);
    Store().SetInt(key_, _value);
    Store().Save();
}

SettingsString::SettingsString(std::string key, std::string value)
    : SettingsProperty(std::move(key), std::move(value)) {
    Load();
}
void SettingsString::Load() {
    _value = Store().GetString(key_, _value);
}
void SettingsString::SetVal(std::string newValue) {
    SettingsProperty::SetVal(std::move(newValue));
    Store().SetString(key_, _value);
    Store().Save();
}

SettingsFloat::SettingsFloat(std::string key, float value) : SettingsProperty(std::move(key), value) {
    Load();
}
void SettingsFloat::Load() {
    _value = Store().GetFloat(key_, _value);
}
void SettingsFloat::SetVal(float newValue) {
    SettingsProperty::SetVal(newValue);
    Store().SetFloat(key_, _value);
    Store().Save();
}

SettingsBool::SettingsBool(std::string key, bool value) : SettingsProperty(std::move(key), value) {
    Load();
}
void SettingsBool::Load() {
    _value = Store().GetInt(key_, _value ? 1 : 0) > 0;
}
void SettingsBool::SetVal(bool newValue) {
    SettingsProperty::SetVal(newValue);
    Store().SetInt(key_, _value ? 1 : 0);
    Store().Save();
}

SettingsDateTime::SettingsDateTime(std::string key, engine::DateTime value)
    : SettingsProperty(std::move(key), value) {
    Load();
}
void SettingsDateTime::Load() {
    const std::string text = Store().GetString(key_, "");
    if (text.empty()) return;
    _value = engine::DateTime::Parse(text).value_or(MinValue());
}
void SettingsDateTime::SetVal(engine::DateTime newValue) {
    SettingsProperty::SetVal(newValue);
    Store().SetString(key_, _value.ToString());
    Store().Save();
}

engine::DateTime SettingsDateTime::MinValue() {
    return engine::DateTime::FromParts(1, 1, 1);
}

}  // namespace Orvane::Toolkits
