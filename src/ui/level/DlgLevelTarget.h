#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "game/levels/GameTarget.h"
#include "ui/level/UIItem_LevelTarget.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The goal of a journey level, shown for a moment as the level starts. As it closes it hands each goal
/// icon's place to the top bar (GameTopUI::onStartTarget), whose counters the icons fly into.
class DlgLevelTarget : public UIFrame::UIDialog {
  public:
    const char* TypeName() const override { return "DlgLevelTarget"; }

    /// Seconds the dialog stays open.
    float showTime = 2.0f;
    engine::NodeRef objGoal;
    engine::Ref<engine::Image> imgGoal;
    engine::Ref<engine::Text> txtTargetScore;
    engine::NodeRef objCollect;
    std::vector<engine::Ref<UIItem_LevelTarget>> lstTargets;

    using UIDialog::Show;
    /// Shows the goal of `target` and closes by itself after showTime.
    void Show(const GameTarget& target);
    /// Hides, then raises the start event for the score goal or each goal line shown.
    void Hide() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  private:
    GameTarget target_;
    engine::TimerHandle closing_;
};

}  // namespace Tavrin
