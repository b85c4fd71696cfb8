// A player who taps fast: drops in quick succession, previews over lines still breaking and lets go over
// the tray. The board must be judged as it will be, and a drop must go where the shape is.

#include "ScenarioFixture.h"

namespace scenario {
namespace {

constexpr uint64_t kSeed = 23;
constexpr int kOneCell = 0;
constexpr int kFourBar = 5;

using TimedPlayScenario = ClassicScenario;

TEST_F(TimedPlayScenario, APreviewOverBreakingCellsShowsNoLineAndLeavesNoColourBehind) {
    Open(kSeed);
    Advance(0.5);
    PutShapes({kOneCell, kOneCell, kFourBar});
    // A colour the held one-cell does not have, so that a recolour shows.
    const char own = SlotShape(1)->blockImageIndex + 1 == 6 ? '7' : '6';
    const std::string full(8, own);
    // A one-cell at (7, 0) clears row 7; column 7 is then full but for (0, 7) only until row 7 has gone.
    Paint({"." + full.substr(2) + ".", full, full, full, full, full, full, "." + full.substr(1)});
    HoldAt(0, CellCentre(7, 0));
    Up();
    QuickHoldAt(1, CellCentre(0, 7));
    while (Game()->checkBreaking) Step();
    Nudge();
    ASSERT_EQ(Game()->highlightingBlocks, BlockGameManager::Line{Cell(0, 7)});
    ASSERT_TRUE(Cell(7, 7)->isFilled) << "row 7 must still be breaking";
    for (int row = 1; row < 7; ++row)
        EXPECT_EQ(Cell(row, 7)->blockID, own - '0') << "column 7 shown as a line, row " << row;
    for (auto& cell : SlotShape(1)->ShapeBlocks)
        EXPECT_FLOAT_EQ(cell.block->LocalScale().x, 1.0f) << "the held cell shown as one that vanishes";
    Nudge();
    while (Cell(7, 7)->isFilled) Step();
    Nudge();
    Up();
    Advance(1.0);
    for (int column = 0; column < 8; ++column) {
        EXPECT_FALSE(Cell(7, column)->isFilled) << column;
        EXPECT_LE(Cell(7, column)->blockID, 0) << "a preview colour stayed on emptied cell " << column;
    }
    EXPECT_TRUE(Cell(0, 7)->isFilled);
    EXPECT_EQ(Score(), 12) << "the second drop cleared no line";
}

TEST_F(TimedPlayScenario, TwoQuickClearsDoNotEndAGameThatGoesOn) {
    Open(kSeed);
    Advance(0.5);
    // Free: (7, 3) and (7, 7). A one-cell at (7, 7) clears column 7 only; a second one-cell at (0, 7)
    // then clears row 0, and the four-bar fits there once that row has gone. While row 0 still fades,
    // the four-bar fits nowhere.
    Paint({"66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "666.666."});
    PutShapes({kOneCell, kOneCell, kFourBar});
    ASSERT_EQ(Run("drop 0 7 7\n"), "");
    const double firstChecked = Now();
    ASSERT_EQ(Score(), 1);
    // The second drop lands while the first drop's column is gone and before its points arrive.
    HoldAt(1, CellCentre(0, 7));
    while (Cell(0, 7)->isFilled) Step();
    Nudge();
    ASSERT_EQ(Game()->highlightingBlocks, BlockGameManager::Line{Cell(0, 7)});
    Up();
    while (Game()->checkBreaking) Step();
    const double secondChecked = Now();
    ASSERT_LT(secondChecked, firstChecked + 1.25);
    ASSERT_GT(secondChecked + 0.65, firstChecked + 1.25) << "row 0 must still be breaking at the points";
    RunTo(firstChecked + 1.25);
    EXPECT_EQ(Score(), 12);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    RunTo(secondChecked + 2.0);
    EXPECT_EQ(Score(), 22);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing) << "the four-bar fits in row 0";
    EXPECT_EQ(EventCount("game_over"), 0u);
    ASSERT_EQ(Run("drop 2 0 0\n"), "");
    EXPECT_TRUE(Cell(0, 3)->isFilled);
}

TEST_F(TimedPlayScenario, AShapeLetGoOverTheTrayGoesBackThoughItWasJustOverTheBoard) {
    Open(kSeed);
    Advance(0.5);
    HoldAt(1, CellCentre(0, 0));
    ASSERT_FALSE(Game()->highlightingBlocks.empty());
    // Back over its slot in one quick move, and let go in the next frame.
    Move(SlotCentre(1) - engine::Vec2{0.0f, Game()->DragYOffsetCanvas()});
    Up();
    Advance(0.5);
    EXPECT_EQ(FilledCount(), 0) << "it landed on the top row";
    EXPECT_EQ(SlotShapeId(1), 1);
    EXPECT_EQ(Score(), 0);
}

}  // namespace
}  // namespace scenario
