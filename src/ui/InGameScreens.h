#pragma once
#include "game/play/PlayWiring.h"

namespace Tavrin {

/// The in-game screens as the play screen sees them: the revive offer opens UIDlgRevive with its
/// one-shot callback, and the classic game over shows UIGameOver after the flow's delay. Making one
/// makes the screens known to templates ("UIGameOver", "UIDlgRevive").
class InGameScreens final : public IInGameScreens {
  public:
    /// `navigation` is where the game-over screen's home button leads, `replays` what its watch-again
    /// button plays.
    InGameScreens(IScreenNavigation& navigation, IGameReplays& replays);

    void OfferRevive(std::function<void(bool revived)> onClose) override;
    void ShowGameOverPanel(double delay) override;
    /// The scene's UI system answers.
    bool IsFullPanelOpen() const override;

  private:
    IScreenNavigation& navigation_;
    IGameReplays& replays_;
};

}  // namespace Tavrin
