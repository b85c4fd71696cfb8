// The journey record: what is stored, the current theme under the option and the clock, the rows of
// the current theme, the climb, rewards and damaged saves.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/journey/JourneyTestSupport.h"
#include "orvane/localdata/SavedData.h"

namespace {

using engine::DateTime;
using Tavrin::JourneyRecord;
using Tavrin::ThemeData;

class JourneyRecordTest : public journey_test::JourneyTest {};

// Reduces the rows to their order numbers, in the order received, so that one comparison covers
// both content and sequence.
std::vector<int> OrderIds(const std::vector<JourneyRecord::Row>& rows) {
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row->OrderId);
    return ids;
}

// Fills the record with values unlike the defaults, so that a member left out of the save would
// show up in the comparison after loading.
TEST_F(JourneyRecordTest, TheRecordIsStoredWholeWithoutItsCurrentTheme) {
    Open();
    JourneyRecord record;
    // Creates the theme entry for the open window; without it there would be no current theme to
    // give badges to.
    record.CheckNowTheme();
    ASSERT_TRUE(record.nowTheme());
    record.nowTheme()->ownedBadges = {12, 15};
    record.recordData.emplace();
    record.recordData->themeType = 1;
    record.recordData->levelId = 105;
    record.recordData->score = 320;
    record.recordData->targetData = Tavrin::GameTarget(Tavrin::TargetType::Collect, 0, "11=10");
    (*record.recordData->targetData.items)[0].nowCount = 4;
    record.recordData->levelData.blockDatas.push_back({2, 3, 5, 12});
    record.oncePassNum = 2;
    record.failedNum = 1;
    record.randomType = 1;
    record.hinted = true;
    record.Save();

    const std::string json = Orvane::Toolkits::SavedData::Load(JourneyRecord::kSaveKey)->decryptedData();
    // The current theme is worked out from the option and the clock, so storing it could bring
    // back a theme that is no longer open.
    EXPECT_EQ(json.find("nowTheme"), std::string::npos) << json;
    // A search backwards from position 0 can match only at the very start, so this tests the
    // beginning of the text and with it the order of the first members.
    EXPECT_EQ(json.rfind("{\"hintDate\":\"0001-01-01T00:00:00\",\"notHint\":false,\"themeDatas\":[", 0), 0u)
        << json;

    const JourneyRecord back = Stored();
    // A loaded record has no current theme until CheckNowTheme has been called or its rows have
    // been asked for.
    EXPECT_FALSE(back.nowTheme());
    EXPECT_EQ(back.themeDatas, record.themeDatas);
    EXPECT_EQ(back.recordData, record.recordData);
    EXPECT_EQ(back.oncePassNum, 2);
    EXPECT_EQ(back.failedNum, 1);
    EXPECT_EQ(back.randomType, 1);
    EXPECT_TRUE(back.hinted);
}

TEST_F(JourneyRecordTest, TheFirstVisitOfAnOpenThemeCreatesItsEntry) {
    Open();
    JourneyRecord& record = Record();
    // Both hint members are moved away from their reset values first, so that the reset below can
    // be seen.
    record.notHint = true;
    record.hintDate = DateTime::FromParts(2024, 3, 1);
    record.CheckNowTheme();
    ASSERT_TRUE(record.nowTheme());
    const ThemeData& theme = *record.nowTheme();
    EXPECT_EQ(theme.themeType, 1);
    EXPECT_EQ(theme.openDate, "APR 2024");
    EXPECT_EQ(theme.nowLevelOrder, 1);
    // The first play is the current time to the second, while the begin and end dates are copied
    // from the option's window.
    EXPECT_EQ(theme.firstPlayDate, DateTime::FromParts(2024, 4, 10, 10, 0, 0));
    EXPECT_EQ(theme.beginDate, DateTime::FromParts(2024, 4, 1));
    EXPECT_EQ(theme.endDate, DateTime::FromParts(2024, 4, 30, 23, 59, 59));
    EXPECT_TRUE(theme.IsOpen());
    EXPECT_FALSE(theme.IsOver());
    // A new theme brings the hint back.
    EXPECT_FALSE(record.notHint);
    EXPECT_EQ(record.hintDate, JourneyRecord::SmallestDate());
    // The test never calls Save, so the equality shows that creating the entry stores the record
    // by itself.
    EXPECT_EQ(Stored().themeDatas, record.themeDatas);
    // Found again, not created twice.
    record.CheckNowTheme();
    EXPECT_EQ(record.themeDatas.size(), 1u);
    // The current theme is a pointer to the entry inside themeDatas and not a copy, so changes
    // made through it are part of the next save.
    EXPECT_EQ(record.nowTheme(), &record.themeDatas[0]);
}

TEST_F(JourneyRecordTest, NoThemeIsCurrentUnlessTheOptionOpensOneTheArtHas) {
    struct Case {
        const char* what;
        int themeType;
        const char* begin;
        const char* end;
    };
    // The clock stands at 10 April 2024, 10:00. The third window begins the next day, the fourth
    // ended on 31 March, and the last has its dates the wrong way round. In the first two rows the
    // window is fine and the theme type alone is refused.
    const Case cases[] = {
        {"no theme event", 0, "2024-04-01T00:00:00", "2024-04-30T23:59:59"},
        {"a theme the art lacks", 4, "2024-04-01T00:00:00", "2024-04-30T23:59:59"},
        {"a window not begun", 1, "2024-04-11T00:00:00", "2024-04-30T23:59:59"},
        {"a window over", 1, "2024-03-01T00:00:00", "2024-03-31T23:59:59"},
        {"an end before its begin", 1, "2024-04-30T00:00:00", "2024-04-01T00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Option(c.themeType, c.begin, c.end);
        JourneyRecord record;
        record.CheckNowTheme();
        EXPECT_FALSE(record.nowTheme());
        EXPECT_TRUE(record.themeDatas.empty());
        // The row queries answer with an empty list and null when there is no current theme, so
        // callers need no check beforehand.
        EXPECT_TRUE(record.GetNowJourneys().empty());
        EXPECT_FALSE(record.GetNowJourney());
    }
}

TEST_F(JourneyRecordTest, AClockSetBeforeTheFirstPlayHidesTheThemeUntilItIsRightAgain) {
    Open();
    Record().CheckNowTheme();
    // 5 April lies inside the window of 1 to 30 April but before the first play on 10 April, so it
    // is the first-play date that hides the theme.
    clock->Set(DateTime::FromParts(2024, 4, 5));
    Record().CheckNowTheme();
    EXPECT_FALSE(Record().nowTheme());
    clock->Set(DateTime::FromParts(2024, 4, 12));
    Record().CheckNowTheme();
    ASSERT_TRUE(Record().nowTheme());
    // The entry was kept while the theme was hidden; correcting the clock finds it again instead
    // of creating a second one.
    EXPECT_EQ(Record().themeDatas.size(), 1u);
}

TEST_F(JourneyRecordTest, AClosedWindowIsAcknowledgedOnceWithItsAnalyticsHook) {
    Open();
    Record().CheckNowTheme();
    // The option still says open (it was not fetched again) but the theme's own window closed: the
    // theme keeps the dates it was started with.
    Record().themeDatas[0].endDate = DateTime::FromParts(2024, 4, 9);
    // Three checks lead to one log line: the first sets isEnd and saves it, and the later ones see
    // the flag and stay silent.
    for (int i = 0; i < 3; ++i) Record().CheckNowTheme();
    EXPECT_FALSE(Record().nowTheme());
    EXPECT_TRUE(Stored().themeDatas[0].isEnd);
    EXPECT_EQ(log->Count("[ThinkData] OnThemeEnd:1"), 1u);
}

TEST_F(JourneyRecordTest, TheCurrentThemesRowsComeInTableOrder) {
    Open();
    EXPECT_EQ(OrderIds(Record().GetNowJourneys()), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(Record().GetNowJourney());
    // The current row is the one whose order equals nowLevelOrder. The order is not the ID: in
    // theme 2, order 1 belongs to the row with ID 20.
    EXPECT_EQ(Record().GetNowJourney()->ID, 1);
    Record().nowTheme()->nowLevelOrder = 4;
    EXPECT_EQ(Record().GetNowJourney()->ID, 4);
    // The theme has five rows, so order 6 is the position after the last win and matches none of
    // them.
    Record().nowTheme()->nowLevelOrder = 6;
    EXPECT_FALSE(Record().GetNowJourney());

    Option(2, "2024-04-01T00:00:00", "2024-04-30T23:59:59");
    Record().CheckNowTheme();
    EXPECT_EQ(OrderIds(Record().GetNowJourneys()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Record().GetNowJourney()->ID, 20);
}

TEST_F(JourneyRecordTest, WinningTheLevelToWinNextClimbsAndTheLastFinishesTheTheme) {
    Open();
    JourneyRecord& record = Record();
    record.CheckNowTheme();
    EXPECT_TRUE(record.OnLevelWon(*Row(1)));
    // Read from the store without a Save in the test, so winning a level saves the climb itself.
    EXPECT_EQ(Stored().themeDatas[0].nowLevelOrder, 2);
    record.nowTheme()->nowLevelOrder = 5;
    // A replay of an earlier level changes nothing.
    EXPECT_FALSE(record.OnLevelWon(*Row(3)));
    EXPECT_EQ(record.nowTheme()->nowLevelOrder, 5);
    EXPECT_FALSE(record.nowTheme()->allFinished);
    // Winning order 5, the last row, still moves the order on to 6 and marks the theme finished in
    // the same step.
    EXPECT_TRUE(record.OnLevelWon(*Row(5)));
    EXPECT_EQ(record.nowTheme()->nowLevelOrder, 6);
    EXPECT_TRUE(record.nowTheme()->allFinished);
    EXPECT_TRUE(Stored().themeDatas[0].allFinished);
    // Another theme's row with the same order is not the level to win next.
    record.nowTheme()->nowLevelOrder = 1;
    EXPECT_FALSE(record.OnLevelWon(*Row(20)));
}

TEST_F(JourneyRecordTest, BadgesAreKeptOnceBoxesCountedAndEverythingSaved) {
    Open();
    JourneyRecord& record = Record();
    record.CheckNowTheme();
    // Badge 15 is added twice and kept once, in its first place, so the list is 15, 12 and not
    // sorted.
    record.AddBadge(15);
    record.AddBadge(12);
    record.AddBadge(15);
    record.AddOpenBoxCount();
    record.AddOpenBoxCount();
    record.FinishNowTheme();
    // Taken from the store and not from the live record, which shows that the badge, box and
    // finish calls save without being told to.
    const ThemeData stored = Stored().themeDatas[0];
    EXPECT_EQ(stored.ownedBadges, (std::vector<int>{15, 12}));
    EXPECT_EQ(stored.openedBoxCount, 2);
    EXPECT_TRUE(stored.allFinished);

    record.recordData.emplace();
    record.oncePassNum = 3;
    record.failedNum = 2;
    record.randomType = 1;
    // Clears the themes, the unfinished game and the three counters, and leaves no current theme
    // behind.
    record.Reset();
    EXPECT_FALSE(record.nowTheme());
    EXPECT_TRUE(record.GetNowJourneys().size() == 5u);  // the open theme is found again, afresh
    const JourneyRecord afterReset = Stored();
    EXPECT_EQ(afterReset.themeDatas.size(), 1u);
    EXPECT_EQ(afterReset.themeDatas[0].nowLevelOrder, 1);
    EXPECT_TRUE(afterReset.themeDatas[0].ownedBadges.empty());
    EXPECT_FALSE(afterReset.recordData);
    // The sum saves three separate checks, as it is zero when all three counters are back at zero.
    EXPECT_EQ(afterReset.oncePassNum + afterReset.failedNum + afterReset.randomType, 0);
}

// The two runs exclude each other. Two wins give a winning run of 2; two losses clear it and give
// a losing run of 2.
TEST_F(JourneyRecordTest, WinAndLossStreaks) {
    JourneyRecord record;
    record.CountWin();
    record.CountWin();
    EXPECT_EQ(record.oncePassNum, 2);
    record.CountLoss();
    record.CountLoss();
    EXPECT_EQ(record.oncePassNum, 0);
    EXPECT_EQ(record.failedNum, 2);
    // A win after losses only ends the losing run.
    record.CountWin();
    EXPECT_EQ(record.failedNum, 0);
    EXPECT_EQ(record.oncePassNum, 0);
    // With the losing run at zero again, this win is the first to count towards a new winning run.
    record.CountWin();
    EXPECT_EQ(record.oncePassNum, 1);
}

TEST_F(JourneyRecordTest, ADamagedRecordStartsTheJourneyAfreshAndTouchesNothingElse) {
    Open();
    Record().CheckNowTheme();
    Record().nowTheme()->nowLevelOrder = 4;
    Record().Save();
    store->SetString("Unrelated", "kept");
    // Kept as an intact envelope, to be tampered with after the cases below have overwritten the
    // stored text.
    const std::string good = store->GetString(JourneyRecord::kSaveKey);

    struct Case {
        const char* what;
        std::string json;
    };
    // Each text is damaged in its content only. One bad member is enough to give up the whole
    // record: neither the themes nor the unfinished game are rescued in part. The lowest valid
    // order is 1, so 0 is refused.
    const Case cases[] = {
        {"a member of the wrong type", R"({"themeDatas":[{"themeType":1,"nowLevelOrder":"four"}]})"},
        {"a climb below the first level", R"({"themeDatas":[{"themeType":1,"nowLevelOrder":0}]})"},
        {"a saved board without a layout",
         R"({"recordData":{"themeType":1,"levelId":105,"levelData":{"boardSize":9}}})"},
        {"not an object", R"([1,2,3])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saved through the normal route, so the envelope and its check are in order and the
        // content alone has to be refused.
        Orvane::Toolkits::SavedData::Save(c.json, JourneyRecord::kSaveKey);
        // Emptied in each pass, so that the message found below must come from this case and not
        // from an earlier one.
        log->Clear();
        const JourneyRecord loaded = JourneyRecord::Load();
        EXPECT_TRUE(loaded.themeDatas.empty());
        EXPECT_FALSE(loaded.recordData);
        EXPECT_TRUE(log->HasPart("[JourneyRecord] the saved journey is damaged"));
    }
    // A tampered envelope fails its check.
    std::string tampered = good;
    // Skips the 9 characters of the searched text to reach the first character of the check value,
    // which the next line replaces with a different one.
    char& digit = tampered[tampered.find("\"check\":\"") + 9];
    digit = digit == '0' ? '1' : '0';
    store->SetString(JourneyRecord::kSaveKey, tampered);
    EXPECT_TRUE(JourneyRecord::Load().themeDatas.empty());
    // A damaged journey resets only itself; other entries of the same store keep their values.
    EXPECT_EQ(store->GetString("Unrelated"), "kept");
}

}  // namespace
