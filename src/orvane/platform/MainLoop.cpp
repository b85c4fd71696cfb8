/*
 * Hands callbacks to the current world's timers, owned by a service node that ServiceNode makes on
 * demand and caches between calls.
 */
#include "orvane/platform/MainLoop.h"

#include "engine/World.h"

namespace Orvane::Toolkits {

namespace {
engine::NodeRef& Cached() {
    static engine::NodeRef node;
    return node;
}
}  // namespace

engine::Node* MainLoop::ServiceNode() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Node* node = Cached().Get();
    // A cached node that is gone, being destroyed or part of another world is replaced, so new
    // work gets an owner in this world.
    if (!node || node->GetWorld() != world || node->IsDestroying()) {
        node = world->PersistentRoot().CreateChild("[Orvane Services]");
        Cached() = node->Ref();
    }
    return node;
}

engine::TimerHandle MainLoop::Post(std::function<void()> action, double delaySeconds) {
    if (!action) return {};
    engine::Node* node = ServiceNode();
    if (!node) {
        action();
        return {};
    }
    return node->GetWorld()->Timers().After(*node, delaySeconds, std::move(action));
}

}  // namespace Orvane::Toolkits
