/*
 * Reloads the four tables, turns log lines from loading and absent header columns into problem
 * texts, then checks the loaded rows for meaning. One vector is handed through the steps and each
 * appends to it, so a single run lists many problems instead of stopping at the first. Loading has
 * to come first, because the checks read rows through the table lists and the journey check also
 * looks up boxes.
 */
#include "csvdata/TableValidation.h"

#include <map>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "csvdata/TbBox.h"
#include "csvdata/TbDailyLevel.h"
#include "csvdata/TbFeedbackOption.h"
#include "csvdata/TbJourney.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace CsvData {

namespace {

constexpr int kThemeCount = 3;
constexpr int kObstacleItems = 6;    // target items 1 … 6 stand for the obstacle kinds
constexpr int kFirstItemBlock = 10;  // and 10 and above for item blocks
// Fallback rows have to reach day 366, which exists only in leap years.
constexpr int kDaysInLongestYear = 366;

// Keeps what loading says while the validation runs.
class Collect : public engine::LogSink {
  public:
    void Write(engine::LogLevel level, std::string_view text) override {
        // Anything logged at a level other than Info counts as a problem. The text is copied,
        // since a string_view doesn't own its characters.
        if (level != engine::LogLevel::Info) lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

// Loads one table, turning its log lines and the row type's columns missing from the header into problems.
template <class Table, class Row>
void LoadTable(std::vector<std::string>& problems) {
    // The sink is attached just around LoadData, so that messages logged before or after are not
    // blamed on this table.
    auto sink = std::make_shared<Collect>();
    engine::Log::AddSink(sink);
    Table::LoadData();
    engine::Log::RemoveSink(sink);
    for (const auto& line : sink->lines) problems.push_back(fmt::format("{}: {}", Row::CsvTypeName, line));

    // Parses the resource a second time to look at its header. Without text or rows there is no
    // header to compare, and no columns are reported.
    const auto text = engine::Resources::LoadText(Row::ResourceName);
    if (!text) return;
    CSV csv;
    csv.loadData(*text);
    if (csv.Rows().empty()) return;
    for (const auto& field : Row::CsvFields()) {
        if (!csv.HasColumn(0, field.name)) {
            problems.push_back(fmt::format("{}: no column {}", Row::CsvTypeName, field.name));
        }
    }
}

void CheckBoxes(std::vector<std::string>& problems) {
    for (const auto& box : TbBoxList::List()) {
        // Negative counts are tested on their own because a sum could hide them: -1 and 3 add up
        // to 2.
        if (box->RotateCnt < 0 || box->SingleCnt < 0 || box->RotateCnt + box->SingleCnt == 0) {
            problems.push_back(fmt::format("TbBox {}: holds no props (RotateCnt {}, SingleCnt {})", box->ID,
                                           box->RotateCnt, box->SingleCnt));
        }
    }
}

void CheckDailyLevels(std::vector<std::string>& problems) {
    for (int day = 1; day <= kDaysInLongestYear; ++day) {
        if (!TbDailyLevelList::GetData(day))
            problems.push_back(fmt::format("TbDailyLevel: no row for day {}", day));
    }
    std::set<std::pair<int, int>> pinned;
    for (const auto& row : TbDailyLevelList::List()) {
        if (row->LevelId <= 0) problems.push_back(fmt::format("TbDailyLevel {}: no LevelId", row->ID));
        // Both zero marks a row that isn't pinned. A single zero goes on and is reported: year 0
        // is given 0 days, and day 0 lies below 1.
        if (row->Year == 0 && row->DayOfYear == 0) continue;
        // A year outside 1 … 9999 gets 0 days, so no DayOfYear can pass. Otherwise day 366 passes
        // for 2024 but not for 2023.
        const int days =
            row->Year >= 1 && row->Year <= 9999 ? (engine::DateTime::IsLeapYear(row->Year) ? 366 : 365) : 0;
        if (row->DayOfYear < 1 || row->DayOfYear > days) {
            problems.push_back(fmt::format("TbDailyLevel {}: day {} of year {} is no date", row->ID,
                                           row->DayOfYear, row->Year));
        }
        // GetDailyRow stops at the first match in table order, so a later row with the same pair
        // is never chosen by its date.
        if (!pinned.insert({row->Year, row->DayOfYear}).second) {
            problems.push_back(
                fmt::format("TbDailyLevel {}: day {} of year {} is pinned twice (the first row wins)",
                            row->ID, row->DayOfYear, row->Year));
        }
        // The fallback lookup goes by `ID` alone and doesn't ask whether the row is pinned. A
        // pinned row with ID 60 would also serve day 60 of years that have no pin for it.
        if (row->ID >= 1 && row->ID <= kDaysInLongestYear) {
            problems.push_back(fmt::format(
                "TbDailyLevel {}: a pinned row also serves as the fallback of day {}", row->ID, row->ID));
        }
    }
}

// Checks one row's target by its type: 1 needs a score and no items, 2 needs obstacle items, 3
// needs item blocks.
void CheckTarget(const TbJourney& row, std::vector<std::string>& problems) {
    const auto target = row.GetGameTarget();
    switch (target.type) {
        case 1:
            if (target.score <= 0)
                problems.push_back(fmt::format("TbJourney {}: score target without a score", row.ID));
            if (!row.TargetItems.empty()) {
                problems.push_back(
                    fmt::format("TbJourney {}: score target with items {}", row.ID, row.TargetItems));
            }
            return;
        case 2:
        case 3: {
            const bool clear = target.type == 2;
            // One more than the number of bars is how many items the text should yield: "1=5|2=3"
            // has one bar and so two pieces. Fewer parsed items than pieces means some were lost.
            // Empty text counts as one piece and is reported as well.
            size_t pieces = 1;
            for (char ch : row.TargetItems) pieces += ch == '|';
            if (!target.items || target.items->empty() || target.items->size() != pieces) {
                problems.push_back(fmt::format("TbJourney {}: items \"{}\" don't read as id=count pieces",
                                               row.ID, row.TargetItems));
                return;
            }
            std::set<int> seen;
            for (const auto& item : *target.items) {
                const bool fits = clear ? item.itemId >= 1 && item.itemId <= kObstacleItems
                                        : item.itemId >= kFirstItemBlock;
                if (!fits) {
                    problems.push_back(
                        fmt::format("TbJourney {}: item {} is not {}", row.ID, item.itemId,
                                    clear ? "an obstacle (1 … 6)" : "an item block (10 and above)"));
                }
                if (item.needCount <= 0) {
                    problems.push_back(
                        fmt::format("TbJourney {}: item {} needs {}", row.ID, item.itemId, item.needCount));
                }
                if (!seen.insert(item.itemId).second) {
                    problems.push_back(fmt::format("TbJourney {}: item {} named twice", row.ID, item.itemId));
                }
            }
            return;
        }
        default:
            problems.push_back(
                fmt::format("TbJourney {}: target type {} is not 1, 2 or 3", row.ID, target.type));
    }
}

void CheckJourney(std::vector<std::string>& problems) {
    // Each list keeps table order, which the OrderId and last-level checks below depend on.
    std::map<int, std::vector<std::shared_ptr<const TbJourney>>> themes;
    std::set<int> levels;
    for (const auto& row : TbJourneyList::List()) {
        if (row->ThemeType < 1 || row->ThemeType > kThemeCount) {
            problems.push_back(
                fmt::format("TbJourney {}: theme {} is not 1 … {}", row->ID, row->ThemeType, kThemeCount));
            // A row with an unknown theme belongs to no list, so it skips the remaining checks and
            // doesn't shift the order count of a valid theme.
            continue;
        }
        themes[row->ThemeType].push_back(row);
        if (row->LevelId <= 0) problems.push_back(fmt::format("TbJourney {}: no LevelId", row->ID));
        CheckTarget(*row, problems);
    }
    for (int theme = 1; theme <= kThemeCount; ++theme) {
        // operator[] adds an empty list for a theme that had no rows, which the next test reports.
        const auto& rows = themes[theme];
        if (rows.empty()) {
            problems.push_back(fmt::format("TbJourney: theme {} has no levels", theme));
            continue;
        }
        std::set<int> badges;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = *rows[i];
            // Orders must run 1, 2, 3 … without gaps. With 1, 2, 4, 5 both the third and the
            // fourth row are reported, since each is compared with its position.
            if (row.OrderId != int(i) + 1) {
                problems.push_back(fmt::format("TbJourney {}: theme {} level {} has OrderId {}", row.ID,
                                               theme, i + 1, row.OrderId));
            }
            switch (row.RewardType) {
                case 0:
                    if (row.RewardId != 0) {
                        problems.push_back(
                            fmt::format("TbJourney {}: RewardId {} without a reward", row.ID, row.RewardId));
                    }
                    break;
                case 1:
                    // A badge number is the theme times ten plus 1 … 9: theme 2 accepts 21 … 29
                    // and refuses 20 and 31. Badges of different themes therefore can't collide,
                    // and a set per theme is enough to find repeats.
                    if (row.RewardId / 10 != theme || row.RewardId % 10 < 1) {
                        problems.push_back(fmt::format("TbJourney {}: badge {} is not a badge of theme {}",
                                                       row.ID, row.RewardId, theme));
                    } else if (!badges.insert(row.RewardId).second) {
                        problems.push_back(
                            fmt::format("TbJourney {}: badge {} given twice", row.ID, row.RewardId));
                    }
                    break;
                case 2:
                    // Needs TbBox to be loaded already, which the order in ValidateTables ensures.
                    if (!TbBoxList::GetData(row.RewardId)) {
                        problems.push_back(
                            fmt::format("TbJourney {}: box {} is not in TbBox", row.ID, row.RewardId));
                    }
                    break;
                default:
                    problems.push_back(
                        fmt::format("TbJourney {}: reward type {} is not 0, 1 or 2", row.ID, row.RewardType));
            }
        }
        // Looks at the last row in table order, not the one with the highest OrderId. The empty
        // case has been skipped above, so back() is valid.
        if (rows.back()->RewardType == 0) {
            problems.push_back(fmt::format("TbJourney {}: the last level of theme {} has no reward",
                                           rows.back()->ID, theme));
        }
    }
}

void CheckFeedbackOptions(std::vector<std::string>& problems) {
    for (const auto& option : TbFeedbackOptionList::List()) {
        if (option->Text.empty()) problems.push_back(fmt::format("TbFeedbackOption {}: no text", option->Id));
    }
    // The loop above sees only rows that exist, so a missing option 5 has to be looked up by key.
    if (!TbFeedbackOptionList::GetData(5)) problems.push_back("TbFeedbackOption: no option 5 (\"Other\")");
}

}  // namespace

// Problems come out grouped: loading results of the four tables first, then box, daily, journey
// and feedback findings.
std::vector<std::string> ValidateTables() {
    std::vector<std::string> problems;
    LoadTable<TbBoxList, TbBox>(problems);
    LoadTable<TbDailyLevelList, TbDailyLevel>(problems);
    LoadTable<TbFeedbackOptionList, TbFeedbackOption>(problems);
    LoadTable<TbJourneyList, TbJourney>(problems);
    CheckBoxes(problems);
    CheckDailyLevels(problems);
    CheckJourney(problems);
    CheckFeedbackOptions(problems);
    return problems;
}

}  // namespace CsvData
