#include "game/levels/PlacementSearch.h"

namespace Tavrin {

bool PlacementSearch::Fits(const BoardGrid& grid, const ShapeFootprint& shape, int row, int column,
                           Placement* covered) {
    if (shape.cells.empty()) return false;
    const ShapeCell anchor = shape.cells.front();
    if (covered) covered->clear();
    for (const ShapeCell& cell : shape.cells) {
        const int r = row + (cell.row - anchor.row);
        const int c = column + (cell.column - anchor.column);
        if (r < 0 || c < 0 || r >= grid.size || c >= grid.size || grid.Filled(r, c)) return false;
        if (covered) covered->push_back(r * grid.size + c);
    }
    return true;
}

std::map<int, std::vector<Placement>> PlacementSearch::Find(const BoardGrid& grid,
                                                            const std::vector<ShapeFootprint>& shapes) {
    std::map<int, std::vector<Placement>> result;
    Placement covered;
    for (int row = 0; row < grid.size; ++row) {
        for (int column = 0; column < grid.size; ++column) {
            if (grid.Filled(row, column)) continue;
            for (std::size_t s = 0; s < shapes.size(); ++s) {
                if (Fits(grid, shapes[s], row, column, &covered))
                    result[static_cast<int>(s)].push_back(covered);
            }
        }
    }
    return result;
}

}  // namespace Tavrin
