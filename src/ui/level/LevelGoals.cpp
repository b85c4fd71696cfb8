/*
 * Switches a dialog between its score part and its item part, then fills the one in use.
 */
#include "ui/level/LevelGoals.h"
#include "ui/ScreenHelpers.h"

#include <string>

namespace Tavrin {

void ShowGoals(const GameTarget& target, bool leftOnly, const engine::NodeRef& objGoal,
               const engine::Ref<engine::Text>& txtTargetScore, const engine::NodeRef& objCollect,
               const std::vector<engine::Ref<UIItem_LevelTarget>>& lines) {
    if (target.type == TargetType::Score) {
        SetShown(objGoal, true);
        SetShown(objCollect, false);
        if (engine::Text* text = txtTargetScore.Get()) text->text = std::to_string(target.score);
        return;
    }
    if (target.type != TargetType::Clear && target.type != TargetType::Collect) return;
    SetShown(objGoal, false);
    SetShown(objCollect, true);
    // A missing item list counts as empty, which hides all the lines.
    const size_t items = target.items ? target.items->size() : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        UIItem_LevelTarget* line = lines[i].Get();
        if (!line) continue;
        if (i >= items) {
            if (engine::Node* n = line->GetNode()) n->SetActive(false);
            continue;
        }
        const TargetItem& item = (*target.items)[i];
        // For 3 collected of 10, leftOnly shows 7; otherwise the line shows the full 10.
        if (leftOnly)
            line->SetData(item.itemId, item.nowCount, item.needCount);
        else
            line->SetData(item.itemId, item.needCount);
    }
}

}  // namespace Tavrin
