#pragma once
#include <vector>

namespace Tavrin {

class Block;

/// A row in column order, a column in row order, or any list of board cells.
using BoardLine = std::vector<Block*>;

}  // namespace Tavrin
