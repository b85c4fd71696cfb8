/*
 * Runs ValidateTables() over the built assets and then over small tables written to a temporary
 * folder. ShippedTables points the resource root at the assets and expects no problems.
 * SpoiltTables starts from a set of sound tables, swaps in the one file its SpoilCase names, moves
 * the root to that folder and looks for the expected problem text. The table lists are reached
 * through static calls, so both fixtures depend on unloading them before the root changes and
 * again afterwards.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "csvdata/TableValidation.h"
#include "csvdata/TbBox.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbFeedbackOption.h"
#include "csvdata/TbJourney.h"
#include "data/CsvTestSupport.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;
using namespace CsvData;
using ::testing::Contains;
using ::testing::HasSubstr;

// Rows loaded under one root must not answer for another, so these four lists are emptied around
// each test. A further table used by these tests needs its own line here.
void UnloadAll() {
    TbBoxList::Unload();
    TbDailyLevelList::Unload();
    TbFeedbackOptionList::Unload();
    TbJourneyList::Unload();
}

class ShippedTables : public csv_test::LogTest {
  protected:
    void SetUp() override {
        // Log capture starts before anything touches the tables, so messages from loading them
        // reach Errors().
        LogTest::SetUp();
        UnloadAll();
        engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
    }
    void TearDown() override {
        // Undoes SetUp() in reverse: tables, then root, then log sinks.
        UnloadAll();
        engine::Resources::Reset();
        LogTest::TearDown();
    }
};

TEST_F(ShippedTables, AreSound) {
    const auto problems = ValidateTables();
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    // Validation and loading report separately: an error that was only logged fails the test here
    // even when the problem list is empty.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ShippedTables, HoldWhatTheModesNeed) {
    // 366 rows allow one for each day number of a leap year.
    EXPECT_GE(TbDailyLevelList::Datas().size(), 366u);
    const auto other = TbFeedbackOptionList::GetData(5);
    // Fatal, because the next line dereferences the row.
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Text, "Other");
    EXPECT_GE(TbFeedbackOptionList::Datas().size(), 6u);
    std::map<int, int> levelsPerTheme;
    // A theme seen for the first time starts at 0 in the map, so its size is the number of
    // distinct ThemeType values.
    for (const auto& row : TbJourneyList::List()) ++levelsPerTheme[row->ThemeType];
    EXPECT_EQ(levelsPerTheme.size(), 3u);
    EXPECT_FALSE(TbBoxList::Datas().empty());
}

// Sound tables, each case spoiling one of them.
const std::map<std::string, std::string> kSound = {
    {"TbBox.csv", "ID,RotateCnt,SingleCnt\n1,1,0\n2,0,1\n"},
    {"TbFeedbackOption.csv", "Id,Text,Url\n1,Too hard,\n5,Other,\n"},
    {"TbJourney.csv",
     "ID,ThemeType,OrderId,LevelId,RewardType,RewardId,TargetType,TargetScore,TargetItems\n"
     "1,1,1,101,0,0,1,300,\n2,1,2,102,1,11,2,0,1=4|3=2\n"
     "3,2,1,201,2,1,3,0,11=5\n"
     "4,3,1,301,1,31,1,500,\n"},
};

// Builds one row per day number with Year and DayOfYear 0, from "1,0,0,1001" to "366,0,0,1366".
// Rows in `extra` follow these, so their IDs must lie above 366 to stay unique; the cases below
// use 1000 and 1001.
std::string DailyTable(const std::string& extra = "") {
    std::string text = "ID,Year,DayOfYear,LevelId\n";
    for (int day = 1; day <= 366; ++day)
        text += std::to_string(day) + ",0,0," + std::to_string(1000 + day) + "\n";
    return text + extra;
}

// An empty `file` leaves the sound tables as they are, and an empty `problem` means validation
// must find nothing.
struct SpoilCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* file;
    // Owns its text, since several cases build it from temporary strings that a plain pointer
    // would outlive.
    std::string text;
    const char* problem;
};

class SpoiltTables : public ShippedTables, public ::testing::WithParamInterface<SpoilCase> {
  protected:
    void SetUp() override {
        ShippedTables::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("tavrin_tables_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        // A copy, so that spoiling one table leaves kSound intact for the next case.
        auto tables = kSound;
        tables["TbDailyLevel.csv"] = DailyTable();
        // Replaces the whole file, not single rows. With an empty text, as in EmptyFile, a file of
        // zero bytes is written.
        if (GetParam().file[0] != '\0') tables[GetParam().file] = GetParam().text;
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before validation reads them. Binary mode keeps the line ends as "\n".
        for (const auto& [name, text] : tables) std::ofstream(root / "data" / name, std::ios::binary) << text;
        // Overrides the root the parent SetUp() chose; no table has been loaded in between.
        engine::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        fs::remove_all(root);
        ShippedTables::TearDown();
    }
    fs::path root;
};

TEST_P(SpoiltTables, NameTheProblem) {
    const auto problems = ValidateTables();
    if (GetParam().problem[0] == '\0') {
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    } else {
        // One problem containing the text is enough; a spoilt table may raise others besides.
        EXPECT_THAT(problems, Contains(HasSubstr(GetParam().problem))) << ::testing::PrintToString(problems);
    }
}

const std::string kJourneyHeader =
    "ID,ThemeType,OrderId,LevelId,RewardType,RewardId,TargetType,TargetScore,TargetItems\n";
// One valid, rewarded level each for themes 2 and 3. Cases that spoil theme 1 append these, so the
// other themes are not reported as empty.
const std::string kOtherThemes = "8,2,1,201,1,21,1,300,\n9,3,1,301,1,31,1,300,\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiltTables,
    ::testing::Values(
        SpoilCase{"Sound", "", "", ""},
        SpoilCase{"BadCell", "TbBox.csv", "ID,RotateCnt,SingleCnt\n1,x,1\n", "Field:RotateCnt Line:2 Val:x"},
        SpoilCase{"MissingColumn", "TbBox.csv", "ID,RotateCnt\n1,1\n", "no column SingleCnt"},
        SpoilCase{"EmptyBox", "TbBox.csv", "ID,RotateCnt,SingleCnt\n1,0,0\n2,1,0\n",
                  "TbBox 1: holds no props"},
        SpoilCase{"DuplicateKey", "TbFeedbackOption.csv", "Id,Text,Url\n5,Other,\n5,Again,\n",
                  "Duplicate Key:5"},
        SpoilCase{"NoOther", "TbFeedbackOption.csv", "Id,Text,Url\n1,Too hard,\n", "no option 5"},
        SpoilCase{"NoText", "TbFeedbackOption.csv", "Id,Text,Url\n5,,\n", "TbFeedbackOption 5: no text"},
        SpoilCase{"MissingDay", "TbDailyLevel.csv", "ID,Year,DayOfYear,LevelId\n1,0,0,5\n",
                  "no row for day 2"},
        SpoilCase{"NoDate", "TbDailyLevel.csv", DailyTable("1000,2025,366,5\n"),
                  "day 366 of year 2025 is no date"},
        SpoilCase{"PinnedTwice", "TbDailyLevel.csv", DailyTable("1000,2024,60,5\n1001,2024,60,6\n"),
                  "is pinned twice"},
        SpoilCase{"OrderGap", "TbJourney.csv",
                  kJourneyHeader + "1,1,1,101,0,0,1,300,\n2,1,3,103,1,11,1,500,\n" + kOtherThemes,
                  "theme 1 level 2 has OrderId 3"},
        SpoilCase{"NoTheme", "TbJourney.csv", kJourneyHeader + "1,1,1,101,1,11,1,300,\n",
                  "theme 2 has no levels"},
        SpoilCase{"ForeignBadge", "TbJourney.csv", kJourneyHeader + "1,1,1,101,1,21,1,300,\n" + kOtherThemes,
                  "badge 21 is not a badge of theme 1"},
        SpoilCase{"MissingBox", "TbJourney.csv", kJourneyHeader + "1,1,1,101,2,9,1,300,\n" + kOtherThemes,
                  "box 9 is not in TbBox"},
        SpoilCase{"LastWithoutReward", "TbJourney.csv",
                  kJourneyHeader + "1,1,1,101,1,11,1,300,\n2,1,2,102,0,0,1,300,\n" + kOtherThemes,
                  "the last level of theme 1 has no reward"},
        SpoilCase{"ClearWithItemBlock", "TbJourney.csv",
                  kJourneyHeader + "1,1,1,101,1,11,2,0,12=3\n" + kOtherThemes, "item 12 is not an obstacle"},
        SpoilCase{"CollectWithObstacle", "TbJourney.csv",
                  kJourneyHeader + "1,1,1,101,1,11,3,0,4=3\n" + kOtherThemes, "item 4 is not an item block"},
        SpoilCase{"MalformedItems", "TbJourney.csv",
                  kJourneyHeader + "1,1,1,101,1,11,2,0,1=3|x\n" + kOtherThemes,
                  "don't read as id=count pieces"},
        SpoilCase{"ScoreWithoutScore", "TbJourney.csv",
                  kJourneyHeader + "1,1,1,101,1,11,1,0,\n" + kOtherThemes, "score target without a score"},
        SpoilCase{"BadTheme", "TbJourney.csv", kJourneyHeader + "1,4,1,401,1,41,1,300,\n" + kOtherThemes,
                  "theme 4 is not 1"},
        SpoilCase{"EmptyFile", "TbJourney.csv", "", "Empty Table"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
