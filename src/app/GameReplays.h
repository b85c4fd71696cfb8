#pragma once
#include <string>

#include "app/ReplayLauncher.h"
#include "game/play/PlayWiring.h"

namespace Tavrin {

class ReplayRecorder;

/// The recordings as the game-over screen sees them: the game that just ended, played back by the
/// game's own program beside the game in play.
class GameReplays final : public IGameReplays {
  public:
    /// `recorder` null: this run records nothing (a playback), so nothing can be watched again.
    GameReplays(const ReplayRecorder* recorder, ReplayLauncher::Setup launch);

    bool CanWatchLastGame() const override;
    void WatchLastGame() override;

    const ReplayLauncher& Launcher() const { return launcher_; }

  private:
    const ReplayRecorder* recorder_;
    ReplayLauncher launcher_;
};

}  // namespace Tavrin
