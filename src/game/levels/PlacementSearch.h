#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "game/rules/Shape.h"

namespace Tavrin {

/// Which cells of a square board are occupied, row by row (index = row × size + column).
struct BoardGrid {
    int size = 8;
    std::vector<uint8_t> filled;

    explicit BoardGrid(int side = 8) : size(side), filled(static_cast<std::size_t>(side * side), 0) {}
    bool Filled(int row, int column) const {
        return filled[static_cast<std::size_t>(row * size + column)] != 0;
    }
    void Set(int row, int column, bool value) {
        filled[static_cast<std::size_t>(row * size + column)] = value ? 1 : 0;
    }
    /// The occupancy as the rules' bits (boards up to rules::kMaxSide).
    rules::BoardBits Bits() const;
};

/// The board cells (row × size + column) one placement covers, in the shape's cell order.
using Placement = std::vector<int>;

/// Where shapes fit, by the rule of the drop: the anchor goes on a cell, every other cell keeps its
/// offset from the anchor, and a cell off the board or filled fails. Answered by the rules core; a board
/// wider than it holds has no placements.
class PlacementSearch {
  public:
    /// Whether `shape` fits with its anchor on (row, column); when it does and `covered` is given, the
    /// covered cells are written there.
    static bool Fits(const BoardGrid& grid, const ShapeFootprint& shape, int row, int column,
                     Placement* covered = nullptr);
    /// For every empty cell in row-by-row order and every shape in the given order, each fit. The
    /// answer maps the index of each shape that fits somewhere to its placements; shapes that fit
    /// nowhere are absent. Only the orientation given is tried.
    static std::map<int, std::vector<Placement>> Find(const BoardGrid& grid,
                                                      const std::vector<ShapeFootprint>& shapes);
};

}  // namespace Tavrin
