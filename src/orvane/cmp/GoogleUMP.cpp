/*
 * Keeps a single consent front alive for the run, with calls that only log or clear a flag. Awake
 * settles which component is the instance, and OnDestroy gives the place up again.
 */
#include "orvane/cmp/GoogleUMP.h"

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/World.h"

namespace Orvane::Toolkits {

void GoogleUMP::Awake() {
    if (GoogleUMP* existing = instance_.ThisRun().Get(); existing && existing != this) {
        // A duplicate leaves before it can take over instance_, move its node or run Init.
        GetNode()->DestroyComponent(this);
        return;
    }
    instance_ = this;
    if (engine::World* world = GetWorld(); world && GetNode()->Parent() != &world->PersistentRoot()) {
        // Moved once the frame's tree walk is over: moving it from inside Awake would shift its siblings.
        engine::NodeRef node = GetNode()->Ref();
        // The node is held by reference and looked up again, because it may be destroyed before
        // the frame ends.
        world->Timers().AtEndOfFrame(*GetNode(), [world, node] {
            if (engine::Node* n = node.Get()) world->DontDestroyOnLoad(*n);
        });
    }
    if (autoInit) Init();
}

void GoogleUMP::OnDestroy() {
    // A duplicate being destroyed must not clear the entry of the surviving instance.
    if (instance_.ThisRun().Get() == this) instance_ = nullptr;
}

void GoogleUMP::Init() {
    engine::Log::Info("[GoogleUMP] Start...");
}

void GoogleUMP::ShowConsentForm(const std::string&, std::function<void()>) {
    needShow = false;
}

void GoogleUMP::ShowPrivacyOptionsForm(std::function<void()>) {
    engine::Log::Info("[GoogleUMP] Showing privacy options form.");
}

void GoogleUMP::ResetInfo() {
    engine::Log::Info("[GoogleUMP] Reset.");
}

}  // namespace Orvane::Toolkits
