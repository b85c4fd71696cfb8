#pragma once
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DateTime.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// The daily challenge's results: which days of which months were won, which months earned their
/// trophy, and two counters. One record per player, stored whole as "DailyTaskData".
///
/// Every operation takes a date and uses only its year, month and day. Changes are in memory until Save.
class DailyTaskData {
  public:
    static constexpr const char* kSaveKey = "DailyTaskData";

    /// Carried for older screens; nothing reads them.
    bool dailyFirstIn = true;
    bool trophyFirstIn = true;
    engine::DateTime lastStartDate = engine::DateTime::FromParts(1, 1, 1);
    /// Daily challenges ended (won or lost) and won; never reset.
    int todayStartNum = 0;
    int todayWinNum = 0;
    /// Per month ("yyyy-MM"): bit d − 1 is set when day d was won.
    std::map<std::string, int> dailyFinishedFlags;
    /// Per year: bit m − 1 is set when the trophy of month m was earned.
    std::map<int, int> monthlyTrophyFlags;
    /// A year whose twelve trophies were just completed, until the trophy screen has celebrated it; 0 = none.
    int thisYearAllFinished = 0;

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"dailyFirstIn", &DailyTaskData::dailyFirstIn},
                          Field{"trophyFirstIn", &DailyTaskData::trophyFirstIn},
                          Field{"lastStartDate", &DailyTaskData::lastStartDate},
                          Field{"todayStartNum", &DailyTaskData::todayStartNum},
                          Field{"todayWinNum", &DailyTaskData::todayWinNum},
                          Field{"dailyFinishedFlags", &DailyTaskData::dailyFinishedFlags},
                          Field{"monthlyTrophyFlags", &DailyTaskData::monthlyTrophyFlags},
                          Field{"thisYearAllFinished", &DailyTaskData::thisYearAllFinished}};
    }

    /// The key of a month in `dailyFinishedFlags`, e.g. "2024-03".
    static std::string MonthKey(const engine::DateTime& date);

    void SetDailyFinished(const engine::DateTime& date);
    bool CheckDateFinish(const engine::DateTime& date) const;
    /// The won days of the date's month, ascending.
    std::vector<int> GetFinishedDays(const engine::DateTime& month) const;
    /// Whether every day of the date's month is won.
    bool CheckMonthDaysAllFinish(const engine::DateTime& month) const;
    /// Sets the month's value to 0 when the month has one.
    void ClearMonthFinishedFlags(const engine::DateTime& month);
    /// Marks the month's trophy; the twelfth of a year sets `thisYearAllFinished` to that year.
    void SetMonthGetTrophy(const engine::DateTime& month);
    /// The months of `year` whose trophy was earned, ascending.
    std::vector<int> GetFinishedMonths(int year) const;
    /// Trophies earned over all years.
    int GetFinishedMonthsCount() const;

    /// Counts one ended daily challenge (and a won one): the bookkeeping of the daily-end analytics
    /// hook. Stored with the next Save.
    void CountDailyEnd(bool isWin);

    void Save() const;
    /// Empties both maps and saves.
    void Clear();
    /// The stored record, or a fresh one when none is stored or it fails its check.
    static DailyTaskData Load();
};

}  // namespace Tavrin
