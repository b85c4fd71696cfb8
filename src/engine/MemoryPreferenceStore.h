/*
 * Holds preferences in a map from key to an int, float or string, and loses them with the object.
 * Setters replace the entry whole, and the getters answer only for the type last stored.
 */
#pragma once
#include <map>
#include <variant>

#include "engine/PreferenceStore.h"

namespace engine {

/// Keeps values in memory only (tests, and a fallback when no file store can be opened).
class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    // Setting a key again may change its type; the older value is then gone for getters of the old
    // type.
    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    void SetFloat(const std::string& key, float value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    // There is nothing to write out, so a flush is only counted; DeleteAll leaves the count alone.
    void Flush() override { ++flushCount_; }

    int FlushCount() const { return flushCount_; }
    // A view of the live map, not a copy: later sets and deletes show through it.
    const std::map<std::string, Value>& Values() const { return values_; }

private:
    std::map<std::string, Value> values_;
    int flushCount_ = 0;
};

}  // namespace engine
