/*
 * Plays a cup's slide each time the component is enabled. Awake stores the cup's world position,
 * OnEnable puts the cup back there and schedules a tween to the target, so Awake has to run first.
 * The target's position is read when the delay ends, so a target moved in the meantime is still
 * met.
 */
#include "ui/trophy/UICupMoveControler.h"

#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "uiframe/UIFieldReaders.h"

namespace Tavrin {

void UICupMoveControler::Awake() {
    if (engine::Node* cup = objAnimCup.Get()) baseCupPos = cup->WorldPosition();
}

void UICupMoveControler::OnEnable() {
    engine::Node* cup = objAnimCup.Get();
    if (!cup) return;
    cup->SetWorldPosition(baseCupPos);
    // The delayed action holds references, not node pointers, and looks them up again when it
    // fires.
    engine::NodeRef cupRef = objAnimCup;
    engine::NodeRef targetRef = objMoveTarget;
    const float time = cupMoveTime;
    const engine::Ease ease = cupMoveEase;
    move_ = Extentions::DelayDoAction(*this, cupMoveDelay, [cupRef, targetRef, time, ease] {
        engine::Node* c = cupRef.Get();
        engine::Node* target = targetRef.Get();
        engine::World* world = c ? c->GetWorld() : nullptr;
        if (!c || !target || !world) return;
        // Ends a slide left over from an earlier enable before a new one starts.
        world->Tweens().KillTweens(*c);
        world->Tweens().Move(*c, target->WorldPosition(), time).SetEase(ease);
    });
}

void UICupMoveControler::Load(UICupMoveControler& c, const nlohmann::json& f,
                              engine::TemplateContext& context) {
    context.Link(f, "objAnimCup", c.objAnimCup);
    context.Link(f, "objMoveTarget", c.objMoveTarget);
    engine::ReadField(f, "cupMoveTime", c.cupMoveTime);
    engine::ReadField(f, "cupMoveDelay", c.cupMoveDelay);
    UIFrame::ReadEaseField(f, "cupMoveEase", c.cupMoveEase);
}

}  // namespace Tavrin
