#pragma once
#include <vector>

#include "engine/Node.h"
#include "engine/Text.h"
#include "game/levels/GameTarget.h"
#include "ui/level/UIItem_LevelTarget.h"

namespace Tavrin {

/// The goal part both level dialogs share: the score to reach, or one line per item to clear or
/// collect (lines beyond the target's items hidden). With `leftOnly` each line shows what is left and a
/// met goal is hidden. A target of another type changes nothing.
void ShowGoals(const GameTarget& target, bool leftOnly, const engine::NodeRef& objGoal,
               const engine::Ref<engine::Text>& txtTargetScore, const engine::NodeRef& objCollect,
               const std::vector<engine::Ref<UIItem_LevelTarget>>& lines);

}  // namespace Tavrin
