/*
 * Starts or resumes a daily game on the play screen. The shared record decides between two
 * layouts: a copy of the saved board with its slots and score, or the day's authored level with a
 * fresh model. Both paths then share the same tail of statistics reset, opening animation, start
 * sound, analytics and a possible ad. The game must be begun and in the Playing state before the
 * board is laid out.
 */
#include "game/daily/DailyPlayStart.h"

#include <memory>

#include <fmt/format.h>

#include "common/Extentions.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardFeedback.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/daily/DailyChallenge.h"
#include "game/data/DailyRecord.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

namespace {

/// The day's level as authored. The current level is not enough for a restart: a resumed game made the
/// saved board the current level.
std::shared_ptr<GameLevel> FreshDayLevel(const engine::DateTime& date) {
    // Looks the level up again by date; if the table has none, the current level is the fallback.
    if (const LevelData* data = DailyChallenge::GetDailyLevel(date)) return GameLevel::NewLevel(*data);
    return GameGloble::nowLevel;
}

void ShowDayInterstitial(const std::string& placement) {
    Game::Modules().ads.ShowInterstitial(placement, Game::Instance().Model->AllPlayCount.Value(), false);
}

}  // namespace

void DailyPlayStart::Start(BlockGameManager& game, const engine::DateTime& date, bool isRestart) {
    using Orvane::Toolkits::CloudConfig;
    using Orvane::Toolkits::GameAnalytics;
    engine::Log::Info(fmt::format("StartDailyChallenge:{0} isRestart:{1}", date.ToDateString(),
                                  isRestart ? "True" : "False"));
    game.BeginGame();
    game.ResetScanLightTimer(true);
    GameGloble::EnterGameState(GameState::Playing);
    game.currentGameDuration = 0.0;

    // Loaded on first need and then kept in GameGloble, where DailyChallenge::SaveRecord later
    // writes into the same object.
    if (!GameGloble::dailyRecord)
        GameGloble::dailyRecord = std::make_shared<DailyRecord>(DailyRecord::Load());
    const DailyRecord& record = *GameGloble::dailyRecord;
    // Computed even for a restart, but a restart overrides it below: it lays out the authored
    // level although a saved board exists.
    const bool resume = record.CanResume(date);
    BlockBoardManager* board = game.boardManager.Get();
    BlockShapeManager* shapes = game.shapeManager.Get();
    GameModel& model = *Game::Instance().Model;
    if (resume && !isRestart) {
        // A copy: the saved board must not change under the record while the game goes on.
        auto level = std::make_shared<GameLevel>(*record.level);
        // Board and shapes are each optional here; when one is absent, the remaining start steps
        // still run.
        if (board) board->MakeLevel(level);
        // StartLevel takes the slots from the saved level, while StartGame in the other branch
        // begins without one.
        if (shapes) shapes->StartLevel(*level);
        model.NowScore.SetValue(record.score);
    } else {
        if (board) board->MakeLevel(FreshDayLevel(date));
        if (shapes) shapes->StartGame();
        model.OnGameStart();
    }

    // The record holds no play statistics, so a resumed game counts its props and cleared lines
    // from zero as well.
    GameGloble::nowPlayData = GamePlayData{};
    game.ShowUIAnim();
    if (GameLevelSystem* levels = Game::Instance().GetSystem<GameLevelSystem>()) levels->Restart();
    Extentions::DelayDoAction(game.ThisGame(), BlockGameManager::kStartSoundDelay,
                              [] { BoardFeedback::Get().PlaySound("start"); });

    // Restart takes precedence over resume, so restarting a day with a saved board reports
    // "game_restart". The daily event below knows just two origins and reports a resumed game as
    // "start".
    GameAnalytics::OnCustomEvent(isRestart ? "game_restart" : resume ? "game_continue" : "game_start");
    GameAnalytics::OnCustomEvent("daily_start");
    Orvane::Toolkits::ThinkDataInGame::OnDailyStart(isRestart ? "restart" : "start");
    model.DailyStartCount.SetValue(model.DailyStartCount.Value() + 1);
    Orvane::Toolkits::Dispatcher::Events::onDailyStartCountChange.Raise(model.DailyStartCount.Value());

    // At most one ad is requested per start, with the restart placement tested first.
    if (isRestart && CloudConfig::isRestart())
        ShowDayInterstitial("daily_restart");
    else if (CloudConfig::isStart())
        ShowDayInterstitial("daily_start");
}

}  // namespace Tavrin
