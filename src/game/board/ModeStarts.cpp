/*
 * Starts or restarts a game in the selected mode and passes the first-play guide its calls. The
 * first frame of the play screen branches on the global game mode: daily and journey games go to
 * their modules, which may be null, while classic play runs StartGame. StartGame resets the run,
 * builds the board and then goes one of three ways: the guide, a resume from the saved record, or
 * a new game. A restart ends the old game first and makes the same split with the restart flag
 * set. The state itself lives in the game controller, the level system and the globals.
 */
#include "game/board/ModeStarts.h"

#include <string>

#include "common/Extentions.h"
#include "engine/Log.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardFeedback.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/notifications/NotificationMgr.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

namespace {

void ShowStartInterstitial(const std::string& placement) {
    Game::Modules().ads.ShowInterstitial(placement, Game::Instance().Model->AllPlayCount.Value(), false);
}

// A fresh classic game is the occasion to ask for a rating, when games were finished since the last one.
void CheckRate(const GameModel& model) {
    using Orvane::Toolkits::CloudConfig;
    if (Game::Instance().Rate().CheckRate(model.AllPlayCount.Value(), CloudConfig::rateLevel(),
                                          CloudConfig::rateLoop()))
        Game::Modules().rate.ShowRatePrompt();
}

}  // namespace

void ModeStarts::OnPlayScreenStart() {
    Orvane::Toolkits::GameAnalytics::OnCustomEvent("scene_game");
    // A classic start tells the recorder itself: it may be the guide's, which is not recorded.
    if (game_.recorder && GameGloble::gameMode != GameMode::Normal) game_.recorder->GameStarting(false);
    switch (GameGloble::gameMode) {
        case GameMode::DailyChallenge:
            if (IDailyMode* daily = Game::Modules().daily)
                daily->StartDailyChallenge(game_, GameGloble::challengeDate(), false);
            else
                engine::Log::Error("[BlockGameManager] a daily challenge in a build without it");
            break;
        case GameMode::ThemeJourney:
            // Without a chosen level no game starts, but the reminder after the switch is still
            // scheduled.
            if (!GameGloble::nowLevel) break;
            if (IJourneyMode* journey = Game::Modules().journey)
                journey->StartLevel(game_, GameGloble::nowLevel, false);
            else
                engine::Log::Error("[BlockGameManager] a journey level in a build without the journey");
            break;
        case GameMode::Normal:
            StartGame(false);
            break;
    }
    PrepPush();
}

void ModeStarts::PrepPush() {
    Orvane::NotificationMgr::ScheduleReminder();
}

void ModeStarts::ShowUIAnim() {
    if (engine::Animator* main = game_.gameMainAnimator.Get()) main->SetTrigger("ShowUI");
}

void ModeStarts::StartGame(bool restart) {
    // A classic restart arrives with BeginGame already run by Restart, so BeginGame has to bear
    // being run twice in a row.
    game_.BeginGame();
    // Told before the board and the shapes are made, so that the recorder hears of the start ahead
    // of its content. The other modes were told by the callers; the mode test keeps their starts
    // out of here.
    if (game_.recorder && GameGloble::gameMode == GameMode::Normal && GameGloble::CheckGuideFinish())
        game_.recorder->GameStarting(restart);
    game_.ResetScanLightTimer(true);
    GameGloble::EnterGameState(GameState::Playing);
    game_.currentGameDuration = 0.0;
    GameLevelSystem* levels = BlockGameManager::Levels();
    BlockBoardManager* board = game_.Board();
    BlockShapeManager* shapes = game_.Shapes();
    GameModel& model = *Game::Instance().Model;

    // Both answers are read once, before the calls below can change them, so the board, the branch
    // taken and the closing reset of the levels agree.
    const bool guideFinished = GameGloble::CheckGuideFinish();
    const bool hasRecord = levels && levels->HasLevelRecord();
    bool guiding = false;
    if (restart) {
        if (board) board->CreateBoard(true, BoardSize::X8);
        guiding = !guideFinished;
    } else if (!guideFinished) {
        if (board) board->CreateBoard(false, BoardSize::X8);
        guiding = true;
    } else {
        // The reveal plays only for a new game.
        if (board) board->CreateBoard(!hasRecord, BoardSize::X8);
    }

    // A guided start ends its special part here: no OnGameStart, rating prompt, start event or
    // interstitial, and this method deals no shapes.
    if (guiding) {
        StartGuide();
    } else {
        std::string eventName;
        if (!restart && hasRecord) {
            if (shapes) shapes->StartGameFromRecord(levels->AllBlockShapeDatas);
            game_.currentGameDuration = levels->currentGameDuration->Value();
            // The saved cells are laid over the board built above. Cells without a record stay as
            // CreateBoard left them, and a position for which the board has no cell is passed
            // over.
            if (board)
                for (const BlockRecordData& cell : levels->AllBlockRecordDatas)
                    if (Block* b = board->GetBlock(cell.rowID, cell.columnID)) b->SetBlockId(cell.blockID);
            // A saved game may already have no room for its shapes, and no drop has happened yet
            // to bring on the check, so it is asked for here.
            Extentions::DelayDoAction(game_.ThisGame(), BlockGameManager::kResumeCheckDelay,
                                      [this] { game_.drop_.RunDeadBoardCheck(); });
            eventName = "game_continue";
        } else {
            if (shapes) shapes->StartGame();
            // Comes before the rating check, the guide steps and the interstitial because all of
            // them read AllPlayCount, and so see the value after this call.
            model.OnGameStart();
            CheckRate(model);
            // Reports one step for each of the first counts: a count of 1 gives step 15, and from
            // 3 on nothing is reported.
            switch (model.AllPlayCount.Value()) {
                case 0:
                    game_.NewPlayerStep(10);
                    break;
                case 1:
                    game_.NewPlayerStep(15);
                    break;
                case 2:
                    game_.NewPlayerStep(16);
                    break;
                default:
                    break;
            }
            eventName = "game_start";
        }
        // The statistics of a play, such as the count of multi-line drops, start from nothing for
        // a resumed game too.
        GameGloble::nowPlayData = GamePlayData{};
        using Orvane::Toolkits::CloudConfig;
        if (restart) {
            Orvane::Toolkits::GameAnalytics::OnCustomEvent("game_restart");
            Orvane::Toolkits::ThinkDataInGame::OnGameStart();
            // A restart shows at most one interstitial, and the restart placement wins: with both
            // switches on it is "game_restart", with just isStart on it is "game_start".
            if (CloudConfig::isRestart())
                ShowStartInterstitial("game_restart");
            else if (CloudConfig::isStart())
                ShowStartInterstitial("game_start");
        } else {
            Orvane::Toolkits::GameAnalytics::OnCustomEvent(eventName);
            Orvane::Toolkits::ThinkDataInGame::OnGameStart();
            if (CloudConfig::isStart()) ShowStartInterstitial("game_start");
        }
    }

    ShowUIAnim();
    // Left out on a resume, where the level system holds the data the game was just rebuilt from.
    if (!hasRecord && levels) levels->Restart();
    Extentions::DelayDoAction(game_.ThisGame(), BlockGameManager::kStartSoundDelay,
                              [] { BoardFeedback::Get().PlaySound("start"); });
}

void ModeStarts::Restart() {
    // Whatever the mode's start does, the old game ends first.
    game_.BeginGame();
    if (GameGloble::gameTarget) GameGloble::gameTarget->Restart();
    // Classic play is left out because StartGame(true) tells the recorder itself; telling it here
    // as well would announce one game twice.
    if (game_.recorder && GameGloble::gameMode != GameMode::Normal) game_.recorder->GameStarting(true);
    switch (GameGloble::gameMode) {
        case GameMode::ThemeJourney:
            // The journey's start rebuilds the entry's level and target.
            if (IJourneyMode* journey = Game::Modules().journey; journey && GameGloble::nowLevel)
                journey->StartLevel(game_, GameGloble::nowLevel, true);
            break;
        case GameMode::DailyChallenge:
            // Set ahead of the start, so that whatever the start runs already finds the new
            // origin.
            GameGloble::challegeOrigin = "restart";
            if (IDailyMode* daily = Game::Modules().daily)
                daily->StartDailyChallenge(game_, GameGloble::challengeDate(), true);
            break;
        case GameMode::Normal:
            StartGame(true);
            break;
    }
    // Cleared after the mode's own start, so that no mode can carry revives over from the old
    // game.
    game_.reviveCount = 0;
    PrepPush();
}

// --- the first-play guide's call points ---

void ModeStarts::StartGuide() {
    game_.Wiring().guide.StartGuide(game_);
}

void ModeStarts::SkipGuide() {
    // The guide has to count as finished before StartGame runs, since StartGame asks
    // CheckGuideFinish again and would otherwise begin the guide anew.
    game_.Wiring().guide.SkipGuide(game_);
    StartGame(false);
    Orvane::Toolkits::ThinkDataAnalytics::UserSetOnce("skip_guide", true);
}

void ModeStarts::ShowTargetBlocks(const std::vector<std::pair<int, int>>& guideTargetDatas) {
    BlockBoardManager* board = game_.Board();
    if (!board) return;
    // The pairs hold the column first while GetBlock takes the row first: (2, 5) marks the cell in
    // row 5, column 2. Cells are added to those already marked, so two calls without
    // HideTargetBlocks between them add up.
    for (const auto& [column, row] : guideTargetDatas) {
        Block* cell = board->GetBlock(row, column);
        if (!cell) continue;
        game_.targetBlocks.push_back(cell);
        cell->ShowBlockGuide(true);
    }
}

void ModeStarts::HideTargetBlocks() {
    // Each cell is used without a null test, so this has to run while the board that supplied the
    // cells still stands.
    for (Block* cell : game_.targetBlocks) cell->HideBlockGuide();
    game_.targetBlocks.clear();
}

}  // namespace Tavrin
