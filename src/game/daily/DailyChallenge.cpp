/*
 * Runs a daily game around its board: it picks the day's level, switches the shared GameGloble
 * state to it and sequences the end. Start fills the globals before it loads the scene. End takes
 * either a loss path that finishes at once or a win path of chained delays that leads to
 * WinShowScreen. SaveRecord copies the running game into the shared daily record, which a later
 * start of the same day can resume.
 */
#include "game/daily/DailyChallenge.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/Extentions.h"
#include "csvdata/TbDailyLevel.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BoardFeedback.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/daily/IDailyScreens.h"
#include "game/data/DailyRecord.h"
#include "game/data/DailyTaskData.h"
#include "game/levels/AllLevelDatas.h"
#include "game/play/BlockShapeManager.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

namespace {

/// How far the score got towards the win score, 0 … 1.
float Progress(int score) {
    const int winScore = Orvane::Toolkits::CloudConfig::dailyWinScore();
    // Without a positive win score there is nothing to divide by, so progress counts as full.
    // Otherwise 150 points of 200 give 0.75, and 250 of 200 are clamped to 1.
    if (winScore <= 0) return 1.0f;
    return std::clamp(float(score) / float(winScore), 0.0f, 1.0f);
}

// Reads the score and revive values from the model at the time of the call, so it must run before
// anything resets them for another game.
void ReportEnd(bool isWin) {
    const GameModel& model = *Game::Instance().Model;
    Orvane::Toolkits::ThinkDataInGame::OnDailyEnd(isWin, Progress(model.NowScore.Value()),
                                                  model.ReviveNum.Value() > 0, model.AfterReviveStep.Value());
}

/// The finish flags of the won day; whether the win completed its month (the trophy is earned once).
bool MarkDayWon(const engine::DateTime& day) {
    DailyTaskData& flags = GameGloble::dailyTaskData();
    // Must be read before the day is marked, because the trophy depends on the change. With 29 of
    // 30 days won, the last win turns false into true and earns it; winning a day again in a full
    // month finds true here and earns nothing.
    const bool completeBefore = flags.CheckMonthDaysAllFinish(day);
    flags.SetDailyFinished(day);
    const bool getTrophy = !completeBefore && flags.CheckMonthDaysAllFinish(day);
    if (getTrophy) flags.SetMonthGetTrophy(day);
    flags.Save();
    return getTrophy;
}

void WinShowScreen(engine::Node& owner, IDailyScreens& screens) {
    const engine::DateTime day = GameGloble::challengeDate();
    screens.ShowDailyTask(day);
    Orvane::Toolkits::ThinkDataInGame::OnDailyUIShow("complete");
    // Marked after the daily screen has been opened and before the animation is scheduled, since
    // the delayed action needs to know whether a trophy was earned.
    const bool getTrophy = MarkDayWon(day);
    Extentions::DelayDoAction(owner, DailyChallenge::kFinishAnimDelay, [day, getTrophy, &screens] {
        // Closed meanwhile: the animation is skipped, the flags are saved already.
        if (!screens.IsDailyTaskShowing()) return;
        screens.PlayFinishDayAnim(day);
        if (getTrophy) screens.PlayGetTrophyAnim();
    });
    ReportEnd(true);
}

}  // namespace

const LevelData* DailyChallenge::GetDailyLevel(const engine::DateTime& date) {
    return CsvData::TbDailyLevelList::GetDailyLevel(
        date, [](int levelId) { return AllLevelDatas::FindLevel(levelId); });
}

bool DailyChallenge::Start(const engine::DateTime& date, const std::string& origin) {
    const LevelData* levelData = GetDailyLevel(date);
    // Checked before any global is touched, so a day without a level leaves the current game state
    // as it was.
    if (!levelData) {
        engine::Log::Warning(
            fmt::format("[DailyChallenge] no level for {0}; nothing starts", date.ToDateString()));
        return false;
    }
    // Clears the other modes' leftovers, so that only the daily level describes the coming game.
    GameGloble::nowJourney = nullptr;
    GameGloble::gameTarget = nullptr;
    GameGloble::nowLevel = GameLevel::NewLevel(*levelData);
    GameGloble::gameMode = GameMode::DailyChallenge;
    GameGloble::challengeDate() = date;
    GameGloble::challegeOrigin = origin;
    if (engine::World* world = engine::World::Current()) world->LoadSceneAsync("Game");
    return true;
}

void DailyChallenge::End(bool isWin, engine::Node& owner, double jumpDelay, IDailyScreens& screens) {
    // A lost daily game is still Playing here (Fail is refused in this mode); a second call finds End.
    if (GameGloble::gameState != GameState::Playing) return;
    // Entered before anything else, since this state is what makes a repeated call return above.
    GameGloble::EnterGameState(GameState::End);
    BoardFeedback& feedback = BoardFeedback::Get();
    if (!isWin) {
        feedback.PlaySound("dailyFailed");
        GameGloble::GameEnd(false);
        screens.ShowDailyEnd(kDailyEndDelay);
        ReportEnd(false);
        return;
    }
    GameGloble::onDailyWin.Raise();
    feedback.PlaySound("dailyVictory");
    feedback.DoClearVibrate(kWinVibrate);
    engine::NodeRef ownerRef = owner.Ref();
    // With a jumpDelay of 1.0, GameEnd runs at 1.0 s, the daily screen opens at 1.1 s and the
    // finish animation follows at 1.6 s.
    Extentions::DelayDoAction(owner, jumpDelay, [ownerRef, &screens] {
        GameGloble::GameEnd(true);
        // Looked up after GameEnd, not before, so an owner that went away during that call is
        // noticed and the rest of the sequence is dropped.
        engine::Node* node = ownerRef.Get();
        if (!node) return;
        Extentions::DelayDoAction(*node, kShowScreenDelay, [ownerRef, &screens] {
            if (engine::Node* n = ownerRef.Get()) WinShowScreen(*n, screens);
        });
    });
}

void DailyChallenge::SaveRecord() {
    if (GameGloble::gameMode != GameMode::DailyChallenge || !GameGloble::dailyRecord) return;
    const BlockBoardManager* board = BlockBoardManager::IsInited() ? BlockBoardManager::Instance() : nullptr;
    const BlockShapeManager* shapes = BlockShapeManager::IsInited() ? BlockShapeManager::Instance() : nullptr;
    // Without a board the earlier record stays untouched. Missing shapes are tolerated and
    // captured as empty slots.
    if (!board) return;
    // Converts the block pointers to the interface type that Capture takes; the blocks still
    // belong to the board.
    std::vector<IBoardCell*> cells(board->allBlocks.begin(), board->allBlocks.end());
    SlotShapeInfos slots;
    if (shapes) slots = shapes->SlotShapes();
    GameGloble::dailyRecord->Capture(GameGloble::challengeDate(), Game::Instance().Model->NowScore.Value(),
                                     board->nowBoardSize, cells, slots);
    GameGloble::dailyRecord->Save();
}

}  // namespace Tavrin
