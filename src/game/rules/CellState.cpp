#include "game/rules/CellState.h"

#include "game/board/ThemeType.h"

namespace Tavrin::rules {

namespace {
// Identifiers above this are reported when their block goes: the item blocks (and a stray id 10).
constexpr int kLastUnreportedBlockId = 9;
}  // namespace

CellBreak BreakCell(CellState& cell) {
    CellBreak result{false, 0, cell.blockId, cell.iceTheme, cell.iceLevel};
    if (cell.iceLevel > 0) {
        cell.iceLevel -= 1;
        result.layerLost = true;
        if (cell.iceLevel == 0) result.reportedItem = ThemeTargetItemId(cell.iceTheme);
        return result;
    }
    if (cell.blockId > kLastUnreportedBlockId) result.reportedItem = cell.blockId;
    cell.blockId = -1;
    cell.iceLevel = 0;
    cell.filled = false;
    cell.item = false;
    return result;
}

}  // namespace Tavrin::rules
