#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/DateTime.h"

namespace Orvane::Toolkits {

/// A small persistent value stored under its plain key (no prefix, no type tag).
///
/// Construction takes the default and loads the stored value over it when the key exists; later changes
/// of the store by others are not noticed. Assigning calls the listener with the new value first, then
/// writes the store and flushes it, every time, even when the value is unchanged. Main thread only.
///
/// A kind must call Load() at the end of its own constructor: the base cannot, because a virtual call
/// from a base constructor would not reach the kind.
template <class T>
class SettingsProperty {
  public:
    virtual ~SettingsProperty() = default;
    SettingsProperty(const SettingsProperty&) = delete;
    SettingsProperty& operator=(const SettingsProperty&) = delete;

    const std::string& key() const { return key_; }
    const T& value() const { return _value; }
    void SetValue(T newValue) { SetVal(std::move(newValue)); }

    /// Told the new value on every assignment, before the store is written. Empty by default.
    std::function<void(const T&)> onValueChange;

    /// Reads the stored value into the current value, the current value being the default.
    virtual void Load() = 0;
    /// Keeps the value and tells the listener; kinds add the write and the flush.
    virtual void SetVal(T newValue) {
        _value = std::move(newValue);
        if (onValueChange) onValueChange(_value);
    }

  protected:
    SettingsProperty(std::string key, T value) : key_(std::move(key)), _value(std::move(value)) {}

    std::string key_;
    T _value;
};

class SettingsInt : public SettingsProperty<int> {
  public:
    SettingsInt(std::string key, int value);
    void Load() override;
    void SetVal(int newValue) override;
};

class SettingsString : public SettingsProperty<std::string> {
  public:
    SettingsString(std::string key, std::string value);
    void Load() override;
    void SetVal(std::string newValue) override;
};

class SettingsFloat : public SettingsProperty<float> {
  public:
    SettingsFloat(std::string key, float value);
    void Load() override;
    void SetVal(float newValue) override;
};

/// Stored as the integer 1 or 0. Reads true only for a stored integer above 0, so a stored -1 is false
/// (unlike Storage::GetBool, which takes any non-zero integer as true).
class SettingsBool : public SettingsProperty<bool> {
  public:
    SettingsBool(std::string key, bool value);
    void Load() override;
    void SetVal(bool newValue) override;
};

/// Stored as local time text "yyyy-MM-dd HH:mm:ss". A stored text that does not parse reads as
/// MinValue(), not as the construction value; an empty one leaves the construction value.
class SettingsDateTime : public SettingsProperty<engine::DateTime> {
  public:
    SettingsDateTime(std::string key, engine::DateTime value);
    void Load() override;
    void SetVal(engine::DateTime newValue) override;

    /// The earliest date-time: year 1, January 1, 00:00:00.
    static engine::DateTime MinValue();
};

}  // namespace Orvane::Toolkits
