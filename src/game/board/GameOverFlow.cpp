/*
 * Takes a lost board from the moment of defeat to either a revive or the end of the mode.
 * HandleGameOver starts the grey-out, and its timer leads to DecideAfterGameOver, which offers a
 * revive or ends the game. The dialog's answer comes back through the play controller, to
 * GameRevive or GameOverEnd. Two timer handles mark the waiting stretches, and InProgress reads
 * them to keep a second game over from starting meanwhile. The revive count and the waiting flag
 * live in the controller, not here.
 */
#include "game/board/GameOverFlow.h"

#include <memory>

#include <fmt/format.h>
#include "common/Extentions.h"
#include "common/Saturating.h"
#include "engine/Log.h"
#include "game/board/Block.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardFeedback.h"
#include "game/board/BoardTiming.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

namespace {

/// The filled cells of the board, shuffled.
std::vector<engine::Ref<Block>> ShuffledFilledCells(const BoardLine& cells) {
    std::vector<engine::Ref<Block>> filled;
    for (Block* b : cells)
        if (b && b->isFilled) filled.emplace_back(b);
    Extentions::Shuffle(filled);
    return filled;
}

}  // namespace

void GameOverFlow::HandleGameOver() {
    if (GameGloble::gameState == GameState::End) return;
    // A daily game stays Playing through its grey-out, so a check started by late points would find the
    // board dead a second time.
    if (InProgress()) return;
    Orvane::Toolkits::GameAnalytics::OnCustomEvent("game_over");
    if (GameLevelSystem* levels = BlockGameManager::Levels()) levels->HandleGameOver();
    GameGloble::EnterGameState(GameState::Fail);
    ShowGameOverBlockAnim([this] { DecideAfterGameOver(); });
}

void GameOverFlow::ShowGameOverBlockAnim(std::function<void()> callBack) {
    BoardFeedback::Get().PlaySound("failed");
    const auto cells = ShuffledFilledCells(game_.GetAllBlocks());
    const double fade = AsSeconds(game_.failedFadeTime);
    const double whole = AsSeconds(game_.failedAudioTime);
    // Spreads the fade starts so that the grey-out fills the length of the sound. With a 0.5 s
    // fade, a 2.5 s sound and 20 cells, the step is 0.1 s: the last cell starts at 1.9 s and is
    // done at 2.4 s, just inside the 2.5 s wait. An empty list would divide by zero, so it takes
    // step 0 and waits out the whole sound.
    const double step = cells.empty() ? 0.0 : (whole - fade) / double(cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        if (Block* b = cells[i].Get())
            b->ShowBlockFail(game_.failedFadeTime, static_cast<float>(step * double(i)));
    // fade + step × count is the whole animation.
    const double wait = cells.empty() ? whole : fade + step * double(cells.size());
    // The handle is kept because InProgress reads it to tell that the grey-out is still running.
    greyOut_ = Extentions::DelayDoAction(game_.ThisGame(), wait, [callBack = std::move(callBack)] {
        if (callBack) callBack();
    });
}

void GameOverFlow::ShowGameReviveBlockAnim(std::function<void()> callBack) {
    BoardFeedback::Get().PlaySound("revive");
    for (const auto& cell : ShuffledFilledCells(game_.GetAllBlocks()))
        if (Block* b = cell.Get()) b->ShowBlockRevive(game_.reviveFadeTime, game_.reviveFadeEase);
    if (callBack)
        Extentions::DelayDoAction(game_.ThisGame(), AsSeconds(game_.reviveFadeTime), std::move(callBack));
}

void GameOverFlow::ShowFailAnim() {
    if (engine::Animator* main = game_.gameMainAnimator.Get()) main->SetTrigger("Fail");
}

bool GameOverFlow::InProgress() const {
    return greyOut_.Pending() || failEnd_.Pending();
}

void GameOverFlow::DecideAfterGameOver() {
    using Orvane::Toolkits::CloudConfig;
    // Points that arrived during the grey-out may have won the day: no revive offer, no loss after it.
    if (GameGloble::gameState == GameState::End) return;
    const int limit = CloudConfig::reviveLimit();
    bool offer = false;
    // A limit of 0 means no limit. With a limit of 1, the first loss finds a count of 0 and may
    // offer; after that revive the count is 1 and the next loss goes straight to the end.
    if (limit == 0 || game_.reviveCount < limit) {
        switch (GameGloble::gameMode) {
            case GameMode::Normal:
                offer = true;
                break;
            case GameMode::DailyChallenge:
                offer = CloudConfig::dailyCanRevive();
                break;
            case GameMode::ThemeJourney:
                offer = false;
                break;
        }
    }
    if (offer)
        OfferRevive();
    else
        game_.GameOverEnd();
}

void GameOverFlow::OfferRevive() {
    game_.waitingReviveAnswer = true;
    engine::Ref<BlockGameManager> self = &game_;
    // The flag is shared, so copies of the callback see the same answer state; a plain captured
    // bool would be separate in each copy.
    auto answered = std::make_shared<bool>(false);
    game_.Wiring().screens.OfferRevive([self, answered, lostGame = game_.ThisGame().Ref()](bool revived) {
        // The dialog answers once; a second answer, or one after its game (or the play screen) is gone,
        // is dropped.
        if (*answered) return;
        *answered = true;
        BlockGameManager* game = self.Get();
        if (!game || !game->InPlay(lostGame)) return;
        // Cleared before either branch runs, so the revive or the ending no longer sees the game
        // as waiting.
        game->waitingReviveAnswer = false;
        if (game->recorder) game->recorder->ReviveAnswered(revived);
        if (revived)
            game->GameRevive();
        else
            game->GameOverEnd();
    });
}

void GameOverFlow::GameOverEnd() {
    // The count starts over here, so the next game has its full number of revives.
    game_.reviveCount = 0;
    game_.waitingReviveAnswer = false;
    // The mode is read now and captured, so the delayed ending below acts for the mode that was
    // lost even if the global one changes during the wait.
    const GameMode mode = GameGloble::gameMode;
    if (mode == GameMode::ThemeJourney) {
        // This mode ends at once, with neither the fail animation nor the delay, so `failEnd_` is
        // not set.
        GameGloble::ThemeJourneyEnd(false);
    } else {
        ShowFailAnim();
        failEnd_ = Extentions::DelayDoAction(game_.ThisGame(), BlockGameManager::kFailEndDelay, [this, mode] {
            switch (mode) {
                case GameMode::DailyChallenge:
                    if (IDailyMode* daily = Game::Modules().daily) daily->DailyChallengeEnd(game_, false);
                    break;
                case GameMode::Normal:
                    GameGloble::GameEnd(false);
                    game_.Wiring().screens.ShowGameOverPanel(BlockGameManager::kGameOverPanelDelay);
                    break;
                default:
                    // ThemeJourney was handled above, so only a mode value without a case here
                    // gets this far; it is logged by number.
                    engine::Log::Error(fmt::format("GameOver时错误的游戏模式:{0}", static_cast<int>(mode)));
                    break;
            }
        });
    }
    // Not held back by the delay: in the other modes this runs while the ending is still pending.
    game_.NewPlayerStep(13);
}

void GameOverFlow::GameRevive() {
    Orvane::Toolkits::GameAnalytics::OnCustomEvent("game_revive");
    game_.ResetScanLightTimer();
    // DecideAfterGameOver compares this count with the limit at the next loss.
    game_.reviveCount += 1;
    // No callback is passed, so play resumes below without waiting for the cells to fade back.
    ShowGameReviveBlockAnim(nullptr);
    if (BlockShapeManager* shapes = game_.Shapes()) shapes->GameRevive();
    GameGloble::EnterGameState(GameState::Playing);
    GameGloble::nowPlayData->useReviveNum += 1;
    GameModel& model = *Game::Instance().Model;
    // The saturating add holds the counter at its maximum instead of overflowing.
    model.ReviveNum.SetValue(SaturatingAdd(model.ReviveNum.Value(), 1));
}

}  // namespace Tavrin
