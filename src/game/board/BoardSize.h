#pragma once
#include <cstdint>

namespace Tavrin {

/// Edge length of a board, stored as this integer in level data. The two "Old_" codes come from older
/// level files and mean the same sizes as their new codes.
enum class BoardSize : int32_t {
    Old_X8 = 0,
    Old_X10 = 1,
    X8 = 8,
    /// Has a code but no layout yet.
    X9 = 9,
    X10 = 10,
};

/// Cells per side of the layouts that exist: 10 for X10 and Old_X10, 8 for everything else (X9 has no
/// layout of its own and reads as 8, the same rule the level records use for their row width).
constexpr int BoardSideCells(BoardSize size) {
    return size == BoardSize::X10 || size == BoardSize::Old_X10 ? 10 : 8;
}

/// Whether the integer is one of the codes above.
constexpr bool IsBoardSizeCode(int code) {
    return code == 0 || code == 1 || code == 8 || code == 9 || code == 10;
}

/// Whether a board of this size can be built (8 or 10 cells per side).
constexpr bool HasBoardLayout(BoardSize size) {
    return size != BoardSize::X9 && IsBoardSizeCode(int(size));
}

/// The enumeration name ("X8", "Old_X10", …), "" for other values.
constexpr const char* BoardSizeName(BoardSize size) {
    switch (size) {
        case BoardSize::Old_X8:
            return "Old_X8";
        case BoardSize::Old_X10:
            return "Old_X10";
        case BoardSize::X8:
            return "X8";
        case BoardSize::X9:
            return "X9";
        case BoardSize::X10:
            return "X10";
    }
    return "";
}

}  // namespace Tavrin
