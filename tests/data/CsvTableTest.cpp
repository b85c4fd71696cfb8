/*
 * Checks the tables built on the CSV reader: how rows are keyed, numbered and replaced, how a
 * table is read from the assets folder, and what is logged when its file is missing or unusable.
 * The tables are static and outlive a test, so the CsvTables fixture unloads them before and after
 * and points Resources at a temporary root. Tests feed a table directly through LoadFromText, or
 * write a file that LoadData, LoadAllData or a first lookup then reads. The last groups cover what
 * is derived from rows: the level for a date and the target of a journey.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "csvdata/DatasLoader.h"
#include "csvdata/TbBox.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbFeedbackOption.h"
#include "csvdata/TbJourney.h"
#include "data/CsvTestSupport.h"
#include "engine/DateTime.h"
#include "engine/Resources.h"

namespace {

namespace fs = std::filesystem;
using namespace CsvData;
using engine::DateTime;
using ::testing::ElementsAre;

// Every test starts with unloaded tables and an assets folder of its own.
class CsvTables : public csv_test::LogTest {
  protected:
    void SetUp() override {
        LogTest::SetUp();
        UnloadAll();
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests in one process share the name, so leftovers are removed first.
        root = fs::temp_directory_path() / ("tavrin_csv_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        engine::Resources::SetRoot(root.string());
    }
    void TearDown() override {
        UnloadAll();
        // The root is reset before the folder it points to is deleted.
        engine::Resources::Reset();
        fs::remove_all(root);
        LogTest::TearDown();
    }
    static void UnloadAll() {
        TbBoxList::Unload();
        TbDailyLevelList::Unload();
        TbFeedbackOptionList::Unload();
        TbJourneyList::Unload();
        // Without this, LoadAllData would do nothing in later tests, because it loads only once
        // until reset.
        DatasLoader::Reset();
    }
    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps line breaks and NUL bytes as given. The stream is a temporary, so the
        // file is closed, and its content written, before the caller goes on to load it.
        std::ofstream(root / "data" / name, std::ios::binary) << bytes;
    }

    fs::path root;
};

std::vector<int> Keys(const std::vector<std::shared_ptr<const TbBox>>& rows) {
    std::vector<int> keys;
    for (const auto& row : rows) keys.push_back(row->ID);
    return keys;
}

// INDEX is the position in the file, not the rank of the key: 10, 4, 7 get 0, 1, 2.
TEST_F(CsvTables, RowsAreNumberedInFileOrder) {
    TbBoxList::LoadFromText("ID,RotateCnt,SingleCnt\n10,1,0\n4,0,1\n7,2,2\n");
    EXPECT_THAT(Keys(TbBoxList::List()), ElementsAre(10, 4, 7));
    ASSERT_NE(TbBoxList::GetData(7), nullptr);
    EXPECT_EQ(TbBoxList::GetData(7)->INDEX, 2);
    EXPECT_EQ(TbBoxList::GetData(10)->INDEX, 0);
    EXPECT_EQ(TbBoxList::GetData(7)->RotateCnt, 2);
    EXPECT_EQ(TbBoxList::GetData(5), nullptr);
    EXPECT_EQ(TbBoxList::Datas().size(), 3u);
}

TEST_F(CsvTables, DuplicateKeyStopsTheTableThere) {
    TbBoxList::LoadFromText("ID,RotateCnt\n1,1\n2,2\n1,9\n3,3\n");
    EXPECT_THAT(Keys(TbBoxList::List()), ElementsAre(1, 2));
    EXPECT_EQ(TbBoxList::GetData(1)->RotateCnt, 1);
    EXPECT_EQ(TbBoxList::GetData(3), nullptr);
    EXPECT_THAT(Errors(), ElementsAre("Csv Data Error. Type:TbBox Duplicate Key:1 Line:4"));
}

// A reload creates new row objects, so a shared pointer taken earlier keeps the old values and
// does not follow the table.
TEST_F(CsvTables, RowsKeptByCallersSurviveAReload) {
    TbBoxList::LoadFromText("ID,RotateCnt\n1,5\n");
    const auto kept = TbBoxList::GetData(1);
    TbBoxList::LoadFromText("ID,RotateCnt\n1,6\n");
    EXPECT_EQ(kept->RotateCnt, 5);
    EXPECT_EQ(TbBoxList::GetData(1)->RotateCnt, 6);
    EXPECT_EQ(TbBoxList::List().front()->RotateCnt, 6);  // the list is rebuilt too
}

TEST_F(CsvTables, FirstUseLoadsTheResource) {
    Write("TbFeedbackOption.csv", "Id,Text,Url\n5,Other,\n2,\"Ads, too many\",https://example.com\n");
    // IsLoaded only reports; the GetData call below is what reads the file.
    EXPECT_FALSE(TbFeedbackOptionList::IsLoaded());
    const auto other = TbFeedbackOptionList::GetData(5);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Text, "Other");
    EXPECT_EQ(other->Url, "");
    EXPECT_EQ(TbFeedbackOptionList::GetData(2)->Text, "Ads, too many");
    EXPECT_EQ(TbFeedbackOptionList::GetData(2)->INDEX, 1);
}

struct BrokenCase {
    const char* name;
    // False leaves the file out altogether, which is reported differently from a file with no
    // bytes.
    bool write;
    std::string bytes;
    std::vector<std::string> errors;
};

class CsvBrokenTable : public CsvTables, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(CsvBrokenTable, LeavesAnEmptyTableAndSaysWhy) {
    if (GetParam().write) Write("TbJourney.csv", GetParam().bytes);
    TbJourneyList::LoadData();
    // A failed load still counts as loaded, so the lookups below do not try the file again.
    EXPECT_TRUE(TbJourneyList::IsLoaded());
    EXPECT_TRUE(TbJourneyList::Datas().empty());
    EXPECT_TRUE(TbJourneyList::List().empty());
    EXPECT_EQ(TbJourneyList::GetData(1), nullptr);
    // Compared last, so that a repeated load in any of the calls above would show up as an extra
    // message.
    EXPECT_EQ(Errors(), GetParam().errors);
}

// The fixed start value gives the same bytes on every run, and unsigned arithmetic makes the
// overflow in each step well defined.
std::string Garbage() {
    std::string bytes;
    unsigned state = 7;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char(state >> 16);
    }
    return bytes;
}

// The NUL case passes its length, 7, because a string built from the bare literal would stop at
// the first NUL and repeat the Empty case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvBrokenTable,
    ::testing::Values(
        BrokenCase{"Missing", false, "", {"Csv Data Error. Type:TbJourney Resource Missing:Data/TbJourney"}},
        BrokenCase{"Empty", true, "", {"Csv Data Error. Type:TbJourney Empty Table"}},
        BrokenCase{"Garbage", true, Garbage(), {"Csv Data Error. Type:TbJourney Key Column Missing:ID"}},
        BrokenCase{"NulBytes",
                   true,
                   std::string("\0\0\0,\0\n\0", 7),
                   {"Csv Data Error. Type:TbJourney Key Column Missing:ID"}}),
    [](const auto& param) { return param.param.name; });

TEST_F(CsvTables, LoadAllDataLoadsEveryTableOnce) {
    Write("TbBox.csv", "ID,RotateCnt,SingleCnt\n1,1,1\n");
    Write("TbDailyLevel.csv", "ID,Year,DayOfYear,LevelId\n1,0,0,1001\n");
    Write("TbFeedbackOption.csv", "Id,Text,Url\n5,Other,\n");
    // TbJourney missing: the other three still load.
    DatasLoader::LoadAllData();
    EXPECT_TRUE(DatasLoader::IsLoaded());
    EXPECT_EQ(TbBoxList::Datas().size(), 1u);
    EXPECT_EQ(TbDailyLevelList::Datas().size(), 1u);
    EXPECT_EQ(TbFeedbackOptionList::Datas().size(), 1u);
    EXPECT_TRUE(TbJourneyList::Datas().empty());
    EXPECT_THAT(Errors(), ElementsAre("Csv Data Error. Type:TbJourney Resource Missing:Data/TbJourney"));

    // The changed file shows that the second call reads nothing: TbBox still has one row, and the
    // missing TbJourney is not logged again.
    Write("TbBox.csv", "ID,RotateCnt,SingleCnt\n1,1,1\n2,2,2\n");
    DatasLoader::LoadAllData();
    EXPECT_EQ(TbBoxList::Datas().size(), 1u);
    EXPECT_EQ(Errors().size(), 1u);
}

// The daily table of the rule's own example plus fallback rows around the end of February.
const char* kDailyTable =
    "ID,Year,DayOfYear,LevelId\n"
    "59,0,0,59\n"
    "60,2024,60,7\n"
    "61,0,0,9\n"
    "366,0,0,366\n"
    "1000,2024,100,900\n"
    "1001,2024,100,901\n";

struct DayCase {
    DateTime date;
    int level;  // 0: no level
};

class CsvDailyLevel : public CsvTables, public ::testing::WithParamInterface<DayCase> {};

// A row whose Year and DayOfYear both match wins; otherwise the row whose ID is the day of the
// year is taken, even if it is pinned to another year. So 9 April 2024, day 100, finds rows 1000
// and 1001 and takes the first, 900, while 10 April 2025, also day 100, finds no row with ID 100.
TEST_P(CsvDailyLevel, PinnedRowElseTheDayOfTheYearsRow) {
    TbDailyLevelList::LoadFromText(kDailyTable);
    const auto row = TbDailyLevelList::GetDailyRow(GetParam().date);
    // A missing row is turned into 0, so the test table must not use 0 as a LevelId.
    EXPECT_EQ(row ? row->LevelId : 0, GetParam().level) << GetParam().date.ToDateString();
}

INSTANTIATE_TEST_SUITE_P(Cases, CsvDailyLevel,
                         ::testing::Values(DayCase{DateTime::FromParts(2024, 2, 29), 7},  // pinned, day 60
                                           DayCase{DateTime::FromParts(2025, 3, 1), 7},   // day 60: row ID 60
                                           DayCase{DateTime::FromParts(2025, 3, 2), 9},   // day 61
                                           DayCase{DateTime::FromParts(2024, 3, 1), 9},   // leap: day 61
                                           DayCase{DateTime::FromParts(2023, 3, 1), 7},   // common: day 60
                                           DayCase{DateTime::FromParts(2023, 2, 28), 59},  //
                                           DayCase{DateTime::FromParts(2024, 12, 31), 366},
                                           DayCase{DateTime::FromParts(2023, 12, 31), 0},  // day 365: none
                                           DayCase{DateTime::FromParts(2024, 4, 9, 18, 30),
                                                   900},  // first pin
                                           DayCase{DateTime::FromParts(2025, 4, 10), 0}));

TEST_F(CsvTables, DailyLevelNeedsTheLevelInTheLevelTable) {
    TbDailyLevelList::LoadFromText(kDailyTable);
    const std::map<int, std::string> levels = {{7, "seven"}, {59, "fifty-nine"}};
    // Returns the address of the string inside the map, so the result stays valid after the call,
    // as long as levels lives.
    auto find = [&](int id) -> const std::string* {
        const auto it = levels.find(id);
        return it == levels.end() ? nullptr : &it->second;
    };
    const std::string* level = TbDailyLevelList::GetDailyLevel(DateTime::FromParts(2024, 2, 29), find);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(*level, "seven");
    // This date does have a row, with level 9; the null comes from find. In the next check the row
    // itself is missing.
    EXPECT_EQ(TbDailyLevelList::GetDailyLevel(DateTime::FromParts(2025, 3, 2), find),
              nullptr);  // level 9 absent
    EXPECT_EQ(TbDailyLevelList::GetDailyLevel(DateTime::FromParts(2023, 12, 31), find), nullptr);  // no row
}

struct TargetCase {
    const char* items;
    // Separates no list at all, as for an empty text, from a list whose parts were all dropped.
    bool hasList;
    std::vector<TbJourneyTarget::Item> expected;
    // Counts log lines of every level, not only errors.
    size_t warnings;
};

class CsvJourneyTarget : public csv_test::LogTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CsvJourneyTarget, ReadsTheItemsText) {
    TbJourney row;
    row.TargetType = 2;
    row.TargetScore = 0;
    row.TargetItems = GetParam().items;
    const auto target = row.GetGameTarget();
    EXPECT_EQ(target.type, 2);
    ASSERT_EQ(target.items.has_value(), GetParam().hasList);
    if (target.items) {
        EXPECT_EQ(*target.items, GetParam().expected);
    }
    EXPECT_EQ(log->Lines().size(), GetParam().warnings);
}

// Parts are split at bars and need the form id=count. In 5=10|x|12 the parts without "=" are
// dropped with nothing logged. In a=3|4=2 the bad id costs one log line and 4=2 is kept, and in
// 1=2=3|4= both parts go with one line between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvJourneyTarget,
    ::testing::Values(TargetCase{"5=10|12=3", true, {{5, 10}, {12, 3}}, 0}, TargetCase{"", false, {}, 0},
                      TargetCase{"5=10|x|12", true, {{5, 10}}, 0}, TargetCase{"1=2=3|4=", true, {}, 1},
                      TargetCase{"a=3|4=2", true, {{4, 2}}, 1}, TargetCase{" 11 = 4 ", true, {{11, 4}}, 0}));

// The empty last cell leaves the item list unset, so this target carries only its type and score.
TEST_F(CsvTables, ScoreTargetComesFromTheRow) {
    TbJourneyList::LoadFromText(
        "ID,ThemeType,OrderId,LevelId,TargetType,TargetScore,TargetItems\n1,1,1,101,1,800,\n");
    const auto target = TbJourneyList::GetData(1)->GetGameTarget();
    EXPECT_EQ(target.type, 1);
    EXPECT_EQ(target.score, 800);
    EXPECT_FALSE(target.items.has_value());
}

}  // namespace
