/*
 * Turns a journey table row into the global state a level is played from, and writes the level in
 * play back into the journey record. Start either restores the record's unfinished level or builds
 * a fresh one, then requests the scene; SaveRecord produces the data that a later Start compares
 * with its row. The reward and hint functions work on the player's model and the same record,
 * whose win and loss streaks also pick the shape supply.
 */
#include "game/journey/ThemeJourney.h"

#include <fmt/format.h>

#include "common/Saturating.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/data/JourneyRecord.h"
#include "game/levels/AllLevelDatas.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

using Orvane::Toolkits::CloudConfig;

int ThemeJourney::ChooseRandomType(const Orvane::Toolkits::ThemeRandomOPTS& option, int oncePassNum,
                                   int failedNum) {
    // With randomType 2 and ValueN 3, two wins in a row give 1 and the third gives 0. With
    // randomType 3 and ValueM 2, one loss gives 0 and the second gives 1. An unlisted type falls
    // back to 0.
    switch (option.randomType) {
        case 1:
            return 1;
        case 2:
            // A player on a winning run gets the harder bag.
            return oncePassNum >= option.ValueN ? 0 : 1;
        case 3:
            // A player stuck on losses gets the kinder rule-based draw.
            return failedNum >= option.ValueM ? 1 : 0;
        default:
            return 0;
    }
}

GameTarget ThemeJourney::NewTarget(const CsvData::TbJourney& row) {
    return GameTarget(static_cast<TargetType>(row.TargetType), row.TargetScore, row.TargetItems);
}

bool ThemeJourney::Start(const Row& row) {
    if (!row) return false;
    // Looked up before any global is written, so a failed start leaves the current level and
    // record as they were.
    const LevelData* levelData = AllLevelDatas::FindLevel(row->LevelId);
    if (!levelData) {
        engine::Log::Warning(fmt::format("[ThemeJourney] journey row {0} has no level {1}; nothing starts",
                                         row->ID, row->LevelId));
        return false;
    }
    JourneyRecord& record = GameGloble::journeyRecord();
    GameGloble::nowJourney = row;
    // Both the theme type and the level id must match; an unfinished level of another row is
    // dropped in the else branch below.
    const bool resume = record.recordData && record.recordData->themeType == row->ThemeType &&
                        record.recordData->levelId == row->LevelId;
    if (resume) {
        Game::Instance().Model->NowScore.SetValue(record.recordData->score);
        GameGloble::gameTarget = std::make_shared<GameTarget>(record.recordData->targetData);
        GameGloble::nowLevel = std::make_shared<GameLevel>(record.recordData->levelData);
    } else {
        GameGloble::gameTarget = std::make_shared<GameTarget>(NewTarget(*row));
        GameGloble::nowLevel = GameLevel::NewLevel(*levelData);
        record.recordData.reset();
    }
    // JourneyPlay::StartLevel reads this flag: a resumed level is not counted as a new game and
    // does not show its goal again.
    GameGloble::nowJourneyFromRecord = resume;
    GameGloble::gameMode = GameMode::ThemeJourney;

    // Chosen anew on a resume too, so the supply follows the present streaks and remote option.
    record.randomType =
        ChooseRandomType(CloudConfig::themeRandomOPTS(), record.oncePassNum, record.failedNum);
    engine::Log::Info(fmt::format("RandomType:{0} OncePassNum:{1} FailedNum:{2}", record.randomType,
                                  record.oncePassNum, record.failedNum));

    // Requested only after the level, target and mode are in place, because the level start reads
    // them.
    if (engine::World* world = engine::World::Current()) world->LoadSceneAsync("Game");

    using Orvane::Toolkits::GameAnalytics;
    GameAnalytics::OnCustomEvent(resume ? "game_continue" : "game_start");
    GameAnalytics::OnCustomEvent("journey_start");
    Orvane::Toolkits::ThinkDataInGame::OnThemeLevelStart(row->ID);
    return true;
}

void ThemeJourney::SaveRecord() {
    const Row& row = GameGloble::nowJourney;
    // The row can still be set while another mode is played, so the mode is checked as well.
    if (!row || GameGloble::gameMode != GameMode::ThemeJourney || !GameGloble::nowLevel) return;
    RecordData saved;
    saved.themeType = row->ThemeType;
    saved.levelId = row->LevelId;
    saved.score = Game::Instance().Model->NowScore.Value();
    if (GameGloble::gameTarget) saved.targetData = *GameGloble::gameTarget;
    // The level keeps its shape list, so a resumed level deals from the start of its supply again.
    saved.levelData = *GameGloble::nowLevel;
    // Without a board the copy keeps the size and cells the level already had.
    if (BlockBoardManager::IsInited()) {
        const BlockBoardManager& board = *BlockBoardManager::Instance();
        saved.levelData.boardSize = board.nowBoardSize;
        // The range constructor converts the block pointers to the cell interface that
        // FillBlockDatas takes.
        saved.levelData.FillBlockDatas(
            std::vector<IBoardCell*>(board.allBlocks.begin(), board.allBlocks.end()));
    }
    JourneyRecord& record = GameGloble::journeyRecord();
    record.recordData = std::move(saved);
    record.Save();
}

std::shared_ptr<const CsvData::TbBox> ThemeJourney::GrantBox(const CsvData::TbJourney& row) {
    auto box = CsvData::TbBoxList::GetData(row.RewardId);
    if (!box) {
        engine::Log::Warning(
            fmt::format("[ThemeJourney] journey row {0} names box {1}, which is not in the box "
                        "table; nothing is granted",
                        row.ID, row.RewardId));
        return nullptr;
    }
    GameModel& model = *Game::Instance().Model;
    // Saturating, so a count near the integer limit stops there instead of wrapping to a negative
    // number.
    if (box->RotateCnt > 0) model.RotateNum.SetValue(SaturatingAdd(model.RotateNum.Value(), box->RotateCnt));
    if (box->SingleCnt > 0)
        model.OneBlockNum.SetValue(SaturatingAdd(model.OneBlockNum.Value(), box->SingleCnt));
    GameGloble::journeyRecord().AddOpenBoxCount();
    return box;
}

void ThemeJourney::GrantBadge(const CsvData::TbJourney& row) {
    GameGloble::journeyRecord().AddBadge(row.RewardId);
}

ThemeJourney::HintAction ThemeJourney::CheckHint(JourneyRecord& record) {
    // Must run before nowTheme is read, so that the decision rests on the refreshed theme.
    record.CheckNowTheme();
    if (const ThemeData* theme = record.nowTheme(); theme && !theme->allFinished) {
        if (record.notHint || theme->nowLevelOrder > 1) return HintAction::None;
        // Calendar days are compared, not elapsed hours: a hint shown at 23:50 may show again at
        // 00:10.
        return record.hintDate.Date() == engine::WallClock::Today() ? HintAction::None : HintAction::Show;
    }
    // Reached with no current theme or with a fully finished one.
    return CloudConfig::themeOPTS().IsComing() ? HintAction::WatchComing : HintAction::None;
}

void ThemeJourney::MarkHintShown(JourneyRecord& record) {
    // Keeps the full time, of which CheckHint uses only the date; without the save a restart could
    // show the hint again the same day.
    record.hintDate = engine::WallClock::Now();
    record.Save();
}

}  // namespace Tavrin
