/*
 * Registers four UI component classes with the engine's component registry, each under its type
 * name and with the static Load function that fills it from template fields. A static flag turns
 * repeated calls into no-ops.
 */
#include "game/ui/GameUIComponents.h"

#include "engine/ComponentRegistry.h"
#include "game/ui/AnimatorVisuals.h"
#include "game/ui/GameTopUI.h"
#include "game/ui/UIItem_TargetItem.h"
#include "game/ui/UISlider.h"

namespace Tavrin {

void RegisterGameUIComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::Register<GameTopUI>("GameTopUI", &GameTopUI::Load);
    engine::ComponentRegistry::Register<UIItem_TargetItem>("UIItem_TargetItem", &UIItem_TargetItem::Load);
    engine::ComponentRegistry::Register<UISlider>("UISlider", &UISlider::Load);
    engine::ComponentRegistry::Register<AnimatorVisuals>("AnimatorVisuals", &AnimatorVisuals::Load);
}

}  // namespace Tavrin
