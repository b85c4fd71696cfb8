/*
 * Turns a footprint into offsets from its first cell and works out, for each board side, which
 * anchors keep the whole shape on the board.
 */
#include "game/rules/Shape.h"

#include <algorithm>

namespace Tavrin::rules {

Shape::Shape(const ShapeFootprint& footprint) {
    if (footprint.cells.empty()) return;
    const ShapeCell anchor = footprint.cells.front();
    int up = 0, down = 0, left = 0, right = 0;
    for (const ShapeCell& cell : footprint.cells) {
        const ShapeCell offset{cell.row - anchor.row, cell.column - anchor.column};
        offsets_.push_back(offset);
        up = std::max(up, -offset.row);
        down = std::max(down, offset.row);
        left = std::max(left, -offset.column);
        right = std::max(right, offset.column);
    }
    for (int side = 1; side <= kMaxSide; ++side) {
        const BoardMasks& m = BoardMasks::Of(side);
        BoardBits rows = 0, columns = 0;
        // A flat pair with offsets (0, 0) and (0, 1) has right = 1, so side 8 allows columns 0 to
        // 6. A shape too tall or wide for the side runs no pass and gets an empty range.
        for (int r = up; r < side - down; ++r) rows |= m.rows[r];
        for (int c = left; c < side - right; ++c) columns |= m.columns[c];
        range_[static_cast<size_t>(side)] = rows & columns;
    }
}

// The anchor must be one where the shape fits, as the edges are not tested here.
BoardBits Shape::CoveredBits(int side, int anchor) const {
    BoardBits covered = 0;
    for (const ShapeCell& o : offsets_) covered |= Bit(anchor + o.row * side + o.column);
    return covered;
}

}  // namespace Tavrin::rules
