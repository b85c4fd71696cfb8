#pragma once
#include <string>

#include "common/TypeName.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RunScope.h"
#include "engine/World.h"

namespace Tavrin {

/// One registered instance of a scene component (the UI system, the play-screen managers, …). The
/// first T created in a scene registers itself; later ones are left alone. Asking for the instance when
/// none is registered searches the loaded scene and, failing that, makes a temporary carrier node.
/// The registration and the quitting flag belong to the run (RunScope): a new app finds them fresh.
///
/// T derives from MonoSingleton<T>; it uses HandleAwake instead of Awake, and overrides OnDestroy or
/// OnApplicationQuit only by calling the base version.
template <class T>
class MonoSingleton : public engine::Component {
  public:
    static T* Instance() {
        engine::Ref<T>& instance = registered_->instance;
        if (T* current = instance.Get()) return current;
        if (IsQuiting()) {
            engine::Log::Warning("Trying to get monosigleton when application is quitting");
            return nullptr;
        }
        engine::World* world = engine::World::Current();
        if (world) {
            if (T* found = world->Root().GetComponentInChildren<T>()) instance = found;
        }
        if (!instance.Get()) {
            const std::string& name = ShortTypeName<T>();
            engine::Log::Warning("No instance of " + name + ", a temporary one is created.");
            if (world) {
                auto* carrier = world->SceneRoot().CreateChild("Temp Instance of " + name);
                T* made = carrier->AddComponent<T>();
                if (!instance.Get()) instance = made;
            }
            if (!instance.Get()) engine::Log::Error("Problem during the creation of " + name);
        }
        T* current = instance.Get();
        // A newcomer that registered itself in its Awake already ran HandleAwake; once is enough.
        if (MonoSingleton* base = current; base && !base->handledAwake_) {
            base->handledAwake_ = true;
            base->HandleAwake();
        }
        return current;
    }

    static bool IsInited() { return registered_->instance.Get() != nullptr; }
    static bool IsQuiting() { return registered_->quitting; }

    void Awake() final {
        engine::Ref<T>& instance = registered_->instance;
        if (instance.Get()) return;
        instance = static_cast<T*>(this);
        handledAwake_ = true;
        HandleAwake();
    }
    void OnDestroy() override {
        if (registered_->instance.Get() == this) registered_->instance = nullptr;
    }
    void OnApplicationQuit() override {
        HandleApplicationQuit();
        registered_->instance = nullptr;
        registered_->quitting = true;
    }

  protected:
    virtual void HandleAwake() {}
    virtual void HandleApplicationQuit() {}

  private:
    struct Registration {
        engine::Ref<T> instance;
        bool quitting = false;
    };
    static inline engine::RunLocal<Registration> registered_;
    bool handledAwake_ = false;
};

}  // namespace Tavrin
