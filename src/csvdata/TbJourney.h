#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csvdata/CsvTable.h"

namespace CsvData {

/// A journey level's target as the table gives it, for the game's `GameTarget` to be built from:
/// `type` is the target type's number (0 none, 1 score, 2 clear, 3 collect), `score` the score to reach,
/// `items` the items to clear or collect (none when the table's text is empty).
struct TbJourneyTarget {
    struct Item {
        int itemId = 0;
        int needCount = 0;
        bool operator==(const Item&) const = default;
    };

    int type = 0;
    int score = 0;
    std::optional<std::vector<Item>> items;

    /// Reads an items text: pieces joined by "|", each an item identifier, "=" and a count. A piece that
    /// doesn't split into exactly two parts is skipped; so is (with a warning) one whose parts aren't
    /// integers. An empty text gives no list at all.
    static std::optional<std::vector<Item>> ParseItems(std::string_view text);
};

/// A level of a journey theme: its place on the theme's map, the level it plays, its reward and target.
struct TbJourney : CsvRow {
    int ID = 0;
    int ThemeType = 0;
    int OrderId = 0;
    int LevelId = 0;
    /// 0 none, 1 badge, 2 treasure box.
    int RewardType = 0;
    /// Badge identifier (theme × 10 + badge number) or the `TbBox` row.
    int RewardId = 0;
    int TargetType = 0;
    int TargetScore = 0;
    std::string TargetItems;

    /// A fresh target (nothing counted yet) at every call.
    TbJourneyTarget GetGameTarget() const;

    static constexpr std::string_view CsvTypeName = "TbJourney";
    static constexpr std::string_view ResourceName = "Data/TbJourney";
    static constexpr std::string_view CsvKey = "ID";
    static auto CsvFields() {
        return std::array{Field("ID", &TbJourney::ID),
                          Field("ThemeType", &TbJourney::ThemeType),
                          Field("OrderId", &TbJourney::OrderId),
                          Field("LevelId", &TbJourney::LevelId),
                          Field("RewardType", &TbJourney::RewardType),
                          Field("RewardId", &TbJourney::RewardId),
                          Field("TargetType", &TbJourney::TargetType),
                          Field("TargetScore", &TbJourney::TargetScore),
                          Field("TargetItems", &TbJourney::TargetItems)};
    }
};

class TbJourneyList : public CsvTable<TbJourney> {};

}  // namespace CsvData
