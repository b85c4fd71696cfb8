#pragma once
#include <map>
#include <memory>
#include <typeindex>

#include "common/TypeName.h"
#include "engine/Log.h"
#include "game/core/FrameSystem.h"

namespace Tavrin {

/// The registry of game systems: one instance per system type.
class SystemGroup {
  public:
    /// Adds `system` and runs its Init. A type that is already registered keeps its first instance: the
    /// error "System already registered: <type>" is logged and the newcomer is dropped without Init.
    template <class T>
    void RegisterSystem(std::unique_ptr<T> system) {
        const std::type_index type(typeid(T));
        if (typeToSystem.count(type)) {
            engine::Log::Error("System already registered: " + ShortTypeName<T>());
            return;
        }
        T* added = system.get();
        typeToSystem.emplace(type, std::move(system));
        added->Init();
    }

    /// Runs the system's Destroy and removes it; nothing when T is not registered.
    template <class T>
    void UnregisterSystem() {
        const auto it = typeToSystem.find(std::type_index(typeid(T)));
        if (it == typeToSystem.end()) return;
        // Taken out first, so a Destroy that looks itself up finds nothing half-removed.
        std::unique_ptr<FrameSystem> system = std::move(it->second);
        typeToSystem.erase(it);
        system->Destroy();
    }

    /// The registered instance of T. Asking for a type that was never registered is a programming
    /// error: it is logged ("System not registered: <type>") and answers null.
    template <class T>
    T* GetSystem() const {
        const auto it = typeToSystem.find(std::type_index(typeid(T)));
        if (it == typeToSystem.end()) {
            engine::Log::Error("System not registered: " + ShortTypeName<T>());
            return nullptr;
        }
        return static_cast<T*>(it->second.get());
    }

    template <class T>
    bool HasSystem() const {
        return typeToSystem.count(std::type_index(typeid(T))) != 0;
    }

    std::map<std::type_index, std::unique_ptr<FrameSystem>> typeToSystem;
};

}  // namespace Tavrin
