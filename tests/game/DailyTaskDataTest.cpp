/*
 * Checks how finished days and monthly trophies are kept as bits, how daily games are counted and
 * how the record survives being stored. Day n of a month is bit n - 1 of the number under a key
 * like "2024-03", and month m is bit m - 1 of the number under its year. The first tests work on a
 * record in memory and read its maps directly; those on DailyTaskDataStore go through Save and
 * Load, and some inspect or damage the stored text.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/DateTime.h"
#include "game/data/DailyTaskData.h"
#include "orvane/localdata/SavedData.h"
#include "support/TestWorld.h"

namespace {

using engine::DateTime;
using Tavrin::DailyTaskData;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

DateTime Day(int y, int m, int d) {
    return DateTime::FromParts(y, m, d);
}

// 31 January sets bit 30, and 1 and 3 March give 1 + 4 = 5. The second win on 3 March must leave
// it at 5, so the bit is set, not added.
TEST(DailyTaskDataDays, WinningADaySetsItsBitInItsMonth) {
    DailyTaskData data;
    data.SetDailyFinished(DateTime::FromParts(2024, 1, 31, 23, 59));
    data.SetDailyFinished(Day(2024, 3, 1));
    data.SetDailyFinished(Day(2024, 3, 3));
    data.SetDailyFinished(Day(2024, 3, 3));
    EXPECT_EQ(data.dailyFinishedFlags.at("2024-01"), 1 << 30);
    EXPECT_EQ(data.dailyFinishedFlags.at("2024-03"), 5);
    EXPECT_TRUE(data.CheckDateFinish(Day(2024, 3, 3)));
    EXPECT_FALSE(data.CheckDateFinish(Day(2024, 3, 2)));
    EXPECT_FALSE(data.CheckDateFinish(Day(2024, 4, 1)));
    EXPECT_THAT(data.GetFinishedDays(Day(2024, 3, 20)), ElementsAre(1, 3));
    EXPECT_THAT(data.GetFinishedDays(Day(2024, 1, 1)), ElementsAre(31));
    EXPECT_EQ(DailyTaskData::MonthKey(Day(987, 7, 4)), "0987-07");
}

TEST(DailyTaskDataDays, MonthWithoutValueHasNothing) {
    DailyTaskData data;
    // Gives the map an entry for another month, so the empty answers below are about February and
    // not about an empty map.
    data.SetDailyFinished(Day(2024, 3, 1));
    EXPECT_THAT(data.GetFinishedDays(Day(2024, 2, 1)), IsEmpty());
    EXPECT_FALSE(data.CheckMonthDaysAllFinish(Day(2024, 2, 1)));
    data.ClearMonthFinishedFlags(Day(2024, 2, 1));
    EXPECT_EQ(data.dailyFinishedFlags.count("2024-02"), 0u);  // clearing creates nothing
}

TEST(DailyTaskDataDays, ClearingAMonthKeepsItsEntryAtZero) {
    DailyTaskData data;
    data.SetDailyFinished(Day(2024, 3, 1));
    data.SetDailyFinished(Day(2024, 4, 1));
    data.ClearMonthFinishedFlags(Day(2024, 3, 9));
    // at() would throw if clearing had removed the entry. Any day of the month selects it: 9 March
    // clears the win of 1 March.
    EXPECT_EQ(data.dailyFinishedFlags.at("2024-03"), 0);
    EXPECT_THAT(data.GetFinishedDays(Day(2024, 3, 1)), IsEmpty());
    EXPECT_TRUE(data.CheckDateFinish(Day(2024, 4, 1)));
}

struct MonthCase {
    int year, month;
    int value;
    bool complete;
};

class DailyTaskDataMonth : public ::testing::TestWithParam<MonthCase> {};

TEST_P(DailyTaskDataMonth, IsCompleteExactlyAtAllItsDays) {
    const auto& c = GetParam();
    DailyTaskData data;
    // Writes the number straight into the map under a key made from the 1st, then asks with the
    // 15th, since only year and month should matter.
    data.dailyFinishedFlags[DailyTaskData::MonthKey(Day(c.year, c.month, 1))] = c.value;
    EXPECT_EQ(data.CheckMonthDaysAllFinish(Day(c.year, c.month, 15)), c.complete);
}

// A full month of n days is 2^n - 1, so 536870911 for 29 days. One less loses the 1st, and
// 268435455, half of it rounded down, loses the 29th. The same number can thus be complete in one
// February and short in another.
INSTANTIATE_TEST_SUITE_P(Cases, DailyTaskDataMonth,
                         ::testing::Values(MonthCase{2024, 1, 2147483647, true},   // 31 days
                                           MonthCase{2024, 1, 2147483646, false},  // 1 January missing
                                           MonthCase{2024, 1, 1073741823, false},  // 31 January missing
                                           MonthCase{2024, 2, 536870911, true},    // 29 days
                                           MonthCase{2024, 2, 536870910, false},   //
                                           MonthCase{2024, 2, 268435455, false},   // 28 of 29
                                           MonthCase{2023, 2, 268435455, true},    // 28 days
                                           MonthCase{2023, 2, 268435454, false},   //
                                           MonthCase{2100, 2, 268435455, true},    // no leap day in 2100
                                           MonthCase{2000, 2, 268435455, false},   // but in 2000
                                           MonthCase{2024, 4, 1073741823, true},   // 30 days
                                           MonthCase{2024, 4, 536870911, false},   //
                                           MonthCase{2024, 4, 0, false}));

TEST(DailyTaskDataDays, WinningEveryDayCompletesTheMonthOnlyAtTheLast) {
    // One month of each length: 31, 29, 28 and 30 days.
    for (auto [year, month] : {std::pair{2024, 1}, {2024, 2}, {2023, 2}, {2024, 9}}) {
        DailyTaskData data;
        const int days = DateTime::DaysInMonth(year, month);
        // In a shuffled order, so the last day won is not the month's last day.
        for (int i = 0; i < days; ++i) {
            EXPECT_FALSE(data.CheckMonthDaysAllFinish(Day(year, month, 1)))
                << year << "-" << month << " " << i;
            // With 31 days the order runs 1, 12, 23, 3 and ends on 21, each day once. A repeat
            // would leave a day out and fail the check after the loop.
            data.SetDailyFinished(Day(year, month, (i * 11) % days + 1));  // 11 is prime to 28 … 31
        }
        EXPECT_TRUE(data.CheckMonthDaysAllFinish(Day(year, month, 1))) << year << "-" << month;
        EXPECT_EQ(data.GetFinishedDays(Day(year, month, 1)).size(), size_t(days));
    }
}

TEST(DailyTaskDataTrophies, TheTwelfthTrophyOfAYearMarksTheYear) {
    DailyTaskData data;
    const int order[] = {5, 1, 12, 2, 3, 4, 6, 7, 8, 9, 11};
    for (int month : order) {
        data.SetMonthGetTrophy(Day(2024, month, 10));
        EXPECT_EQ(data.thisYearAllFinished, 0) << month;
    }
    data.SetMonthGetTrophy(Day(2023, 10, 1));  // another year's October completes nothing
    EXPECT_EQ(data.thisYearAllFinished, 0);
    data.SetMonthGetTrophy(Day(2024, 10, 31));
    // The field holds the year itself, not a yes or no, and twelve bits set make 4095.
    EXPECT_EQ(data.thisYearAllFinished, 2024);
    EXPECT_EQ(data.monthlyTrophyFlags.at(2024), 4095);
    EXPECT_THAT(data.GetFinishedMonths(2024), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
}

TEST(DailyTaskDataTrophies, CountsAcrossYears) {
    DailyTaskData data;
    data.SetMonthGetTrophy(Day(2023, 3, 1));
    data.SetMonthGetTrophy(Day(2023, 5, 1));
    data.SetMonthGetTrophy(Day(2024, 1, 1));
    data.SetMonthGetTrophy(Day(2024, 1, 20));  // once per month
    EXPECT_EQ(data.GetFinishedMonthsCount(), 3);
    EXPECT_THAT(data.GetFinishedMonths(2023), ElementsAre(3, 5));
    EXPECT_THAT(data.GetFinishedMonths(2024), ElementsAre(1));
    EXPECT_THAT(data.GetFinishedMonths(2025), IsEmpty());

    // All 32 bits are set but only 12 may count: the 3 from before plus 12 give 15.
    data.monthlyTrophyFlags[2022] = -1;  // bits beyond December are not months
    EXPECT_EQ(data.GetFinishedMonthsCount(), 15);
}

TEST(DailyTaskDataCounters, EveryEndCountsAndWinsCountTwice) {
    DailyTaskData data;
    // todayStartNum goes up at every end, won or lost, and todayWinNum only at a win, so one loss
    // and two wins give 3 and 2.
    data.CountDailyEnd(false);
    data.CountDailyEnd(true);
    data.CountDailyEnd(true);
    EXPECT_EQ(data.todayStartNum, 3);
    EXPECT_EQ(data.todayWinNum, 2);
}

class DailyTaskDataStore : public testing_support::WorldTest {};

TEST_F(DailyTaskDataStore, NothingStoredGivesAFreshRecord) {
    const DailyTaskData data = DailyTaskData::Load();
    EXPECT_TRUE(data.dailyFirstIn);
    EXPECT_TRUE(data.trophyFirstIn);
    EXPECT_EQ(data.lastStartDate, DateTime::FromParts(1, 1, 1));
    EXPECT_EQ(data.todayStartNum, 0);
    EXPECT_TRUE(data.dailyFinishedFlags.empty());
    EXPECT_TRUE(data.monthlyTrophyFlags.empty());
    EXPECT_EQ(data.thisYearAllFinished, 0);
}

TEST_F(DailyTaskDataStore, SavedWholeAndLoadedBack) {
    DailyTaskData data;
    data.SetDailyFinished(Day(2024, 3, 3));
    data.SetMonthGetTrophy(Day(2024, 2, 1));
    data.CountDailyEnd(true);
    data.trophyFirstIn = false;
    data.lastStartDate = DateTime::FromParts(2024, 3, 3, 8, 30);
    data.Save();
    ASSERT_TRUE(store->HasKey("DailyTaskData"));

    const auto envelope = Orvane::Toolkits::SavedData::Load("DailyTaskData");
    ASSERT_TRUE(envelope.has_value());
    // Compares the whole text, so field names, their order and the date format are fixed too. 3
    // March is bit 2, hence 4; the February trophy is bit 1, hence 2.
    EXPECT_EQ(envelope->decryptedData(),
              R"({"dailyFirstIn":true,"trophyFirstIn":false,"lastStartDate":"2024-03-03T08:30:00",)"
              R"("todayStartNum":1,"todayWinNum":1,"dailyFinishedFlags":{"2024-03":4},)"
              R"("monthlyTrophyFlags":{"2024":2},"thisYearAllFinished":0})");

    const DailyTaskData back = DailyTaskData::Load();
    EXPECT_TRUE(back.CheckDateFinish(Day(2024, 3, 3)));
    EXPECT_THAT(back.GetFinishedMonths(2024), ElementsAre(2));
    EXPECT_EQ(back.todayWinNum, 1);
    EXPECT_FALSE(back.trophyFirstIn);
    EXPECT_EQ(back.lastStartDate, data.lastStartDate);
}

TEST_F(DailyTaskDataStore, TamperedRecordGivesAFreshOne) {
    DailyTaskData data;
    data.SetDailyFinished(Day(2024, 3, 3));
    data.Save();
    std::string stored = store->GetString("DailyTaskData");
    // The text searched for is 9 characters long, so check + 9 is the first character of the check
    // value.
    const size_t check = stored.find("\"check\":\"");
    ASSERT_NE(check, std::string::npos);
    char& digit = stored[check + 9];
    // Changes the character whatever it was: 0 becomes 1, anything else becomes 0. The record
    // inside stays as it was, yet Load must drop all of it.
    digit = digit == '0' ? '1' : '0';
    store->SetString("DailyTaskData", stored);
    EXPECT_TRUE(DailyTaskData::Load().dailyFinishedFlags.empty());

    store->SetString("DailyTaskData", "not json at all");
    EXPECT_TRUE(DailyTaskData::Load().dailyFinishedFlags.empty());
}

TEST_F(DailyTaskDataStore, ClearEmptiesTheMapsAndSaves) {
    DailyTaskData data;
    data.SetDailyFinished(Day(2024, 3, 3));
    data.SetMonthGetTrophy(Day(2024, 3, 3));
    data.CountDailyEnd(false);
    data.Save();
    data.Clear();
    // No Save follows Clear, so the empty maps can only come from Clear storing the record itself.
    const DailyTaskData back = DailyTaskData::Load();
    EXPECT_TRUE(back.dailyFinishedFlags.empty());
    EXPECT_TRUE(back.monthlyTrophyFlags.empty());
    EXPECT_EQ(back.todayStartNum, 1);  // the counters are not part of what Clear empties
}

}  // namespace
