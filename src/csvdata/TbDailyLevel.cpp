/*
 * Resolves a date by scanning the rows for a pin, then falls back to a lookup by day number.
 */
#include "csvdata/TbDailyLevel.h"

namespace CsvData {

TbDailyLevelList::RowPtr TbDailyLevelList::GetDailyRow(const engine::DateTime& date) {
    const int year = date.Year();
    const int dayOfYear = date.DayOfYear();
    for (const auto& row : List()) {
        if (row->Year == year && row->DayOfYear == dayOfYear) return row;
    }
    return GetData(dayOfYear);
}

}  // namespace CsvData
