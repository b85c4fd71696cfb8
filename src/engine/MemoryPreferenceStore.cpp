/*
 * Looks up a stored value by key and by type, and gives the caller's default when either does not
 * match.
 */
#include "engine/MemoryPreferenceStore.h"

namespace engine {

namespace {
template <class T>
T Read(const std::map<std::string, MemoryPreferenceStore::Value>& values, const std::string& key, T fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // There is no conversion: after SetInt("a", 3), GetFloat("a", 1.5f) answers 1.5, although
    // HasKey("a") is true.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}
}  // namespace

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return Read(values_, key, defaultValue);
}
float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read(values_, key, defaultValue);
}
std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read(values_, key, defaultValue);
}

}  // namespace engine
