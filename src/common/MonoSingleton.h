#pragma once
#include <cstdint>
#include <string>

#include "common/TypeName.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/World.h"

namespace Tavrin {

/// Counts the runs of the game in this process. Quitting marks the scene singletons of the current run
/// only, so a new run (the automation driver, tests) finds them usable again.
class MonoSingletonRuns {
public:
    static uint64_t Current() { return current_; }
    static void BeginNewRun() { ++current_; }

private:
    static inline uint64_t current_ = 1;
};

/// One registered instance of a scene component (the UI system, the play-screen managers, …). The
/// first T created in a scene registers itself; later ones are left alone. Asking for the instance when
/// none is registered searches the loaded scene and, failing that, makes a temporary carrier node.
///
/// T derives from MonoSingleton<T>; it uses HandleAwake instead of Awake, and overrides OnDestroy or
/// OnApplicationQuit only by calling the base version.
template <class T>
class MonoSingleton : public engine::Component {
  public:
    static T* Instance() {
        if (T* current = instance_.Get()) return current;
        if (IsQuiting()) {
            engine::Log::Warning("Trying to get monosigleton when application is quitting");
            return nullptr;
        }
        engine::World* world = engine::World::Current();
        if (world) {
            if (T* found = world->Root().GetComponentInChildren<T>()) instance_ = found;
        }
        if (!instance_.Get()) {
            const std::string& name = ShortTypeName<T>();
            engine::Log::Warning("No instance of " + name + ", a temporary one is created.");
            if (world) {
                auto* carrier = world->SceneRoot().CreateChild("Temp Instance of " + name);
                T* made = carrier->AddComponent<T>();
                if (!instance_.Get()) instance_ = made;
            }
            if (!instance_.Get()) engine::Log::Error("Problem during the creation of " + name);
        }
        T* current = instance_.Get();
        // A newcomer that registered itself in its Awake already ran HandleAwake; once is enough.
        if (MonoSingleton* base = current; base && !base->handledAwake_) {
            base->handledAwake_ = true;
            base->HandleAwake();
        }
        return current;
    }

    static bool IsInited() { return instance_.Get() != nullptr; }
    static bool IsQuiting() { return quitRun_ == MonoSingletonRuns::Current(); }
    /// Forgets the quitting flag of this type alone.
    static void ResetForNewRun() { quitRun_ = 0; }

    void Awake() final {
        if (instance_.Get()) return;
        instance_ = static_cast<T*>(this);
        handledAwake_ = true;
        HandleAwake();
    }
    void OnDestroy() override {
        if (instance_.Get() == this) instance_ = nullptr;
    }
    void OnApplicationQuit() override {
        HandleApplicationQuit();
        instance_ = nullptr;
        quitRun_ = MonoSingletonRuns::Current();
    }

  protected:
    virtual void HandleAwake() {}
    virtual void HandleApplicationQuit() {}

  private:
    static inline engine::Ref<T> instance_;
    static inline uint64_t quitRun_ = 0;
    bool handledAwake_ = false;
};

}  // namespace Tavrin
