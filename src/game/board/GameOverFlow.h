#pragma once
#include <functional>

#include "engine/Scheduler.h"

namespace Tavrin {

class BlockGameManager;

/// Game over and revive: the grey-out of the board, the revive offer and its answer, and the mode's end
/// when the game ends for good.
class GameOverFlow {
  public:
    explicit GameOverFlow(BlockGameManager& game) : game_(game) {}
    GameOverFlow(const GameOverFlow&) = delete;
    GameOverFlow& operator=(const GameOverFlow&) = delete;

    void HandleGameOver();
    void ShowGameOverBlockAnim(std::function<void()> callBack);
    void ShowGameReviveBlockAnim(std::function<void()> callBack);
    void ShowFailAnim();
    void GameRevive();
    void GameOverEnd();

    /// The grey-out, or the wait between "Fail" and the mode's end, is running.
    bool InProgress() const;

  private:
    void DecideAfterGameOver();
    void OfferRevive();

    BlockGameManager& game_;
    engine::TimerHandle greyOut_;
    engine::TimerHandle failEnd_;
};

}  // namespace Tavrin
