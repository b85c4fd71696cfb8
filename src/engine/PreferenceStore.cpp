/*
 * Holds the one process-wide store, created in memory on first use.
 */
#include "engine/PreferenceStore.h"

#include "engine/MemoryPreferenceStore.h"

namespace engine {

namespace {
std::unique_ptr<PreferenceStore>& CurrentStore() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}
}  // namespace

PreferenceStore& Preferences::Get() {
    return *CurrentStore();
}

void Preferences::Install(std::unique_ptr<PreferenceStore> store) {
    // Null brings back a fresh in-memory store. The previous store is destroyed here, so a
    // reference from Get must not outlive this call.
    CurrentStore() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
