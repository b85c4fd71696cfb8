/*
 * Shows a level's goal for showTime seconds, then raises one start event per goal with the place
 * and size of its icon. Show keeps the target in target_ because Hide, run by the timer or called
 * directly, needs its type to choose between the score icon and the item lines.
 */
#include "ui/level/DlgLevelTarget.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/ui/GameTopUI.h"
#include "ui/level/LevelGoals.h"

namespace Tavrin {

void DlgLevelTarget::Show(const GameTarget& target) {
    target_ = target;
    UIDialog::Show();
    ShowGoals(target, /*leftOnly=*/false, objGoal, txtTargetScore, objCollect, lstTargets);
    // A dialog shown again while open gets its full showTime instead of closing on the earlier
    // timer.
    closing_.Cancel();
    if (engine::World* world = GetWorld())
        closing_ = world->Timers().After(*this, showTime, [this] { Hide(); });
}

void DlgLevelTarget::Hide() {
    // Closing by hand must also stop the timer, or Hide would run a second time.
    closing_.Cancel();
    UIDialog::Hide();
    if (target_.type == TargetType::Score) {
        const engine::Image* goal = imgGoal.Get();
        const engine::Node* node = goal ? goal->GetNode() : nullptr;
        // The score goal goes out under id 0, with zero position and size when there is no goal
        // image.
        GameTopUI::onStartTarget.Raise(0, node ? node->WorldPosition() : engine::Vec2{},
                                       node ? node->Size() : engine::Vec2{});
    } else if (target_.type == TargetType::Clear || target_.type == TargetType::Collect) {
        for (const auto& ref : lstTargets) {
            const UIItem_LevelTarget* line = ref.Get();
            // ShowGoals fills lines from the front and hides the rest, so the first hidden line
            // ends the list.
            if (!line || !line->GetNode() || !line->GetNode()->ActiveSelf()) break;
            GameTopUI::onStartTarget.Raise(line->itemId, line->iconPos(), line->iconSize());
        }
    }
    if (engine::Node* n = objGoal.Get()) n->SetActive(false);
    if (engine::Node* n = objCollect.Get()) n->SetActive(false);
    target_ = GameTarget{};
}

void DlgLevelTarget::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    engine::ReadField(f, "showTime", showTime);
    context.Link(f, "objGoal", objGoal);
    context.Link(f, "imgGoal", imgGoal);
    context.Link(f, "txtTargetScore", txtTargetScore);
    context.Link(f, "objCollect", objCollect);
    context.LinkList(f, "lstTargets", lstTargets);
}

}  // namespace Tavrin
