/*
 * Checks the scripted steps of the new player guide as plain data, then the system that walks
 * through them. The data tests call BuildGuideDatas directly, while the fixture tests go through
 * Guide(), where NowGuideIndex selects the current step and 3 means finished. Board cells are
 * given as row and column but targets as column and row, so the helpers lay both on one grid to
 * check them against each other. The remaining tests cover remote switches, scores, skipping and
 * which drops are accepted.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/guide/GuideTestSupport.h"

namespace {

using Tavrin::GameGuideData;
using Tavrin::GameGuideSystem;
using Tavrin::GuidePos;

/// A step's board as a grid of identifiers (row, column).
std::array<std::array<int, 8>, 8> Grid(const GameGuideData& step) {
    // Starts as all zeros, so a cell without an entry reads as empty; at() throws on a position
    // outside the 8 by 8 board.
    std::array<std::array<int, 8>, 8> grid{};
    for (const auto& cell : step.blockDatas) grid.at(cell.rowID).at(cell.columnID) = cell.blockID;
    return grid;
}

/// Rows and columns that are full once the step's targets are filled.
std::pair<std::set<int>, std::set<int>> LinesCompletedByTargets(const GameGuideData& step) {
    auto grid = Grid(step);
    // Any value but zero would do, since the loop below only asks whether a cell is filled.
    for (const auto& t : step.guideTargetDatas) grid.at(t.y).at(t.x) = 99;  // (column, row)
    std::set<int> rows, columns;
    for (int i = 0; i < 8; ++i) {
        // One pass tests row i and column i together: grid[i][j] runs along the row, grid[j][i]
        // down the column.
        bool row = true, column = true;
        for (int j = 0; j < 8; ++j) {
            row = row && grid[i][j] != 0;
            column = column && grid[j][i] != 0;
        }
        if (row) rows.insert(i);
        if (column) columns.insert(i);
    }
    return {rows, columns};
}

TEST(GuideStepsTest, BoardsAreTheScriptedOnes) {
    const auto steps = GameGuideSystem::BuildGuideDatas();
    ASSERT_EQ(steps.size(), 3u);
    // Each text is a row from the top and each character a column; the digit is the block
    // identifier, with 0 for an empty cell.
    const std::vector<std::string> boards[3] = {
        {"00011000", "00011000", "00055000", "66500522", "66500522", "00055000", "00077000", "00077000"},
        {"00111000", "00322000", "00332000", "00302000", "00000000", "00555000", "00555000", "00555000"},
        {"00000000", "00000000", "00000000", "00000000", "00000000", "00000000", "44433011", "22223301"},
    };
    for (size_t s = 0; s < 3; ++s) {
        const auto grid = Grid(steps[s]);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                EXPECT_EQ(grid[r][c], boards[s][r][c] - '0')
                    << "step " << s << " row " << r << " column " << c;
        // The grid cannot tell an entry with identifier 0 from no entry at all, so the entries are
        // looked at on their own.
        for (const auto& cell : steps[s].blockDatas) EXPECT_NE(cell.blockID, 0) << "zero cells give no entry";
    }
}

TEST(GuideStepsTest, SlotsHintsAndProps) {
    using Tavrin::BoardBlockShapeData;
    const auto steps = GameGuideSystem::BuildGuideDatas();
    EXPECT_EQ(steps[0].shapeDatas, (std::vector<BoardBlockShapeData>{{1, 7, 5, 0}}));
    EXPECT_EQ(steps[1].shapeDatas, (std::vector<BoardBlockShapeData>{{1, 20, 4, 0}}));
    EXPECT_EQ(steps[2].shapeDatas,
              (std::vector<BoardBlockShapeData>{{0, 10, 5, 0}, {1, 18, 6, 0}, {2, 10, 29, 0}}));
    // The drag starts from a slot that holds a shape: the single shape in step 0 has 1 as its
    // first number, and the last step has shapes for 0, 1 and 2.
    EXPECT_EQ(steps[0].guideAnimBeginShapeIndex, 1);
    EXPECT_EQ(steps[0].guideAnimEndBlockData, (GuidePos{4, 4}));
    EXPECT_FALSE(steps[1].HasDragHint());
    EXPECT_EQ(steps[2].guideAnimBeginShapeIndex, 2);
    EXPECT_EQ(steps[2].guideAnimEndBlockData, (GuidePos{7, 6}));
    EXPECT_EQ(steps[0].itemGuide, 0);
    EXPECT_EQ(steps[1].itemGuide, 1);
    EXPECT_EQ(steps[2].itemGuide, 2);
}

// The targets are (column, row): read the other way round they would point at filled cells.
TEST(GuideStepsTest, TargetsFillTheGapsAndCompleteTheScriptedLines) {
    const auto steps = GameGuideSystem::BuildGuideDatas();
    struct Expect {
        std::set<int> rows, columns;
    };
    // Step 0 fills the two by two hole in the middle, completing rows 3 and 4 and columns 3 and 4.
    // Step 1 closes the gaps in columns 2 to 4, but rows 3 and 4 stay open at the sides. Step 2
    // fills column 6 of row 7, the only gap in that row.
    const Expect expected[3] = {{{3, 4}, {3, 4}}, {{}, {2, 3, 4}}, {{7}, {}}};
    for (size_t s = 0; s < 3; ++s) {
        const auto grid = Grid(steps[s]);
        for (const auto& t : steps[s].guideTargetDatas) EXPECT_EQ(grid.at(t.y).at(t.x), 0) << "step " << s;
        const auto [rows, columns] = LinesCompletedByTargets(steps[s]);
        EXPECT_EQ(rows, expected[s].rows) << "step " << s;
        EXPECT_EQ(columns, expected[s].columns) << "step " << s;
    }
    // The drag hint of the last step ends on its (row, column) target.
    EXPECT_EQ(steps[2].guideTargetDatas, (std::vector<GuidePos>{{6, 7}}));
}

class GameGuideSystemTest : public guide_test::GuideCoreTest {};

TEST_F(GameGuideSystemTest, ANewPlayerGetsTheThreeStepsAndIsGuided) {
    EXPECT_EQ(Guide().Index(), 0);
    EXPECT_EQ(Guide().allGuideDatas.size(), 3u);
    EXPECT_FALSE(Guide().HasFinishAllGuide());
    EXPECT_TRUE(Tavrin::GameGloble::IsGuiding());
    ASSERT_NE(Guide().GetNowGuideData(), nullptr);
    EXPECT_EQ(Guide().GetNowGuideData()->itemGuide, 0);
}

TEST_F(GameGuideSystemTest, AFinishedGuideBuildsNoDataAtTheNextStart) {
    // Has to be written before the first Guide() call, so that the system finds the finished index
    // when it is created.
    store->SetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", 3);
    EXPECT_TRUE(Guide().HasFinishAllGuide());
    EXPECT_TRUE(Guide().allGuideDatas.empty());
    EXPECT_EQ(Guide().GetNowGuideData(), nullptr);
    EXPECT_FALSE(Tavrin::GameGloble::IsGuiding());
}

// OnGuideStart moves to the first step that is switched on, and EnterNextGuide to the next one
// after the current. With only guide2 off the index goes 0, 2, 3; with all three off it is 3 right
// from the start.
TEST_F(GameGuideSystemTest, RemoteSwitchesPassOverSteps) {
    struct Case {
        const char* opts;
        int afterStart;
        std::vector<int> afterEachNext;
    };
    const Case cases[] = {
        {R"({"guide1":true,"guide2":true,"guide3":true})", 0, {1, 2, 3}},
        {R"({"guide1":false,"guide2":true,"guide3":true})", 1, {2, 3}},
        {R"({"guide1":false,"guide2":false,"guide3":true})", 2, {3}},
        {R"({"guide1":true,"guide2":false,"guide3":true})", 0, {2, 3}},
        {R"({"guide1":true,"guide2":true,"guide3":false})", 0, {1, 3}},
        {R"({"guide1":true,"guide2":false,"guide3":false})", 0, {3}},
        {R"({"guide1":false,"guide2":false,"guide3":false})", 3, {}},
    };
    for (const auto& c : cases) {
        SetGuideOptions(c.opts);
        // The cases share one game, so the index left by the previous case must be put back before
        // the guide starts again.
        Guide().NowGuideIndex->SetValue(0);
        Guide().OnGuideStart();
        EXPECT_EQ(Guide().Index(), c.afterStart) << c.opts;
        for (int expected : c.afterEachNext) {
            Guide().EnterNextGuide();
            EXPECT_EQ(Guide().Index(), expected) << c.opts;
        }
    }
}

// OnGuideStart is not called here, so the index stays at 0; the guide must count as finished from
// the switches alone.
TEST_F(GameGuideSystemTest, AllStepsOffMeansNoGuideWhateverTheIndex) {
    SetGuideOptions(R"({"guide1":false,"guide2":false,"guide3":false})");
    EXPECT_EQ(Guide().Index(), 0);
    EXPECT_TRUE(Tavrin::GameGloble::CheckGuideFinish());
    EXPECT_FALSE(Tavrin::GameGloble::IsGuiding());
}

TEST_F(GameGuideSystemTest, ScoreResetByStep) {
    // Each of the three steps has its own starting score. Index 3 is past the last step, so the
    // current score stays at 777, while the best score is cleared in all four rounds.
    const int expected[] = {21, 105, 24, 777};
    for (int index = 0; index < 4; ++index) {
        // Both scores are seeded again each round, because the reset before has overwritten them.
        Model().HighestScore.SetValue(500);
        Model().NowScore.SetValue(777);
        Guide().NowGuideIndex->SetValue(index);
        Guide().ResetGuideScore();
        EXPECT_EQ(Model().HighestScore.Value(), 0) << index;
        EXPECT_EQ(Model().NowScore.Value(), expected[index]) << index;
    }
}

TEST_F(GameGuideSystemTest, SkipFinishesTheGuideAndLeavesTheBestScoreAtZero) {
    Guide().NowGuideIndex->SetValue(1);
    Model().HighestScore.SetValue(300);
    Model().NowScore.SetValue(40);
    // Goes from step 1 straight to 3, the finished index, without stopping at step 2. The current
    // score is kept, and the new index is also in the store for the next start.
    Guide().SkipGuide();
    EXPECT_EQ(Guide().Index(), 3);
    EXPECT_TRUE(Guide().HasFinishAllGuide());
    EXPECT_EQ(Model().HighestScore.Value(), 0);
    EXPECT_EQ(Model().NowScore.Value(), 40);
    EXPECT_EQ(store->GetInt("PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex", -1), 3);
}

TEST_F(GameGuideSystemTest, TargetCheck) {
    struct Case {
        const char* what;
        std::vector<GuidePos> cells;  // (column, row)
        bool accepted;
    };
    // These run against step 0, the two by two square. Order does not matter but the cells must
    // match: the fourth case has the right number of cells, with {5, 4} in place of {4, 4}.
    const Case cases[] = {
        {"no cells", {}, false},
        {"exactly the targets", {{3, 3}, {3, 4}, {4, 3}, {4, 4}}, true},
        {"the targets in another order", {{4, 4}, {3, 3}, {4, 3}, {3, 4}}, true},
        {"one target missing", {{3, 3}, {3, 4}, {4, 3}, {5, 4}}, false},
        {"one cell off", {{2, 3}, {2, 4}, {3, 3}, {3, 4}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Guide().CheckPlaceTargePos(c.cells), c.accepted) << c.what;

    // The rotate step: the T with its stem up; the same cells read as (row, column) would be refused.
    Guide().NowGuideIndex->SetValue(1);
    // The square of step 0 looks the same with column and row swapped, so it could not reveal a
    // mix-up. This shape can: {2, 4} turns into {4, 2}, which is no target.
    EXPECT_TRUE(Guide().CheckPlaceTargePos(std::vector<GuidePos>{{3, 3}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_FALSE(Guide().CheckPlaceTargePos(std::vector<GuidePos>{{3, 3}, {4, 2}, {4, 3}, {4, 4}}));

    // Board cells are read as (column, row).
    game_test::FakeCell a(7, 6), b(6, 7);
    Guide().NowGuideIndex->SetValue(2);
    // The cell made with (7, 6) matches the last step's only target, {6, 7}; the swapped one does
    // not. An empty list is refused in this overload too.
    EXPECT_TRUE(Guide().CheckPlaceTargePos(std::vector<Tavrin::IBoardCell*>{&a}));
    EXPECT_FALSE(Guide().CheckPlaceTargePos(std::vector<Tavrin::IBoardCell*>{&b}));
    EXPECT_FALSE(Guide().CheckPlaceTargePos(std::vector<Tavrin::IBoardCell*>{}));
}

TEST_F(GameGuideSystemTest, AStepWithoutTargetsTakesAnyDrop) {
    // With no targets the cells are not compared with anything, yet a drop without cells is still
    // refused.
    Guide().allGuideDatas[0].guideTargetDatas.clear();
    EXPECT_TRUE(Guide().CheckPlaceTargePos(std::vector<GuidePos>{{0, 0}}));
    EXPECT_FALSE(Guide().CheckPlaceTargePos(std::vector<GuidePos>{}));
}

}  // namespace
