#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "game/rules/BoardBits.h"
#include "game/rules/CellState.h"
#include "game/rules/Scoring.h"
#include "game/rules/Shape.h"

namespace Tavrin::rules {

/// A completed row or column.
struct Line {
    bool isRow = true;
    int index = 0;
    bool operator==(const Line&) const = default;

    /// Board cell `k` of the line: a row in column order, a column in row order.
    int Cell(int side, int k) const { return isRow ? index * side + k : k * side + index; }
};

/// Every anchor cell where `shape` fits on a board of `side` whose `occupied` cells are taken.
BoardBits Anchors(int side, BoardBits occupied, const Shape& shape);
/// The fit test of one spot, anchor on (row, column): the position in the shape's cell order of the
/// first cell that falls off the board or on an occupied cell, or −1 when the shape fits there.
int FirstBlockedCell(int side, BoardBits occupied, const Shape& shape, int row, int column);

/// Everything one drop does, in the order the play screen shows it.
struct DropOutcome {
    /// The cells the shape filled, in the shape's cell order.
    std::vector<int> placed;
    /// The completed rows, then the completed columns, each in order of first appearance among the
    /// placed cells.
    std::vector<Line> lines;
    /// The placed cells that lie in completed lines, each once, line by line.
    std::vector<int> lastPlaced;
    /// What the broken cells reported to a level target (items and obstacles' last layers), line by
    /// line and cell by cell.
    std::vector<int> reportedItems;
    /// The colour identifier the completed lines took.
    int colourId = 0;
    int placementPoints = 0;
    int linePoints = 0;

    int LineCount() const { return static_cast<int>(lines.size()); }
    void Clear();
};

/// The board on plain data: occupancy as bits, and what each cell holds. The fit test, the placements
/// of a shape, the lines a drop completes and what breaking them does all live here, for the play
/// screen, the dead-board check and the balance simulator alike.
class Board {
  public:
    explicit Board(int side = 8);

    int Side() const { return side_; }
    int CellCount() const { return side_ * side_; }
    BoardBits Filled() const { return filled_; }
    const CellState& Cell(int index) const { return cells_[static_cast<std::size_t>(index)]; }

    /// A cell as a level layout or a saved board writes it: a block and an obstacle code (kind × 10 +
    /// layers). Item blocks are the identifiers above 10.
    void SetCell(int index, int blockId, int iceData = 0);
    /// A cell copied as it stands (a snapshot of the play screen's board).
    void SetCellState(int index, const CellState& state);

    /// Whether `shape` fits with its anchor on cell `anchor`.
    bool Fits(const Shape& shape, int anchor) const { return (Anchors(shape) & Bit(anchor)) != 0; }
    /// Every anchor cell where `shape` fits.
    BoardBits Anchors(const Shape& shape) const { return rules::Anchors(side_, filled_, shape); }

    /// The completed lines through the `covered` cells when `occupied` are filled: distinct rows, then
    /// distinct columns, in order of first appearance among the covered cells.
    static void CompletedLines(int side, BoardBits occupied, const std::vector<int>& covered,
                               std::vector<Line>& lines);
    /// The cells of `lines` (a crossing once).
    static BoardBits LineBits(int side, const std::vector<Line>& lines);
    /// Whether the whole line is among `occupied`.
    static bool Complete(int side, BoardBits occupied, Line line);
    /// The `covered` cells that lie in `lines`, each once, line by line in line order.
    static void CoveredInLines(int side, const std::vector<Line>& lines, const std::vector<int>& covered,
                               std::vector<int>& inLines);

    /// Drops `shape` with its anchor on `anchor` (where it fits) in colour `colourId`: the cells fill,
    /// completed lines take the colour on their plain blocks and break (obstacles lose a layer), and the
    /// points are counted by `rule`.
    void Drop(const Shape& shape, int anchor, int colourId, ScoreRule rule, DropOutcome& outcome);
    /// The same for the cells a drop covers, in the shape's cell order.
    void Drop(const std::vector<int>& cells, int colourId, ScoreRule rule, DropOutcome& outcome);

  private:
    int side_;
    BoardBits filled_ = 0;
    std::array<CellState, kMaxSide * kMaxSide> cells_{};
};

}  // namespace Tavrin::rules
