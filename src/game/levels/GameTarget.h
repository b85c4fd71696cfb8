#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

enum class TargetType : int32_t { None = 0, Score = 1, Clear = 2, Collect = 3 };

/// One counted item of a target. Item identifiers 1 … 9 stand for an obstacle kind (kind + 1: Ice = 1 …
/// Leaf = 6), 10 and up for the item block with that identifier.
struct TargetItem {
    int itemId = 0;
    int needCount = 0;
    int nowCount = 0;

    bool Done() const { return nowCount >= needCount; }

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"itemId", &TargetItem::itemId}, Field{"needCount", &TargetItem::needCount},
                          Field{"nowCount", &TargetItem::nowCount}};
    }
    bool operator==(const TargetItem&) const = default;
};

/// The target of a journey level: reach a score, or clear / collect given numbers of given items.
class GameTarget {
  public:
    TargetType type = TargetType::None;
    int score = 0;
    std::optional<std::vector<TargetItem>> items;

    GameTarget() = default;
    explicit GameTarget(int targetScore) : type(TargetType::Score), score(targetScore) {}
    /// `itemsText` is "id=count" pieces joined by "|" (5=10|12=3). A piece that does not split into
    /// exactly two integers is skipped; an empty text leaves `items` none.
    GameTarget(TargetType targetType, int targetScore, std::string_view itemsText);

    /// Every item back to nothing counted (restart of the level).
    void Restart();
    /// Counts one cleared or collected item. False when the target has no such item or it is already
    /// complete; `allFinish` becomes true exactly when this count completed the last open item.
    bool OnClearItem(int itemId, bool& allFinish);

    static constexpr auto Fields() {
        using Orvane::Toolkits::Field;
        return std::tuple{Field{"type", &GameTarget::type}, Field{"score", &GameTarget::score},
                          Field{"items", &GameTarget::items}};
    }
    bool operator==(const GameTarget&) const = default;
};

}  // namespace Tavrin
