#pragma once
#include "game/journey/IJourneyScreens.h"

namespace Tavrin {

class IScreenNavigation;

/// The level dialogs of the UI system as a journey level opens them.
class LevelDialogs final : public IJourneyScreens {
  public:
    /// `navigation` is where the level-done dialog's way back leads.
    explicit LevelDialogs(IScreenNavigation& navigation);

    /// Makes the goal line and the two dialogs known to templates; later calls do nothing.
    static void Register();

    void ShowLevelTarget(const GameTarget& target) override;
    void ShowLevelDone(const GameTarget& target, bool isWin, std::function<void()> settle) override;

  private:
    IScreenNavigation& navigation_;
};

}  // namespace Tavrin
