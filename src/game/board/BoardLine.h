#pragma once
#include <algorithm>
#include <vector>

namespace Tavrin {

class Block;

/// A row in column order, a column in row order, or any list of board cells.
using BoardLine = std::vector<Block*>;

inline bool LineHas(const BoardLine& cells, const Block* b) {
    return std::find(cells.begin(), cells.end(), b) != cells.end();
}

}  // namespace Tavrin
