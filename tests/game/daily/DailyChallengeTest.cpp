// The daily challenge's rules on their own: the level of a day, the start transition and the saved
// unfinished game.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "csvdata/TbDailyLevel.h"
#include "engine/DateTime.h"
#include "game/core/GameGloble.h"
#include "game/daily/DailyChallenge.h"
#include "game/data/DailyRecord.h"
#include "game/levels/AllLevelDatas.h"
#include "orvane/localdata/SavedData.h"
#include "support/TestWorld.h"

namespace {

using engine::DateTime;
using Tavrin::AllLevelDatas;
using Tavrin::DailyChallenge;
using Tavrin::DailyRecord;
using Tavrin::GameGloble;
using Tavrin::GameMode;
using Tavrin::LevelData;

// Sets up a two-row daily table and two tiny levels, both in static storage, so they are loaded
// before each test and cleared after it.
class DailyRules : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A date pinned in 2024, and a yearly row for day 61 that pins nothing (year 0).
        CsvData::TbDailyLevelList::LoadFromText("ID,Year,DayOfYear,LevelId\n60,2024,60,7\n61,0,0,9\n");
        AllLevelDatas::Clear();
        for (int id : {7, 9}) {
            LevelData level;
            level.LevelID = id;
            level.Blocks.assign(64, 0);
            // Fills a single cell, at the index equal to the level's ID, so that a built level can
            // be recognised: index 7 lies in column 7 of the first row, index 9 in column 1 of the
            // second.
            level.Blocks[size_t(id)] = 3;
            AllLevelDatas::allLevels[id] = level;
        }
        // An empty scene is enough here; the tests only ask which scene became active.
        world->RegisterScene("Game", [](engine::Node&) {});
    }
    void TearDown() override {
        CsvData::TbDailyLevelList::Unload();
        AllLevelDatas::Clear();
        WorldTest::TearDown();
    }
    // Gives -1 when a day has no level, so that the tests can compare plain numbers and need not
    // handle a null pointer.
    static int LevelOf(const DateTime& date) {
        const LevelData* level = DailyChallenge::GetDailyLevel(date);
        return level ? level->LevelID : -1;
    }
};

// The day number depends on leap years: 29 February 2024 is 31 + 29 = 60, and 1 March 2025 is 31 +
// 28 + 1 = 60. The row pinned to 2024 therefore also serves 2025 through its ID.
TEST_F(DailyRules, TheDayIsPinnedFirstThenTheYearlyRowOfItsDayOfTheYear) {
    EXPECT_EQ(LevelOf(DateTime::FromParts(2024, 2, 29)), 7);  // day 60 of 2024, pinned
    EXPECT_EQ(LevelOf(DateTime::FromParts(2025, 3, 1)), 7);   // day 60 of 2025: the row with ID 60
    EXPECT_EQ(LevelOf(DateTime::FromParts(2025, 3, 2)), 9);   // day 61
    EXPECT_EQ(LevelOf(DateTime::FromParts(2025, 3, 3)), -1);  // no row at all
    // Row 61 still names level 9, but a row without its level counts as no level at all.
    AllLevelDatas::allLevels.erase(9);
    EXPECT_EQ(LevelOf(DateTime::FromParts(2025, 3, 2)), -1);  // its level is missing from the table
}

// A successful start sets mode, date, origin and level at once; the scene becomes active only
// after some frames.
TEST_F(DailyRules, StartingADaySetsTheModeAndLoadsThePlayScene) {
    const DateTime day = DateTime::FromParts(2025, 3, 2);
    EXPECT_TRUE(GameGloble::StartDailyChallenge(day, "daily"));
    EXPECT_EQ(GameGloble::gameMode, GameMode::DailyChallenge);
    EXPECT_EQ(GameGloble::challengeDate(), day);
    EXPECT_EQ(GameGloble::challegeOrigin, "daily");
    ASSERT_TRUE(GameGloble::nowLevel);
    EXPECT_EQ(GameGloble::nowLevel->blockDatas.size(), 1u);
    // The level's only block was put at index 9 of a board 8 wide, which gives column 9 % 8 = 1.
    EXPECT_EQ(GameGloble::nowLevel->blockDatas[0].colId, 9 % 8);
    Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), "Game");
}

// The level is looked up before anything is changed, so a refused start leaves the mode and the
// challenge date as they were.
TEST_F(DailyRules, ADayWithoutALevelStartsNothingAndSaysSoOnce) {
    // Reading the date first also fixes it, which gives the later comparison a settled value.
    const DateTime before = GameGloble::challengeDate();
    EXPECT_FALSE(GameGloble::StartDailyChallenge(DateTime::FromParts(2025, 3, 3), "daily"));
    EXPECT_EQ(GameGloble::gameMode, GameMode::Normal);
    EXPECT_EQ(GameGloble::challengeDate(), before);
    EXPECT_EQ(log->Count("[DailyChallenge] no level for 2025-03-03; nothing starts"), 1u);
    Frames(2);
    EXPECT_NE(world->ActiveSceneName(), "Game");
}

// Saves a record with a board and a shape and compares the whole level after loading, so a field
// lost on the way would show.
TEST_F(DailyRules, TheRecordIsSavedWholeAndReadBack) {
    DailyRecord record;
    record.date = DateTime::FromParts(2025, 3, 2);
    record.score = 240;
    record.level.emplace();
    record.level->boardSize = Tavrin::BoardSize::X8;
    record.level->blockDatas.push_back({2, 3, 5, 12});
    record.level->shapeDatas.push_back({1, 14, 2, 1});
    record.Save();
    const DailyRecord back = DailyRecord::Load();
    EXPECT_EQ(back.date, record.date);
    EXPECT_EQ(back.score, 240);
    ASSERT_TRUE(back.level);
    EXPECT_EQ(*back.level, *record.level);
    EXPECT_TRUE(back.CanResume(DateTime::FromParts(2025, 3, 2)));
    // An unfinished game belongs to its own day and is not offered on the next one.
    EXPECT_FALSE(back.CanResume(DateTime::FromParts(2025, 3, 3)));
    // An empty record cannot be resumed, even when it is asked about the default date.
    EXPECT_FALSE(DailyRecord{}.CanResume(DateTime{}));
}

// Covers two kinds of damage: an envelope whose check no longer fits, and an intact envelope
// around a board that cannot be built. Both load without a level.
TEST_F(DailyRules, ADamagedRecordStartsTheDayAfresh) {
    DailyRecord record;
    record.date = DateTime::FromParts(2025, 3, 2);
    record.level.emplace();
    record.Save();
    // Tampered text fails its check.
    std::string stored = store->GetString(DailyRecord::kSaveKey);
    // The searched text is 9 characters long, so adding 9 lands on the first character of the
    // check value.
    char& digit = stored[stored.find("\"check\":\"") + 9];
    // The new character always differs from the old one: a 0 becomes 1, and anything else becomes
    // 0.
    digit = digit == '0' ? '1' : '0';
    store->SetString(DailyRecord::kSaveKey, stored);
    EXPECT_FALSE(DailyRecord::Load().level);
    // A board that cannot be built.
    record.level->boardSize = static_cast<Tavrin::BoardSize>(9);
    // Saving again writes a fresh, matching check, so this time the board size alone makes the
    // load give up the level.
    record.Save();
    EXPECT_FALSE(DailyRecord::Load().level);
    EXPECT_EQ(log->Count("[DailyRecord] the saved board has no layout (size 9); the day starts afresh"), 1u);
}

}  // namespace
