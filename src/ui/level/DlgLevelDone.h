#pragma once
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/levels/GameTarget.h"
#include "ui/level/UIItem_LevelTarget.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

class IScreenNavigation;

/// The end of a journey level: won or lost with its goal, and the way on. A won level that was the one
/// to win next moves the climb up (and finishes the theme after its last level). Then: next level and
/// back to the map; congratulations alone after a reward level or the theme's last; over-back alone
/// once the theme's window has closed. A loss shows the goals still open, replay (over-back once the
/// window has closed) and back.
class DlgLevelDone : public UIFrame::UIDialog {
  public:
    const char* TypeName() const override { return "DlgLevelDone"; }

    engine::NodeRef objWin;
    engine::NodeRef objLose;
    engine::NodeRef objGoal;
    engine::Ref<engine::Text> txtTargetScore;
    engine::NodeRef objCollect;
    std::vector<engine::Ref<UIItem_LevelTarget>> lstTargets;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnCongrats;
    engine::Ref<engine::Button> btnReplay;
    engine::Ref<engine::Button> btnOverBack;

    /// Where its way back leads: the home screen, opening on the journey map.
    void Wire(IScreenNavigation& navigation);

    /// The current target, won.
    void Show() override;
    /// `settle`: the level's bookkeeping still to come, run before a way on leaves the play screen.
    void Show(const GameTarget& target, bool isWin, std::function<void()> settle = nullptr);

    /// Back to the journey map (back, congratulations and over-back).
    void BackHome();
    /// The level to win next, when there is one.
    void PlayNextLevel();
    /// The level just played, again.
    void Replay();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    /// Runs the level's bookkeeping still to come (once) before the play screen is left.
    void Settle();

    engine::ConnectionSet buttons_;
    IScreenNavigation* navigation_ = nullptr;
    std::function<void()> settle_;
};

}  // namespace Tavrin
