#pragma once

namespace Tavrin::rules {

/// What one cell of the board holds, as far as the rules care.
struct CellState {
    /// Colour block 1 … 10, item block from 11 on; −1 once cleared, 0 when never filled.
    int blockId = 0;
    /// Obstacle kind, meaningful while iceLevel > 0.
    int iceTheme = 0;
    int iceLevel = 0;
    bool filled = false;
    bool item = false;
};

/// What one completed line passing over a cell did to it.
struct CellBreak {
    /// An obstacle layer went instead of the block; the cell stays filled.
    bool layerLost = false;
    /// The item reported to a level target (an obstacle's kind + 1 when its last layer went, or the
    /// block identifier of an emptied block above 9), 0 for none.
    int reportedItem = 0;
    /// The cell as it was before the break (for the effect to show).
    int blockIdBefore = 0;
    int iceThemeBefore = 0;
    int iceLevelBefore = 0;
};

/// One line breaks over `cell`: an obstacle loses a layer, else the block goes. A cell at the crossing
/// of two completed lines is broken twice.
CellBreak BreakCell(CellState& cell);

}  // namespace Tavrin::rules
