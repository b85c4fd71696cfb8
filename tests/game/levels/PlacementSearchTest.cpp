/*
 * Checks where shapes can be placed on a square grid, first with plain grids drawn as text, then
 * through the level system on a board of fake cells. The plain tests describe a placement by cell
 * numbers, while the level system answers with pointers to the board's own cells. Those pointers
 * also carry the last-move hint, so the closing tests follow the hint from show to stop and
 * through a change of board.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/GameCoreFixture.h"
#include "game/levels/PlacementSearch.h"

namespace game_test {
namespace {

using Tavrin::BoardGrid;
using Tavrin::IBoardCell;
using Tavrin::Placement;
using Tavrin::PlacementSearch;
using Tavrin::ShapeFootprint;
using ::testing::ElementsAre;

// The number of rows sets the side, so each row needs at least that many characters. '#' is filled
// and any other character is free.
BoardGrid Grid(const std::vector<std::string>& rows) {
    BoardGrid grid(static_cast<int>(rows.size()));
    for (int r = 0; r < grid.size; ++r)
        for (int c = 0; c < grid.size; ++c)
            grid.Set(r, c, rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#');
    return grid;
}

// The first cell listed is the anchor, which lands on the row and column passed to Fits. Covered
// cells come back in the order listed here.
const ShapeFootprint kBar3{{{0, 0}, {0, 1}, {0, 2}}};
// An L whose anchor is its lower-right cell: the other cells lie up and to the left of it.
const ShapeFootprint kHookedL{{{1, 1}, {0, 0}, {1, 0}}};

TEST(PlacementSearchFit, OtherCellsKeepTheirOffsetFromTheAnchor) {
    const BoardGrid grid = Grid({"....", "....", "..#.", "...."});
    struct Case {
        const char* label;
        const ShapeFootprint* shape;
        int row, column;
        bool fits;
        Placement covered;
    };
    // Cells are numbered row * 4 + column, so the L at (1, 1) covers 5, 0 and 4. The bar at (0, 2)
    // would run on to number 4, a free cell of the next row, so bounds must be checked per column
    // and not on the number.
    const std::vector<Case> cases = {
        {"bar inside", &kBar3, 0, 1, true, {1, 2, 3}},
        {"bar off the right edge", &kBar3, 0, 2, false, {}},
        {"bar over a filled cell", &kBar3, 2, 0, false, {}},
        {"L with anchor at its corner", &kHookedL, 1, 1, true, {5, 0, 4}},
        {"L reaching off the top", &kHookedL, 0, 1, false, {}},
        {"L reaching off the left", &kHookedL, 3, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Placement covered;
        EXPECT_EQ(PlacementSearch::Fits(grid, *c.shape, c.row, c.column, &covered), c.fits);
        if (c.fits) {
            EXPECT_EQ(covered, c.covered);
        }
    }
    EXPECT_FALSE(PlacementSearch::Fits(grid, ShapeFootprint{}, 0, 0));
}

TEST(PlacementSearchFind, PlacementsComeRowByRowAndShapesThatFitNowhereAreAbsent) {
    const BoardGrid grid = Grid({"#..", "###", "#.."});
    const ShapeFootprint single{{{0, 0}}};
    const ShapeFootprint square{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};
    // Results are keyed by position in this list. The full middle row rules out the square and the
    // filled left column rules out the bar.
    const auto found = PlacementSearch::Find(grid, {square, single, kBar3});
    EXPECT_EQ(found.count(0), 0u);
    EXPECT_EQ(found.count(2), 0u);
    ASSERT_EQ(found.count(1), 1u);
    EXPECT_THAT(found.at(1), ElementsAre(Placement{1}, Placement{2}, Placement{7}, Placement{8}));
}

class LevelSystemBoardTest : public GameCoreTest {};

TEST_F(LevelSystemBoardTest, TheSearchRunsOverTheBoardsOwnCells) {
    FakeBoard board({"##.#", "#..#", "####", "#..."});
    Levels().SetNowLevelAllBlocks(board.List());
    const ShapeFootprint domino{{{0, 0}, {0, 1}}};
    const auto found = Levels().GetCanPlaceShapes({domino});
    ASSERT_EQ(found.count(0), 1u);
    const auto& placements = found.at(0);
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_THAT(placements[0], ElementsAre(&board.At(1, 1, 4), &board.At(1, 2, 4)));
    EXPECT_THAT(placements[2], ElementsAre(&board.At(3, 2, 4), &board.At(3, 3, 4)));
    EXPECT_EQ(Levels().BoardSide(), 4);
}

TEST_F(LevelSystemBoardTest, TheLastMoveHintPulsesPausesContinuesAndStops) {
    FakeBoard board({"..", ".."});
    Levels().SetNowLevelAllBlocks(board.List());
    FakeCell& a = board.At(0, 0, 2);
    FakeCell& b = board.At(0, 1, 2);

    EXPECT_FALSE(Levels().CheckGuideLastOne());
    Levels().HandleShowGuideLastOne({&a, &b});
    EXPECT_TRUE(a.guideOn && a.guideAnimated && b.guideOn);
    Levels().HandlePauseGuideLastOne();
    EXPECT_FALSE(a.guideOn || b.guideOn);
    EXPECT_TRUE(Levels().CheckGuideLastOne());
    Levels().HandleContinueGuideLastOne();
    EXPECT_TRUE(a.guideOn && b.guideOn && b.guideAnimated);
    Levels().HandleStopGuideLastOne();
    EXPECT_FALSE(a.guideOn || b.guideOn);
    EXPECT_FALSE(Levels().CheckGuideLastOne());
    Levels().HandleContinueGuideLastOne();
    EXPECT_FALSE(a.guideOn);
}

TEST_F(LevelSystemBoardTest, ANewCellListForgetsAHintOnTheOldCells) {
    auto old = std::make_unique<FakeBoard>(std::vector<std::string>{".."});
    Levels().SetNowLevelAllBlocks(old->List());
    // The hint holds a pointer to an old cell, so setting the new list has to drop it before the
    // old board is destroyed.
    Levels().HandleShowGuideLastOne({old->cells[0].get()});
    FakeBoard fresh({"..", ".."});
    Levels().SetNowLevelAllBlocks(fresh.List());
    old.reset();
    EXPECT_FALSE(Levels().CheckGuideLastOne());
    Levels().HandleStopGuideLastOne();  // must not touch the cells that are gone
}

}  // namespace
}  // namespace game_test
