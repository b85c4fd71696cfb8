#include "engine/PreferenceStore.h"

#include "engine/MemoryPreferenceStore.h"

namespace engine {

namespace {
std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
    return store;
}
}  // namespace

PreferenceStore& Preferences::Get() { return *Current(); }

void Preferences::Install(std::unique_ptr<PreferenceStore> store) {
    Current() = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

}  // namespace engine
