#pragma once
#include <memory>
#include <string>

namespace engine {

/// The device's key-value store. A key holds one kind at a time; reading a key as another kind answers
/// the default. Writes are visible at once; Flush makes them durable (for a file store, in one
/// transaction, so a crash keeps either all of a flush or none of it).
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Flush() = 0;
};

/// The store the game uses, reached from anywhere like the engine's own. Tests and the app install one;
/// until then an in-memory store answers.
class Preferences {
public:
    static PreferenceStore& Get();
    static void Install(std::unique_ptr<PreferenceStore> store);
};

}  // namespace engine
