#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/board/BoardSize.h"

namespace Tavrin {

/// One authored level as the level table stores it: a JSON object whose keys are the member names.
/// The arrays hold one entry per cell, row by row from row 0 (BoardSize × BoardSize entries).
struct LevelData {
    int LevelID = 0;
    /// A `BoardSize` code: 8 or 10, or the older 0 and 1 for the same sizes.
    int BoardSize = 8;
    /// Carried, not used by play.
    std::optional<std::vector<int>> Pops;
    /// 0 = empty, otherwise the block the cell starts with (colour block 1 … 10, item block 11 and up).
    std::vector<int> Blocks;
    /// 0 = none, otherwise an obstacle code (kind × 10 + layers).
    std::optional<std::vector<int>> Ices;
    /// The shapes dealt first, in order.
    std::optional<std::vector<int>> Shapes;

    Tavrin::BoardSize Size() const { return static_cast<Tavrin::BoardSize>(BoardSize); }
    /// Cells per row of the arrays: 10 for X10 and Old_X10, 8 otherwise.
    int RowWidth() const { return BoardSideCells(Size()); }

    /// The record of a JSON object with an integer "LevelID" and an integer array "Blocks" (the other
    /// members optional, integer arrays when present); nothing for any other JSON value.
    static std::optional<LevelData> FromJson(const nlohmann::json& json);
    /// FromJson of the parsed text; nothing when the text is not JSON.
    static std::optional<LevelData> Parse(std::string_view text);

    /// Compact JSON, members in declaration order; absent arrays are left out.
    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;

    bool operator==(const LevelData&) const = default;
};

}  // namespace Tavrin
