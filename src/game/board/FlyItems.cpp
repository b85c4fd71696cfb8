/*
 * Flies short-lived pictures across the play screen by chaining tweens on nodes it adds under its
 * own. An icon is made at its start position, moved after a delay, then scaled or resized, and
 * destroys itself when that last tween completes. The effect variant flies an instantiated
 * template and shows a second one at the target. Callers hear of the arrival through a callback,
 * whose moment differs between the variants.
 */
#include "game/board/FlyItems.h"

#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/Image.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/board/BoardTiming.h"

namespace Tavrin {

FlyItems* FlyItems::instance = nullptr;

void FlyItems::HandleAwake() {
    instance = this;
    if (!objItem)
        if (engine::Node* found = GetNode()->FindChild("objItem")) objItem = found->Ref();
    if (objItem) objItem->SetActive(false);
}

void FlyItems::OnDestroy() {
    // Clears the pointer only if it still names this layer, so a layer that woke later and took it
    // over stays reachable.
    if (instance == this) instance = nullptr;
    MonoSingleton<FlyItems>::OnDestroy();
}

engine::Node* FlyItems::MakeIcon(const std::string& sprite, engine::Vec2 pos, engine::Vec2 size) {
    std::shared_ptr<engine::Node> copy;
    if (engine::Node* templ = objItem.Get()) {
        copy = templ->Clone();
    } else {
        copy = engine::Node::Make("objItem");
        copy->AddComponent<engine::Image>()->raycastTarget = false;
    }
    engine::Node* icon = GetNode()->AddChild(std::move(copy));
    // The template is kept inactive, so the copy has to be activated to show.
    icon->SetActive(true);
    if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = sprite;
    icon->SetSizeDelta(size);
    icon->SetWorldPosition(pos);
    return icon;
}

engine::Node* FlyItems::NewItem(engine::Node& source, engine::Vec2 target, std::function<void()> onFlyEnd) {
    const auto* image = source.GetComponent<engine::Image>();
    // A source without an Image still flies, with an empty sprite name.
    return NewItem(image ? image->sprite : std::string(), source.WorldPosition(), source.Size(), target,
                   std::move(onFlyEnd));
}

engine::Node* FlyItems::NewItem(const std::string& sprite, engine::Vec2 pos, engine::Vec2 size,
                                engine::Vec2 target, std::function<void()> onFlyEnd) {
    engine::World* world = GetWorld();
    engine::Node* icon = MakeIcon(sprite, pos, size);
    if (!world) return icon;
    auto& tweens = world->Tweens();
    // With the default settings the pop runs from 0 to 0.3 s and the flight from 0.15 to 0.75 s,
    // so the icon starts moving while it is still growing.
    tweens.Scale(*icon, 1.1f, scaleTime).SetEase(scaleEase);
    tweens.Move(*icon, target, flyTime).SetDelay(flyDelay).SetEase(flyEase).OnComplete(std::move(onFlyEnd));
    engine::NodeRef ref = icon->Ref();
    // The shrink is timed to begin when the flight ends: 0.15 + 0.6 = 0.75 s by default, so the
    // icon is gone at about 1.05 s. `onFlyEnd` belongs to the move and does not wait for the
    // shrink.
    tweens.Scale(*icon, 0.0f, scaleTime)
        .SetDelay(float(AsSeconds(flyDelay) + AsSeconds(flyTime)))
        .SetEase(scaleEase)
        .OnComplete([ref] {
            if (engine::Node* n = ref.Get()) n->Destroy();
        });
    return icon;
}

engine::Node* FlyItems::NewItem(const std::string& sprite, engine::Vec2 pos, engine::Vec2 size,
                                engine::Vec2 target, engine::Vec2 targetSize,
                                std::function<void()> onFlyEnd) {
    engine::World* world = GetWorld();
    engine::Node* icon = MakeIcon(sprite, pos, size);
    if (!world) return icon;
    auto& tweens = world->Tweens();
    tweens.Move(*icon, target, flyTime).SetDelay(flyDelay).SetEase(flyEase);
    engine::NodeRef ref = icon->Ref();
    // Here the callback hangs on the resize instead of the move, so with the default times it
    // comes at about 1.05 s, not at 0.75 s as in the overload that pops.
    tweens.Size(*icon, targetSize, scaleTime)
        .SetDelay(float(AsSeconds(flyDelay) + AsSeconds(flyTime)))
        .SetEase(scaleEase)
        .OnComplete([ref, onFlyEnd = std::move(onFlyEnd)] {
            if (onFlyEnd) onFlyEnd();
            // The icon is looked up through its reference after the callback has run, because the
            // callback may already have removed it.
            if (engine::Node* n = ref.Get()) n->Destroy();
        });
    return icon;
}

void FlyItems::NewEffect(engine::Vec2 pos, engine::Vec2 target, std::function<void()> onFlyEnd) {
    engine::World* world = GetWorld();
    engine::Node* trail = engine::Template::Instantiate(flyEffect, GetNode());
    if (!world) return;
    if (!trail) {
        // Without its picture the flight still takes its time, so whoever counts arrivals is not rushed.
        Extentions::DelayDoAction(*this, AsSeconds(effectFlyTime), std::move(onFlyEnd));
        return;
    }
    trail->SetWorldPosition(pos);
    trail->SetActive(true);
    engine::NodeRef trailRef = trail->Ref();
    auto* self = this;
    world->Tweens()
        .Move(*trail, target, effectFlyTime)
        .SetEase(effectFlyEase)
        .OnComplete([self, trailRef, target, onFlyEnd = std::move(onFlyEnd)] {
            if (onFlyEnd) onFlyEnd();
            // The trail stays at the target for another 0.1 s before it is removed, overlapping
            // the start of the arrival effect.
            Extentions::DelayDoAction(*self, 0.1, [trailRef] {
                if (engine::Node* n = trailRef.Get()) n->Destroy();
            });
            if (engine::Node* arrive = engine::Template::Instantiate(self->arriveEffect, self->GetNode())) {
                arrive->SetWorldPosition(target);
                arrive->SetActive(true);
                engine::NodeRef arriveRef = arrive->Ref();
                Extentions::DelayDoAction(*self, 1.0, [arriveRef] {
                    if (engine::Node* n = arriveRef.Get()) n->Destroy();
                });
            }
        });
}

}  // namespace Tavrin
