/*
 * Answers where shapes fit by turning the grid into an occupancy mask and asking the rules core
 * for a mask of valid anchors. Fits tests one anchor in that mask, while Find walks all of its
 * bits and lists the covered cells.
 */
#include "game/levels/PlacementSearch.h"

#include "game/rules/Board.h"

namespace Tavrin {

namespace {

// Both searches ask this first, as larger sides exceed what the core holds.
bool Supported(const BoardGrid& grid) {
    return grid.size >= 1 && grid.size <= rules::kMaxSide;
}

// Needs an anchor that already fits. With side 8, anchor 18 and offset (1, 1) give cell 27.
Placement Covered(const rules::Shape& shape, int side, int anchor) {
    Placement covered;
    covered.reserve(shape.Offsets().size());
    for (const ShapeCell& o : shape.Offsets()) covered.push_back(anchor + o.row * side + o.column);
    return covered;
}

}  // namespace

rules::BoardBits BoardGrid::Bits() const {
    rules::BoardBits bits = 0;
    for (std::size_t i = 0; i < filled.size() && i < 128; ++i)
        if (filled[i]) bits |= rules::Bit(static_cast<int>(i));
    return bits;
}

bool PlacementSearch::Fits(const BoardGrid& grid, const ShapeFootprint& shape, int row, int column,
                           Placement* covered) {
    // The bounds test must come before Bit(anchor), since column 8 on side 8 would alias the next
    // row.
    if (!Supported(grid) || row < 0 || column < 0 || row >= grid.size || column >= grid.size) return false;
    const rules::Shape rulesShape(shape);
    const int anchor = row * grid.size + column;
    if (!(rules::Anchors(grid.size, grid.Bits(), rulesShape) & rules::Bit(anchor))) return false;
    if (covered) *covered = Covered(rulesShape, grid.size, anchor);
    return true;
}

std::map<int, std::vector<Placement>> PlacementSearch::Find(const BoardGrid& grid,
                                                            const std::vector<ShapeFootprint>& shapes) {
    std::map<int, std::vector<Placement>> result;
    if (!Supported(grid)) return result;
    const rules::BoardBits occupied = grid.Bits();
    for (std::size_t s = 0; s < shapes.size(); ++s) {
        const rules::Shape shape(shapes[s]);
        const rules::BoardBits anchors = rules::Anchors(grid.size, occupied, shape);
        // Skipping here keeps operator[] from creating an empty list for a shape without a fit.
        if (!anchors) continue;
        auto& list = result[static_cast<int>(s)];
        rules::ForEachBit(anchors, [&](int anchor) { list.push_back(Covered(shape, grid.size, anchor)); });
    }
    return result;
}

}  // namespace Tavrin
