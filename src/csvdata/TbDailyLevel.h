#pragma once
#include <array>
#include <string_view>

#include "csvdata/CsvTable.h"
#include "engine/DateTime.h"

namespace CsvData {

/// A row of the daily level table. Rows with a `Year` and `DayOfYear` pin a level to that date; rows
/// whose `ID` is 1 … 366 are the fallback for the day of the year.
struct TbDailyLevel : CsvRow {
    int ID = 0;
    int Year = 0;
    int DayOfYear = 0;
    int LevelId = 0;

    static constexpr std::string_view CsvTypeName = "TbDailyLevel";
    static constexpr std::string_view ResourceName = "Data/TbDailyLevel";
    static constexpr std::string_view CsvKey = "ID";
    static auto CsvFields() {
        return std::array{Field("ID", &TbDailyLevel::ID), Field("Year", &TbDailyLevel::Year),
                          Field("DayOfYear", &TbDailyLevel::DayOfYear),
                          Field("LevelId", &TbDailyLevel::LevelId)};
    }
};

class TbDailyLevelList : public CsvTable<TbDailyLevel> {
  public:
    /// The row for a calendar day: the first row (in table order) pinned to the date's year and day of
    /// the year, else the row whose `ID` is the day of the year; null when there is neither.
    static RowPtr GetDailyRow(const engine::DateTime& date);

    /// The level for a calendar day. The level table lives above this layer, so the caller hands in its
    /// lookup: `findLevel(levelId)` answers the level or an empty value (null pointer, empty optional).
    /// The answer is empty when the day has no row or the level table lacks the row's `LevelId`.
    template <class FindLevel>
    static auto GetDailyLevel(const engine::DateTime& date, FindLevel&& findLevel) -> decltype(findLevel(0)) {
        const RowPtr row = GetDailyRow(date);
        if (!row) return {};
        return findLevel(row->LevelId);
    }
};

}  // namespace CsvData
