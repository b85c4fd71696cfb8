/*
 * Tests the block board's rules: where a shape fits, what a drop places and clears, how obstacles
 * lose layers and what lines pay. Boards are drawn as text rows and numbered row by row from the
 * top left, so cell r, c is r × side + c. Fit tests compare sets of anchor bits, while drop tests
 * pass a DropOutcome to Drop and then check both the outcome and the board left behind.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/rules/Board.h"

namespace game_test {
namespace {

using namespace Tavrin;
using namespace Tavrin::rules;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// '#' a colour block (id 3), '.' empty.
Board Make(const std::vector<std::string>& rows) {
    // The number of rows sets the side, so each row must have that many characters.
    Board board(static_cast<int>(rows.size()));
    for (int r = 0; r < board.Side(); ++r)
        for (int c = 0; c < board.Side(); ++c)
            if (rows[size_t(r)][size_t(c)] == '#') board.SetCell(r * board.Side() + c, 3);
    return board;
}

// Turns a set of anchor bits into indices. The tests compare the list in ascending order, so the
// lowest bit has to be visited first.
std::vector<int> AnchorList(BoardBits bits) {
    std::vector<int> list;
    ForEachBit(bits, [&](int i) { list.push_back(i); });
    return list;
}

// The first cell of a footprint is its anchor and the others are placed relative to it. The order
// of the cells also matters later, as placed and blocked cells are reported in it.
const Shape kBar3Shape(ShapeFootprint{{{0, 0}, {0, 1}, {0, 2}}});
// An L whose anchor is its lower-right cell.
const Shape kHookedLShape(ShapeFootprint{{{1, 1}, {0, 0}, {1, 0}}});
const Shape kSingle(ShapeFootprint{{{0, 0}}});

TEST(RulesBoardFit, AnchorsKeepEveryCellOnTheBoardAndOffFilledCells) {
    // The filled cell is 2 × 4 + 2 = 10. It rules out the bar's starts 8 and 9, and for the L the
    // anchors 10, 11 and 15, each of which has a cell on it.
    const Board board = Make({"....", "....", "..#.", "...."});
    // The bar never wraps round the right edge into the next row.
    EXPECT_THAT(AnchorList(board.Anchors(kBar3Shape)), ElementsAre(0, 1, 4, 5, 12, 13));
    // The L reaches up and left of its anchor.
    EXPECT_THAT(AnchorList(board.Anchors(kHookedLShape)), ElementsAre(5, 6, 7, 9, 13, 14));
    EXPECT_TRUE(board.Fits(kSingle, 15));
    EXPECT_FALSE(board.Fits(kSingle, 10));
    // A shape without cells has no anchor at all, rather than fitting everywhere.
    EXPECT_EQ(board.Anchors(Shape{}), BoardBits(0));
}

TEST(RulesBoardFit, TheBitSearchAndTheOneSpotTestAgreeOnRandomBoards) {
    const std::vector<Shape> shapes = {kBar3Shape, kHookedLShape, kSingle,
                                       Shape(ShapeFootprint{{{2, 2}, {0, 0}, {1, 1}, {2, 0}, {0, 2}}}),
                                       Shape(ShapeFootprint{{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}})};
    // The fixed seed gives the same boards in each run, so a failure can be repeated.
    engine::RandomGenerator random(5);
    for (int side : {3, 8, 10, kMaxSide}) {
        for (int round = 0; round < 20; ++round) {
            BoardBits occupied = 0;
            for (int i = 0; i < side * side; ++i)
                if (random.Range(0, 100) < 35) occupied |= Bit(i);
            for (const Shape& shape : shapes) {
                const BoardBits anchors = Anchors(side, occupied, shape);
                // Runs one step past each edge so that anchors off the board are tried as well.
                for (int row = -1; row <= side; ++row)
                    for (int column = -1; column <= side; ++column) {
                        const bool fits = FirstBlockedCell(side, occupied, shape, row, column) < 0;
                        // Must be tested before the bit: on a side of 8, row 1 and column -1 give
                        // index 7, a real cell at the end of row 0.
                        const bool inside = row >= 0 && column >= 0 && row < side && column < side;
                        ASSERT_EQ(fits, inside && (anchors & Bit(row * side + column)) != 0)
                            << side << " " << row << " " << column;
                    }
            }
        }
    }
    // The first cell that fails, in the shape's cell order.
    EXPECT_EQ(FirstBlockedCell(4, Bit(2), kBar3Shape, 0, 0), 2);
    // The answer is a position in the shape, not on the board: from column 3 the anchor cell fits
    // and the second cell, number 1, falls off the edge. An empty shape answers 0, which counts as
    // blocked because only a negative answer means that it fits.
    EXPECT_EQ(FirstBlockedCell(4, 0, kBar3Shape, 0, 3), 1);
    EXPECT_EQ(FirstBlockedCell(4, 0, Shape{}, 0, 0), 0);
}

TEST(RulesBoardFit, TheWidestBoardUsesAllItsBits) {
    Board board(kMaxSide);
    const int last = kMaxSide * kMaxSide - 1;
    EXPECT_TRUE(board.Fits(kSingle, last));
    // A bar of three can start in all but the last two columns of each row. A shift that lost the
    // high bits would make this count too small.
    EXPECT_EQ(CountBits(board.Anchors(kBar3Shape)), kMaxSide * (kMaxSide - 2));
    board.SetCell(last, 1);
    EXPECT_FALSE(board.Fits(kSingle, last));
}

TEST(RulesBoardDrop, RowsThenColumnsInOrderOfFirstAppearance) {
    Board board = Make({"#..#", "#..#", "....", "#..#"});
    // With these two cells, columns 0 and 3 are full before the drop. The outcome still names only
    // rows 1 and 2, the lines the placed square completes.
    board.SetCell(8, 3);
    board.SetCell(11, 3);
    DropOutcome outcome;
    // A 2 × 2 square on the middle of rows 1 and 2 fills both rows; the middle columns stay open.
    const Shape square(ShapeFootprint{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}});
    board.Drop(square, 5, 2, ScoreRule::Triangular, outcome);
    EXPECT_THAT(outcome.placed, ElementsAre(5, 6, 9, 10));
    EXPECT_THAT(outcome.lines, ElementsAre(Line{true, 1}, Line{true, 2}));
    EXPECT_THAT(outcome.lastPlaced, ElementsAre(5, 6, 9, 10));
    // One point for each of the four placed cells, apart from the line points: two lines under the
    // triangular rule pay 5 × 2 × 3 = 30.
    EXPECT_EQ(outcome.placementPoints, 4);
    EXPECT_EQ(outcome.linePoints, 30);
    EXPECT_EQ(board.Filled(), Bit(0) | Bit(3) | Bit(12) | Bit(15));
    // A cleared cell has its block id set to -1 as well as losing its filled state.
    EXPECT_EQ(board.Cell(5).blockId, -1);
}

TEST(RulesBoardDrop, ACrossingBreaksTwiceAndObstaclesLoseALayerPerLine) {
    // Row 0 and column 0 complete with one drop at (0, 0). The crossing is the drop itself; the other
    // cells carry obstacles and an item.
    Board board(3);
    // The third argument holds the obstacle's kind in its tens and its layers in its ones: 31 is
    // kind 3 with one layer, so losing that layer is reported as 4.
    board.SetCell(1, 4, 22);  // chain, 2 layers: survives one line
    board.SetCell(2, 12);     // item block: reported when it goes
    board.SetCell(3, 5, 31);  // bubble, 1 layer: loses it, reported as kind + 1
    board.SetCell(6, 6);
    DropOutcome outcome;
    board.Drop(kSingle, 0, 7, ScoreRule::Linear, outcome);
    EXPECT_THAT(outcome.lines, ElementsAre(Line{true, 0}, Line{false, 0}));
    // The dropped cell lies in both lines but is listed once.
    EXPECT_THAT(outcome.lastPlaced, ElementsAre(0));
    EXPECT_EQ(outcome.linePoints, 20);
    // The chain on cell 1 lost a layer too, but one is left, so it is not reported.
    EXPECT_THAT(outcome.reportedItems, UnorderedElementsAre(12, 4));
    // The survivors keep the line's colour; the item did not take it.
    EXPECT_TRUE(board.Cell(1).filled);
    EXPECT_EQ(board.Cell(1).iceLevel, 1);
    EXPECT_EQ(board.Cell(1).blockId, 7);
    EXPECT_TRUE(board.Cell(3).filled);
    EXPECT_EQ(board.Cell(3).iceLevel, 0);
    EXPECT_FALSE(board.Cell(2).filled);
    EXPECT_FALSE(board.Cell(0).filled);
    EXPECT_FALSE(board.Cell(6).filled);
    // Cell 3 stays filled although its last layer went: a break takes either a layer or the block,
    // so the bare block waits for another line.
    EXPECT_EQ(board.Filled(), Bit(1) | Bit(3));
}

TEST(RulesBoardDrop, AnObstacleAtACrossingLosesALayerToEachLine) {
    // The centre carries ice of 3 layers; a diagonal pair completes row 1 and column 1 through it.
    Board board = Make({"...", "..#", ".#."});
    // The centre is broken once for row 1 and once for column 1, so its 3 layers become 1 and the
    // block stays.
    board.SetCell(4, 2, 3);
    // The lower-left cell comes first and is the anchor, so a drop at 3 places cell 3 and then
    // cell 1.
    const Shape diagonal(ShapeFootprint{{{1, 0}, {0, 1}}});
    ASSERT_TRUE(board.Fits(diagonal, 3));
    DropOutcome outcome;
    board.Drop(diagonal, 3, 5, ScoreRule::Triangular, outcome);
    EXPECT_THAT(outcome.placed, ElementsAre(3, 1));
    EXPECT_THAT(outcome.lines, ElementsAre(Line{true, 1}, Line{false, 1}));
    EXPECT_EQ(board.Cell(4).iceLevel, 1);
    EXPECT_EQ(board.Cell(4).blockId, 5);
    EXPECT_EQ(board.Filled(), Bit(4));
    // Two layers were lost, but a report needs the last one to go.
    EXPECT_TRUE(outcome.reportedItems.empty());
}

TEST(RulesCellBreak, EachBreakTakesALayerOrTheBlock) {
    struct Case {
        const char* label;
        CellState before;
        bool layerLost;
        int reported;
        CellState after;
    };
    // The values in braces are block id, obstacle kind, layers, filled and item. While layers
    // remain, a break takes one and keeps the block, and the last layer reports the kind plus 1,
    // so 5 gives 6. Without layers the cell is emptied, and ids 10 and 11 are reported while 4
    // gives 0. The case of id 10 has no item flag, so the report goes by the id.
    const std::vector<Case> cases = {
        {"plain block", {4, 0, 0, true, false}, false, 0, {-1, 0, 0, false, false}},
        {"two layers", {4, 1, 2, true, false}, true, 0, {4, 1, 1, true, false}},
        {"last layer", {4, 5, 1, true, false}, true, 6, {4, 5, 0, true, false}},
        {"item block", {11, 0, 0, true, true}, false, 11, {-1, 0, 0, false, false}},
        {"colour ten counts as reported", {10, 0, 0, true, false}, false, 10, {-1, 0, 0, false, false}},
        {"already cleared", {-1, 0, 0, true, false}, false, 0, {-1, 0, 0, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // BreakCell changes the cell it is given, so it works on a copy.
        CellState cell = c.before;
        const CellBreak broken = BreakCell(cell);
        EXPECT_EQ(broken.layerLost, c.layerLost);
        EXPECT_EQ(broken.reportedItem, c.reported);
        EXPECT_EQ(cell.blockId, c.after.blockId);
        EXPECT_EQ(cell.iceLevel, c.after.iceLevel);
        EXPECT_EQ(cell.filled, c.after.filled);
        EXPECT_EQ(cell.item, c.after.item);
    }
}

TEST(RulesScoring, TheDailyChallengePaysTenALine) {
    // Starts at 0 because a drop that completes no line must pay nothing. Both rules pay 10 for
    // one line and differ from two on, 20 against 30.
    for (int n = 0; n <= 8; ++n) {
        EXPECT_EQ(LinePoints(n, ScoreRule::Linear), 10 * n);
        EXPECT_EQ(LinePoints(n, ScoreRule::Triangular), 5 * n * (n + 1));
    }
    EXPECT_EQ(LinePoints(4, ScoreRule::Triangular), 100);
}

}  // namespace
}  // namespace game_test
