/*
 * Builds the masks for all board sides once, on first use, and hands out shared references to
 * them.
 */
#include "game/rules/BoardBits.h"

#include <algorithm>
#include <array>

namespace Tavrin::rules {

namespace {

BoardMasks Make(int side) {
    BoardMasks m;
    m.side = side;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            // On side 8, row 2 and column 3 give bit 19.
            const BoardBits bit = Bit(r * side + c);
            m.all |= bit;
            m.rows[r] |= bit;
            m.columns[c] |= bit;
        }
    return m;
}

}  // namespace

const BoardMasks& BoardMasks::Of(int side) {
    // Entry 0 stays empty and is not handed out, since the clamp turns side 0 into 1.
    static const std::array<BoardMasks, kMaxSide + 1> masks = [] {
        std::array<BoardMasks, kMaxSide + 1> all{};
        for (int s = 1; s <= kMaxSide; ++s) all[size_t(s)] = Make(s);
        return all;
    }();
    return masks[size_t(std::clamp(side, 1, kMaxSide))];
}

}  // namespace Tavrin::rules
