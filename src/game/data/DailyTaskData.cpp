/*
 * Keeps the daily results as bit masks, one per month for won days and one per year for trophies.
 * Setters change the maps in memory, queries decode them without adding entries, and Save writes
 * the whole record. A full month does not mark its own trophy: the caller checks the month and
 * then calls SetMonthGetTrophy.
 */
#include "game/data/DailyTaskData.h"

#include <bitset>
#include <cstdint>

#include <fmt/format.h>

#include "common/Saturating.h"
#include "orvane/localdata/SavedData.h"

namespace Tavrin {

namespace {
constexpr int kAllMonths = 4095;  // bits 0 … 11

// Maps 1 to bit 0, so day 5 gives 16 and day 31 gives bit 30, which still fits a positive int. The
// argument must be at least 1, as a negative shift is undefined. Months use the same mapping.
int DayBit(int day) {
    return int(uint32_t(1) << (day - 1));
}
}  // namespace

std::string DailyTaskData::MonthKey(const engine::DateTime& date) {
    return fmt::format("{:04d}-{:02d}", date.Year(), date.Month());
}

void DailyTaskData::SetDailyFinished(const engine::DateTime& date) {
    // A month seen for the first time starts at 0 through operator[]. Marking a day twice changes
    // nothing.
    dailyFinishedFlags[MonthKey(date)] |= DayBit(date.Day());
}

bool DailyTaskData::CheckDateFinish(const engine::DateTime& date) const {
    const auto it = dailyFinishedFlags.find(MonthKey(date));
    return it != dailyFinishedFlags.end() && (it->second & DayBit(date.Day())) != 0;
}

std::vector<int> DailyTaskData::GetFinishedDays(const engine::DateTime& month) const {
    std::vector<int> days;
    const auto it = dailyFinishedFlags.find(MonthKey(month));
    if (it == dailyFinishedFlags.end()) return days;
    // Bounds the scan by the real month length, leap years included.
    const int count = engine::DateTime::DaysInMonth(month.Year(), month.Month());
    for (int day = 1; day <= count; ++day) {
        if (it->second & DayBit(day)) days.push_back(day);
    }
    return days;
}

bool DailyTaskData::CheckMonthDaysAllFinish(const engine::DateTime& month) const {
    const auto it = dailyFinishedFlags.find(MonthKey(month));
    if (it == dailyFinishedFlags.end()) return false;
    const int n = engine::DateTime::DaysInMonth(month.Year(), month.Month());
    // No bit beyond the month's last day is ever set, so these compare "all n day bits set".
    const int64_t all = (int64_t(1) << n) - 1;
    // With n = 28, all is 268435455. A month missing day 1 holds 268435454, which is not above all
    // - 1, so it is not finished. The 64-bit type is needed because shifting an int 1 by 31 would
    // overflow.
    if (n == 31) return it->second == all;
    return it->second > all - 1;
}

void DailyTaskData::ClearMonthFinishedFlags(const engine::DateTime& month) {
    const auto it = dailyFinishedFlags.find(MonthKey(month));
    if (it != dailyFinishedFlags.end()) it->second = 0;
}

void DailyTaskData::SetMonthGetTrophy(const engine::DateTime& month) {
    int& flags = monthlyTrophyFlags[month.Year()];
    flags |= DayBit(month.Month());
    // Tests the whole mask, so the months may be completed in any order. Marking a month again in
    // a full year would set the year anew.
    if (flags == kAllMonths) thisYearAllFinished = month.Year();
}

std::vector<int> DailyTaskData::GetFinishedMonths(int year) const {
    std::vector<int> months;
    const auto it = monthlyTrophyFlags.find(year);
    if (it == monthlyTrophyFlags.end()) return months;
    for (int m = 1; m <= 12; ++m) {
        if (it->second & DayBit(m)) months.push_back(m);
    }
    return months;
}

int DailyTaskData::GetFinishedMonthsCount() const {
    int count = 0;
    for (const auto& [year, flags] : monthlyTrophyFlags) {
        // The mask drops anything above bit 11, so a value of 7 adds three trophies.
        count += int(std::bitset<12>(uint32_t(flags) & uint32_t(kAllMonths)).count());
    }
    return count;
}

void DailyTaskData::CountDailyEnd(bool isWin) {
    todayStartNum = SaturatingAdd(todayStartNum, 1);
    if (isWin) todayWinNum = SaturatingAdd(todayWinNum, 1);
}

void DailyTaskData::Save() const {
    Orvane::Toolkits::SavedData::Save(*this, kSaveKey);
}

void DailyTaskData::Clear() {
    // The two end counters are left as they are.
    dailyFinishedFlags.clear();
    monthlyTrophyFlags.clear();
    Save();
}

DailyTaskData DailyTaskData::Load() {
    return Orvane::Toolkits::SavedData::Load<DailyTaskData>(kSaveKey).value_or(DailyTaskData{});
}

}  // namespace Tavrin
