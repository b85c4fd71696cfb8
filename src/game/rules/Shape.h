#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "game/rules/BoardBits.h"

namespace Tavrin {

/// A cell of a shape in its current orientation: row (growing downwards) and column.
struct ShapeCell {
    int row = 0;
    int column = 0;
    bool operator==(const ShapeCell&) const = default;
};

/// A shape's cells in its current orientation; the first one is the anchor.
struct ShapeFootprint {
    std::vector<ShapeCell> cells;
};

namespace rules {

/// One orientation of a shape, ready for the bit tests: its cells as offsets from the anchor (the first
/// cell), and for every board side the anchor cells where the whole shape stays on the board.
class Shape {
  public:
    Shape() = default;
    explicit Shape(const ShapeFootprint& footprint);

    /// Offsets from the anchor, in the shape's cell order (the anchor itself first, at 0, 0).
    const std::vector<ShapeCell>& Offsets() const { return offsets_; }
    int CellCount() const { return static_cast<int>(offsets_.size()); }
    /// The anchor cells of a board of `side` (1 … kMaxSide) where no cell falls off; none for a shape
    /// without cells.
    BoardBits AnchorRange(int side) const { return range_[static_cast<std::size_t>(side)]; }
    /// The board cells covered with the anchor on `anchor`; the caller knows the shape fits there.
    BoardBits CoveredBits(int side, int anchor) const;

  private:
    std::vector<ShapeCell> offsets_;
    std::array<BoardBits, kMaxSide + 1> range_{};
};

}  // namespace rules
}  // namespace Tavrin
