/*
 * Keeps the board in two forms, a bit set of filled cells for fast tests and a state for each
 * cell, and plays drops on both. Changes to occupancy must reach both forms, which SetCellState
 * does for single cells and Drop does itself after breaking. A drop fills its cells, finds the
 * completed lines, recolours them, breaks them and then counts the line points. The static helpers
 * work on a bare bit set, so they can be asked about a position without a Board.
 */
#include "game/rules/Board.h"

#include <algorithm>

#include "game/board/ThemeType.h"

namespace Tavrin::rules {

namespace {
// Item blocks start above the colour blocks.
constexpr int kLastColourBlockId = 10;
}  // namespace

void DropOutcome::Clear() {
    placed.clear();
    lines.clear();
    lastPlaced.clear();
    reportedItems.clear();
    colourId = placementPoints = linePoints = 0;
}

// The clamp keeps the side within the cell array and the masks: 0 becomes 1 and 15 becomes 11.
Board::Board(int side) : side_(std::clamp(side, 1, kMaxSide)) {}

void Board::SetCell(int index, int blockId, int iceData) {
    CellState state;
    // A blockId of 0 or less gives an empty cell, and its obstacle code is dropped too. With code
    // 23, block 10 becomes a colour block under three layers of kind 2, and block 11 an item under
    // the same.
    if (blockId > 0) {
        state.blockId = blockId;
        state.filled = true;
        state.item = blockId > kLastColourBlockId;
        state.iceLevel = IceCodeLayers(iceData);
        if (state.iceLevel > 0) state.iceTheme = IceCodeTheme(iceData);
    }
    SetCellState(index, state);
}

void Board::SetCellState(int index, const CellState& state) {
    if (index < 0 || index >= CellCount()) return;
    cells_[static_cast<size_t>(index)] = state;
    if (state.filled)
        filled_ |= Bit(index);
    else
        filled_ &= ~Bit(index);
}

BoardBits Anchors(int side, BoardBits occupied, const Shape& shape) {
    // An anchor fits where every cell's offset lands on an empty cell; the range keeps the shape from
    // wrapping round an edge.
    const BoardBits empty = ~occupied & BoardMasks::Of(side).all;
    BoardBits anchors = shape.AnchorRange(side);
    // Each pass keeps the anchors whose cell at this offset is empty. On side 8 the offset (0, 1)
    // shifts by 1, so an empty cell 9 keeps anchor 8; an empty cell 8 would keep anchor 7 across
    // the edge, had the range not left out column 7.
    for (const ShapeCell& o : shape.Offsets()) anchors &= ShiftDown(empty, o.row * side + o.column);
    return anchors;
}

int FirstBlockedCell(int side, BoardBits occupied, const Shape& shape, int row, int column) {
    // A shape without cells counts as blocked at position 0, not as fitting.
    if (shape.Offsets().empty()) return 0;
    for (size_t i = 0; i < shape.Offsets().size(); ++i) {
        const int r = row + shape.Offsets()[i].row;
        const int c = column + shape.Offsets()[i].column;
        // The edge tests come before Bit, which must not be given a negative index.
        if (r < 0 || c < 0 || r >= side || c >= side || (occupied & Bit(r * side + c)))
            return static_cast<int>(i);
    }
    return -1;
}

void Board::CompletedLines(int side, BoardBits occupied, const std::vector<int>& covered,
                           std::vector<Line>& lines) {
    lines.clear();
    const BoardMasks& m = BoardMasks::Of(side);
    uint32_t seenRows = 0, seenColumns = 0;
    for (int cell : covered) {
        const int row = cell / side;
        if (seenRows & (1u << row)) continue;
        seenRows |= 1u << row;
        if ((occupied & m.rows[row]) == m.rows[row]) lines.push_back({true, row});
    }
    // A second pass puts all columns after all rows. On side 8, cell 19 stands for row 2 and
    // column 3; the seen bits let several covered cells in one line test it only once.
    for (int cell : covered) {
        const int column = cell % side;
        if (seenColumns & (1u << column)) continue;
        seenColumns |= 1u << column;
        if ((occupied & m.columns[column]) == m.columns[column]) lines.push_back({false, column});
    }
}

bool Board::Complete(int side, BoardBits occupied, Line line) {
    const BoardMasks& m = BoardMasks::Of(side);
    const BoardBits cells = line.isRow ? m.rows[line.index] : m.columns[line.index];
    return (occupied & cells) == cells;
}

void Board::CoveredInLines(int side, const std::vector<Line>& lines, const std::vector<int>& covered,
                           std::vector<int>& inLines) {
    inLines.clear();
    BoardBits coveredBits = 0;
    for (int cell : covered) coveredBits |= Bit(cell);
    BoardBits listed = 0;
    for (const Line& line : lines)
        for (int k = 0; k < side; ++k) {
            const int cell = line.Cell(side, k);
            // The listed bits keep a covered cell at a crossing from being added again by its
            // second line.
            if ((coveredBits & Bit(cell)) && !(listed & Bit(cell))) {
                listed |= Bit(cell);
                inLines.push_back(cell);
            }
        }
}

BoardBits Board::LineBits(int side, const std::vector<Line>& lines) {
    const BoardMasks& m = BoardMasks::Of(side);
    BoardBits bits = 0;
    for (const Line& line : lines) bits |= line.isRow ? m.rows[line.index] : m.columns[line.index];
    return bits;
}

// Nothing here tests the fit, so the anchor should be one that Fits accepts.
void Board::Drop(const Shape& shape, int anchor, int colourId, ScoreRule rule, DropOutcome& outcome) {
    std::vector<int> cells;
    cells.reserve(shape.Offsets().size());
    for (const ShapeCell& o : shape.Offsets()) cells.push_back(anchor + o.row * side_ + o.column);
    Drop(cells, colourId, rule, outcome);
}

void Board::Drop(const std::vector<int>& cells, int colourId, ScoreRule rule, DropOutcome& outcome) {
    outcome.Clear();
    outcome.colourId = colourId;
    for (int cell : cells) {
        // Cells off the board are skipped and earn no placement point.
        if (cell < 0 || cell >= CellCount()) continue;
        outcome.placed.push_back(cell);
        CellState placed;
        placed.blockId = colourId;
        placed.filled = true;
        SetCellState(cell, placed);
    }
    outcome.placementPoints = PlacementPoints(static_cast<int>(outcome.placed.size()));
    // This relies on filled_ already holding the new cells, so it must follow the loop above.
    CompletedLines(side_, filled_, outcome.placed, outcome.lines);
    if (outcome.lines.empty()) return;
    CoveredInLines(side_, outcome.lines, outcome.placed, outcome.lastPlaced);
    // The lines show the placed shape's colour; a block that keeps its place under an obstacle keeps it.
    for (const Line& line : outcome.lines)
        for (int k = 0; k < side_; ++k) {
            // Items keep their identifier, because BreakCell reports it when the block goes.
            CellState& state = cells_[static_cast<std::size_t>(line.Cell(side_, k))];
            if (state.filled && !state.item) state.blockId = colourId;
        }
    for (const Line& line : outcome.lines)
        for (int k = 0; k < side_; ++k) {
            const int cell = line.Cell(side_, k);
            CellState& state = cells_[static_cast<std::size_t>(cell)];
            // A crossing cell comes up twice: two obstacle layers both go, a single layer goes and
            // then the block, and an item is reported once because its identifier is −1 by the
            // second visit.
            const CellBreak broken = BreakCell(state);
            if (broken.reportedItem) outcome.reportedItems.push_back(broken.reportedItem);
            if (!state.filled) filled_ &= ~Bit(cell);
        }
    // Two lines pay 30 under Triangular and 20 under Linear.
    outcome.linePoints = LinePoints(outcome.LineCount(), rule);
}

}  // namespace Tavrin::rules
