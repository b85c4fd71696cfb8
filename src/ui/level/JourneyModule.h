#pragma once
#include "game/core/GameModules.h"
#include "game/play/PlayWiring.h"
#include "ui/level/LevelDialogs.h"

namespace Tavrin {

/// The theme journey as the play screen, the game core and the pause menu run it, with its level
/// dialogs. Making one makes the dialogs known to templates.
class JourneyModule final : public IJourneyMode {
  public:
    /// `navigation` is where the level-done dialog's way back leads.
    explicit JourneyModule(IScreenNavigation& navigation);

    void StartLevel(BlockGameManager& game, const std::shared_ptr<GameLevel>& level, bool isRestart) override;
    void ThemeJourneyEnd(bool isWin) override;
    void SaveJourneyRecord() override;
    int JourneyRandomType() const override;

  private:
    LevelDialogs dialogs_;
};

}  // namespace Tavrin
