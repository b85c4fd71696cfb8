#pragma once
#include <string>

namespace Tavrin {

/// The game's door to the device's key-value store (engine::Preferences::Get(), resolved on every call
/// so that a store installed later is the one used). It keeps no state of its own and is never destroyed.
///
/// None of the reads and writes flushes the store: stored values only become durable at the next Save()
/// (settings and saved records ask for one after each write) or when the store saves itself at shutdown.
class Storage {
  public:
    static Storage& Instance();

    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetString(const std::string& key, const std::string& value);
    float GetFloat(const std::string& key, float defaultValue) const;
    void SetFloat(const std::string& key, float value);
    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    /// Reads the integer kind (default given as 1 or 0); any non-zero integer is true.
    bool GetBool(const std::string& key, bool defaultValue) const;
    /// Writes the integer 1 for true, 0 for false.
    void SetBool(const std::string& key, bool value);
    bool HasKey(const std::string& key) const;
    /// Deletes the key when it exists; nothing otherwise.
    void DeleteKey(const std::string& key);
    /// Flushes pending writes to permanent storage.
    void Save();

  private:
    Storage() = default;
};

}  // namespace Tavrin
