#pragma once
#include "game/journey/IJourneyScreens.h"

namespace Tavrin {

/// The level dialogs of the UI system as a journey level opens them.
class LevelDialogs final : public IJourneyScreens {
  public:
    /// Makes the goal line and the two dialogs known to templates; later calls do nothing.
    static void Register();

    void ShowLevelTarget(const GameTarget& target) override;
    void ShowLevelDone(const GameTarget& target, bool isWin) override;
};

}  // namespace Tavrin
