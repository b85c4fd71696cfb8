/*
 * Shows a short message on a node built for it, replacing the previous one, and removes it by
 * timer. The message is logged first, so it is recorded even when there is no world to draw in.
 */
#include "orvane/device/ScreenToastService.h"

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace Tavrin {

void ScreenToastService::ShowToast(const std::string& text) {
    engine::Log::Info("[Toast] " + text);
    engine::World* world = engine::World::Current();
    if (!world) return;
    if (engine::Node* old = current_.Get()) old->Destroy();

    engine::Node* toast = world->PersistentRoot().CreateChild("[Toast]");
    auto& t = toast->Layout();
    t.anchorMin = t.anchorMax = {0.5f, 0.0f};
    t.anchoredPosition = {0.0f, 420.0f};
    t.sizeDelta = {860.0f, 130.0f};
    auto* back = toast->AddComponent<engine::Image>();
    back->color = {0.1f, 0.1f, 0.1f, 0.85f};
    // The backdrop takes no pointer hits, so it does not block what lies beneath it.
    back->raycastTarget = false;
    engine::Node* label = toast->CreateChild("Text");
    auto& lt = label->Layout();
    lt.anchorMin = {0.0f, 0.0f};
    lt.anchorMax = {1.0f, 1.0f};
    // The label stretches with its parent, less 40 units of width: 860 - 40 = 820.
    lt.sizeDelta = {-40.0f, 0.0f};
    auto* caption = label->AddComponent<engine::Text>();
    caption->text = text;
    caption->fontSize = 44.0f;
    current_ = toast->Ref();
    // The timer captures this toast's own reference, not current_, which may point to a newer
    // toast by the time it fires.
    engine::NodeRef ref = current_;
    world->Timers().After(*toast, kShowSeconds, [ref] {
        if (engine::Node* n = ref.Get()) n->Destroy();
    });
}

}  // namespace Tavrin
