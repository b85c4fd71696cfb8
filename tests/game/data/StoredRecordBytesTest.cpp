// The game's saved records byte for byte: the classic game's two lists, the daily record, the daily
// results, the journey record and the rating record, each saved as its owner saves it. The texts in
// tests/game/fixtures/saved-records.txt (one stored text per line) were written by the code before the
// record writer was last reworked; a player's saves must be written again exactly as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/PreferenceStore.h"
#include "game/data/DailyRecord.h"
#include "game/data/DailyTaskData.h"
#include "game/data/JourneyRecord.h"
#include "game/levels/GameLevelSystem.h"
#include "game/rate/RateData.h"
#include "orvane/localdata/Serialization.h"

namespace {

using engine::DateTime;
using namespace Tavrin;

// The classic game's lists are stored as plain text values, not in an envelope.
template <class T>
std::string ClassicText(const std::vector<T>& list) {
    return Orvane::Toolkits::ToJsonText(Orvane::Toolkits::Serialization<T>{list});
}

// Lets a record save itself into a fresh in-memory store, then reads back the raw text under the
// record's own kSaveKey. If Save writes nothing under that key, the result is "<absent>", so a
// lost save shows up in the comparison instead of passing for an empty text.
template <class Record>
std::string SavedText(const Record& record) {
    // A new store for each record keeps the text of an earlier one from being read back here.
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    record.Save();
    std::string text = engine::Preferences::Get().GetString(Record::kSaveKey, "<absent>");
    // The text is already held in a local string, so the store can go; nothing saved here stays
    // behind for a later test.
    engine::Preferences::Install(nullptr);
    return text;
}

// Used by both the daily and the journey record, so a change to these values alters two of the
// stored texts (records 3 and 7).
GameLevel TenByTenLevel() {
    GameLevel level;
    level.levelType = LevelType::Challenge;
    level.boardSize = BoardSize::X10;
    level.blockDatas = {{0, 0, 3, 0}, {4, 9, 12, 0}, {9, 2, 0, 21}};
    level.shapeDatas = {{0, 14, 2, 1}, {2, 3, 7, 0}};
    return level;
}

DailyTaskData Results() {
    DailyTaskData flags;
    flags.dailyFirstIn = false;
    flags.lastStartDate = DateTime::FromParts(2024, 3, 5, 14, 7, 9, 120);
    flags.todayStartNum = 4;
    flags.todayWinNum = 2;
    // The masks are full in one entry and partly set in the other. 0x1fffffff has its low 29 bits
    // set, and February 2024 has 29 days; 0b10110 sets bits 1, 2 and 4. Below, 4095 has 12 bits
    // set and 2 only one.
    flags.dailyFinishedFlags = {{"2024-02", 0x1fffffff}, {"2024-03", 0b10110}};
    flags.monthlyTrophyFlags = {{2023, 4095}, {2024, 2}};
    flags.thisYearAllFinished = 1;
    return flags;
}

JourneyRecord Journey() {
    JourneyRecord record;
    record.hintDate = DateTime::FromParts(2024, 12, 1, 9, 30, 0);
    record.hinted = true;
    // The two themes differ in what is worked out from the number: theme 1 gets level order 3 and
    // is all finished, theme 2 gets order 6 and is ended. Badges and dates are the same in both.
    for (int theme = 1; theme <= 2; ++theme) {
        ThemeData data;
        data.themeType = theme;
        data.openDate = theme == 1 ? "DEC 2024" : "JAN 2025";
        data.nowLevelOrder = 3 * theme;
        data.allFinished = theme == 1;
        data.ownedBadges = {1, 4, 9};
        data.openedBoxCount = theme;
        data.firstPlayDate = DateTime::FromParts(2024, 12, 2, 8, 0, 1);
        data.beginDate = DateTime::FromParts(2024, 12, 1);
        data.endDate = DateTime::FromParts(2024, 12, 31, 23, 59, 59);
        data.isEnd = theme == 2;
        record.themeDatas.push_back(data);
    }
    // Creates the value that the lines below write through; it has to come before them.
    record.recordData.emplace();
    record.recordData->themeType = 2;
    record.recordData->levelId = 105;
    record.recordData->score = 320;
    // The text must give at least one item, because the next statement writes to items[0] without
    // checking.
    record.recordData->targetData = GameTarget(TargetType::Collect, 0, "11=10");
    (*record.recordData->targetData.items)[0].nowCount = 4;
    record.recordData->levelData = TenByTenLevel();
    record.randomType = 1;
    record.oncePassNum = 2;
    record.failedNum = 3;
    return record;
}

// Returns eleven texts whose order is the line order of the fixture, since the test pairs them by
// index. A record added here needs its line at the same place in the fixture.
std::vector<std::string> SaveEveryRecord() {
    std::vector<std::string> stored;
    stored.push_back(ClassicText(std::vector<BlockRecordData>{{0, 0, 3}, {0, 1, 3}, {7, 7, 10}}));
    stored.push_back(ClassicText(std::vector<BlockRecordData>{}));
    stored.push_back(ClassicText(std::vector<BoardBlockShapeData>{{0, 12, 4, 0}, {2, 37, 9, 3}}));

    DailyRecord daily;
    daily.date = DateTime::FromParts(2024, 3, 5);
    daily.score = 455;
    daily.level = TenByTenLevel();
    stored.push_back(SavedText(daily));
    stored.push_back(SavedText(DailyRecord{}));

    stored.push_back(SavedText(Results()));
    stored.push_back(SavedText(DailyTaskData{}));
    stored.push_back(SavedText(Journey()));
    stored.push_back(SavedText(JourneyRecord{}));

    RateData rate;
    rate.Rated = true;
    rate.checkCount = 3;
    rate.lastCheckPlayCount = 41;
    stored.push_back(SavedText(rate));
    stored.push_back(SavedText(RateData{}));
    return stored;
}

TEST(StoredRecordBytesTest, EveryRecordIsStoredExactlyAsBefore) {
    std::ifstream in(std::string(TAVRIN_SOURCE_DIR) + "/tests/game/fixtures/saved-records.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::vector<std::string> before;
    // Each line becomes one entry without its line break, so a stored text that held a line break
    // itself would be split in two and upset the count.
    for (std::string line; std::getline(in, line);) before.push_back(line);
    const std::vector<std::string> now = SaveEveryRecord();
    // Stops the test on a different count, as the loop below indexes both lists with the same i.
    ASSERT_EQ(now.size(), before.size());
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], before[i]) << "record " << i;
}

}  // namespace
