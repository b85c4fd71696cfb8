/*
 * Passes typed reads and writes straight to the current preference store, fetched anew for each
 * operation. Booleans have no kind of their own here and travel as integers, so GetBool and
 * SetBool must keep the same mapping.
 */
#include "common/storage/Storage.h"

#include "engine/PreferenceStore.h"

namespace Tavrin {

namespace {
engine::PreferenceStore& Store() {
    return engine::Preferences::Get();
}
}  // namespace

Storage& Storage::Instance() {
    // Leaked on purpose: owners write through it from static settings, possibly during shutdown.
    static Storage* instance = new Storage();
    // The static pointer is set once, on the first call, even when several threads make that call
    // together.
    return *instance;
}

std::string Storage::GetString(const std::string& key, const std::string& defaultValue) const {
    return Store().GetString(key, defaultValue);
}
void Storage::SetString(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
float Storage::GetFloat(const std::string& key, float defaultValue) const {
    return Store().GetFloat(key, defaultValue);
}
void Storage::SetFloat(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
int Storage::GetInt(const std::string& key, int defaultValue) const {
    return Store().GetInt(key, defaultValue);
}
void Storage::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
}
bool Storage::GetBool(const std::string& key, bool defaultValue) const {
    // The default goes through the same 1/0 mapping, so a missing key gives it back unchanged; a
    // stored 2 reads as true.
    return Store().GetInt(key, defaultValue ? 1 : 0) != 0;
}
void Storage::SetBool(const std::string& key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}
bool Storage::HasKey(const std::string& key) const {
    return Store().HasKey(key);
}
void Storage::DeleteKey(const std::string& key) {
    // The test keeps a missing key from ever reaching the store's own delete.
    if (Store().HasKey(key)) Store().DeleteKey(key);
}
void Storage::Save() {
    Store().Flush();
}

}  // namespace Tavrin
