// The journey's rules around a level: the supply choice, the start (new, resumed, missing level), the
// kept unfinished level, the rewards and the hint.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/journey/JourneyTestSupport.h"
#include "game/journey/ThemeJourney.h"

namespace {

using engine::DateTime;
using Tavrin::GameGloble;
using Tavrin::GameMode;
using Tavrin::JourneyRecord;
using Tavrin::ThemeJourney;
using Hint = Tavrin::ThemeJourney::HintAction;

// Adds nothing to the shared fixture but gives these tests a suite name of their own.
class ThemeJourneyTest : public journey_test::JourneyTest {};

TEST(ThemeJourneySupply, TheOptionAndTheStreaksChooseTheSupply) {
    struct Case {
        int option, valueN, valueM, oncePassNum, failedNum, expected;
    };
    // Option 1 gives 1 whatever the streaks. Option 2 turns to 0 once the wins reach N: with N =
    // 3, two wins give 1 and three give 0. Option 3 turns to 1 once the losses reach M: two losses
    // give 0 and three give 1. The unknown options 0, 7 and -1 give 0. A threshold of 0 is already
    // met by a streak of 0, as the last two cases show.
    const Case cases[] = {
        {1, 3, 3, 9, 9, 1}, {2, 3, 3, 2, 0, 1},  {2, 3, 3, 3, 0, 0}, {2, 3, 3, 0, 5, 1},
        {3, 3, 3, 0, 2, 0}, {3, 3, 3, 0, 3, 1},  {3, 3, 3, 7, 0, 0}, {0, 3, 3, 0, 9, 0},
        {7, 3, 3, 0, 0, 0}, {-1, 3, 3, 0, 0, 0}, {2, 0, 3, 0, 0, 0}, {3, 3, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Orvane::Toolkits::ThemeRandomOPTS option;
        option.randomType = c.option;
        option.ValueN = c.valueN;
        option.ValueM = c.valueM;
        EXPECT_EQ(ThemeJourney::ChooseRandomType(option, c.oncePassNum, c.failedNum), c.expected)
            << "option " << c.option << " N " << c.valueN << " M " << c.valueM << " wins " << c.oncePassNum
            << " losses " << c.failedNum;
    }
}

TEST_F(ThemeJourneyTest, ANewLevelStartsFromItsTableEntryAndLoadsThePlayScene) {
    // Option 2 with N = 3, together with the three wins set below, is the case where the supply
    // choice comes out as 0; the record and the log line are both checked for it.
    Open(R"({"randomType":2,"ValueN":3,"ValueM":3})");
    Record().CheckNowTheme();
    Record().oncePassNum = 3;
    Model().NowScore.SetValue(77);
    ASSERT_TRUE(GameGloble::StartJourneyLevel(Row(2)));
    EXPECT_EQ(GameGloble::gameMode, GameMode::ThemeJourney);
    EXPECT_EQ(GameGloble::nowJourney, Row(2));
    EXPECT_FALSE(GameGloble::nowJourneyFromRecord);
    ASSERT_TRUE(GameGloble::gameTarget);
    EXPECT_EQ(*GameGloble::gameTarget, Tavrin::GameTarget(Tavrin::TargetType::Collect, 0, "11=10"));
    ASSERT_TRUE(GameGloble::nowLevel);
    // The fixture fills one entry of the level's 64, number 102 % 64 = 38 for level 102, so a
    // fresh start has exactly one block.
    EXPECT_EQ(GameGloble::nowLevel->blockDatas.size(), 1u);
    EXPECT_EQ(GameGloble::nowLevel->shapeDatas.size(), 3u);
    EXPECT_EQ(Record().randomType, 0);
    EXPECT_TRUE(log->Has("RandomType:0 OncePassNum:3 FailedNum:0"));
    EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"game_start", "journey_start"}));
    EXPECT_TRUE(log->Has("[ThinkData] OnThemeLevelStart:2"));
    // The scene change is read after two frames, not straight after the call.
    Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), "Game");
}

TEST_F(ThemeJourneyTest, ARowWhoseLevelIsMissingStartsNothing) {
    Open();
    // Row 21 names level 999, which the fixture leaves out of the level table. The start must fail
    // before it touches the mode, the current row, the analytics or the scene.
    EXPECT_FALSE(GameGloble::StartJourneyLevel(Row(21)));
    EXPECT_EQ(GameGloble::gameMode, GameMode::Normal);
    EXPECT_FALSE(GameGloble::nowJourney);
    EXPECT_TRUE(log->Has("[ThemeJourney] journey row 21 has no level 999; nothing starts"));
    EXPECT_TRUE(analytics->events.empty());
    Frames(2);
    EXPECT_NE(world->ActiveSceneName(), "Game");
}

TEST_F(ThemeJourneyTest, TheLeftLevelResumesAndAnotherLevelDropsIt) {
    Open();
    Record().CheckNowTheme();
    ASSERT_TRUE(GameGloble::StartJourneyLevel(Row(2)));
    // Score, item count and blocks are all moved off their starting values, so a resumed level
    // (320, 4 and two blocks) can't be mistaken for a fresh one (0, 0 and one block).
    Model().NowScore.SetValue(320);
    (*GameGloble::gameTarget->items)[0].nowCount = 4;
    GameGloble::nowLevel->blockDatas.push_back({0, 0, 4, 0});
    GameGloble::SaveJourneyRecord();
    ASSERT_TRUE(Stored().recordData);
    EXPECT_EQ(Stored().recordData->levelId, 102);

    // The live score and level are wiped, so the values found after the restart must come from the
    // kept record.
    Model().NowScore.SetValue(0);
    GameGloble::nowLevel = nullptr;
    analytics->events.clear();
    ASSERT_TRUE(GameGloble::StartJourneyLevel(Row(2)));
    EXPECT_TRUE(GameGloble::nowJourneyFromRecord);
    EXPECT_EQ(Model().NowScore.Value(), 320);
    EXPECT_EQ((*GameGloble::gameTarget->items)[0].nowCount, 4);
    EXPECT_EQ(GameGloble::nowLevel->blockDatas.size(), 2u);
    EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"game_continue", "journey_start"}));

    // The record still holds level 102 here. Starting row 3, which is level 103, has to drop it
    // and begin anew, so a kept level is resumed by its own row alone.
    ASSERT_TRUE(GameGloble::StartJourneyLevel(Row(3)));
    EXPECT_FALSE(GameGloble::nowJourneyFromRecord);
    EXPECT_FALSE(Record().recordData);
}

TEST_F(ThemeJourneyTest, NothingIsKeptOutsideAJourneyLevel) {
    // No journey level has been started, so the save must leave the stored record without level
    // data.
    GameGloble::SaveJourneyRecord();
    EXPECT_FALSE(Stored().recordData);
}

TEST_F(ThemeJourneyTest, ABoxAddsItsPropsOnceAndIsCounted) {
    Open();
    Record().CheckNowTheme();
    Model().RotateNum.SetValue(1);
    Model().OneBlockNum.SetValue(5);
    // Row 3 carries reward 4, and box 4 in the table holds two rotations and no single blocks. The
    // counts therefore go from 1 to 1 + 2 = 3 and from 5 to 5 + 0 = 5.
    const auto box = ThemeJourney::GrantBox(*Row(3));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->RotateCnt, 2);
    EXPECT_EQ(Model().RotateNum.Value(), 3);
    EXPECT_EQ(Model().OneBlockNum.Value(), 5);
    EXPECT_EQ(Stored().themeDatas[0].openedBoxCount, 1);

    // Row 5 names reward 15, and that number itself is what lands in the theme's badge list.
    ThemeJourney::GrantBadge(*Row(5));
    EXPECT_EQ(Stored().themeDatas[0].ownedBadges, (std::vector<int>{15}));

    // A row naming a box the table lacks grants nothing.
    CsvData::TbJourney broken = *Row(3);
    // The row is a copy, so the change doesn't reach the shared table. The box table holds box 4
    // alone, so 9 finds nothing, and both the props and the opened count must stay as they were.
    broken.RewardId = 9;
    EXPECT_FALSE(ThemeJourney::GrantBox(broken));
    EXPECT_EQ(Model().RotateNum.Value(), 3);
    EXPECT_EQ(Stored().themeDatas[0].openedBoxCount, 1);
}

TEST_F(ThemeJourneyTest, TheHintShowsOnceADayUntilSwitchedOffOrTheClimbHasBegun) {
    Open();
    JourneyRecord& record = Record();
    EXPECT_EQ(ThemeJourney::CheckHint(record), Hint::Show);
    ThemeJourney::MarkHintShown(record);
    EXPECT_EQ(Stored().hintDate, DateTime::FromParts(2024, 4, 10, 10, 0, 0));
    EXPECT_EQ(ThemeJourney::CheckHint(record), Hint::None);
    // This is 22 hours after the hint was shown, so what brings it back is the new calendar day
    // and not a full 24 hours.
    clock->Set(DateTime::FromParts(2024, 4, 11, 8, 0, 0));
    EXPECT_EQ(ThemeJourney::CheckHint(record), Hint::Show);
    record.notHint = true;
    EXPECT_EQ(ThemeJourney::CheckHint(record), Hint::None);
    record.notHint = false;
    record.nowTheme()->nowLevelOrder = 2;
    EXPECT_EQ(ThemeJourney::CheckHint(record), Hint::None);
    // The order goes back to 1 first, so that the finished flag is the one thing left to hold the
    // hint back.
    record.nowTheme()->nowLevelOrder = 1;
    record.nowTheme()->allFinished = true;
    EXPECT_EQ(ThemeJourney::CheckHint(record), Hint::None);
}

TEST_F(ThemeJourneyTest, AComingThemeIsWatchedAndNoThemeIsLeftAlone) {
    // The clock stands on 10 April and the theme begins on the 12th, so the hint asks for a watch.
    // One second past the beginning the same option shows the hint.
    Option(1, "2024-04-12T00:00:00", "2024-04-30T23:59:59");
    EXPECT_EQ(ThemeJourney::CheckHint(Record()), Hint::WatchComing);
    clock->Set(DateTime::FromParts(2024, 4, 12, 0, 0, 1));
    EXPECT_EQ(ThemeJourney::CheckHint(Record()), Hint::Show);
    // Theme type 0 means no theme even though the clock lies inside the dates given.
    Option(0, "2024-04-12T00:00:00", "2024-04-30T23:59:59");
    EXPECT_EQ(ThemeJourney::CheckHint(Record()), Hint::None);
}

}  // namespace
