// A player who taps fast: restarts and pauses in the middle of a drop, of a clear or of the grey-out,
// drops in quick succession, previews over lines still breaking and lets go over the tray. Whatever the
// old game had running must not reach the new one, the board must be judged as it will be, and a drop
// must go where the shape is.

#include "ScenarioFixture.h"
#include "game/ui/GameTopUI.h"

namespace scenario {
namespace {

constexpr uint64_t kTimedSeed = 23;
constexpr int kOneCell = 0;
constexpr int kFourBar = 5;
constexpr double kFrame = 1.0 / 60;

class TimedPlayScenario : public ClassicScenario {
  protected:
    Tavrin::GameTopUI* TopBar() const {
        return app->World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
    }
    /// The pause menu's restart, as a player reaches it: pause, then restart.
    void PauseAndRestart() {
        TopBar()->ClickPause();
        TopBar()->ClickRestart();
    }
    /// A new game is playable: its slots fill and a drop lands, scores and ends its check.
    void ExpectANewGamePlays() {
        RunTo(Now() + 0.2);
        ASSERT_EQ(GameGloble::gameState, GameState::Playing);
        ASSERT_NE(SlotShape(0), nullptr) << "the new game dealt no shapes";
        const int before = Score();
        const int cells = static_cast<int>(SlotShape(0)->ShapeBlocks.size());
        HoldAt(0, CellCentre(3, 3));
        ASSERT_FALSE(Game()->highlightingBlocks.empty()) << "no preview: the old drop still holds the board";
        Up();
        const double released = Now();
        while (Game()->checkBreaking && Now() < released + 0.5) Step();
        EXPECT_FALSE(Game()->checkBreaking);
        EXPECT_EQ(Score(), before + cells);
        EXPECT_EQ(FilledCount(), cells);
    }
};

TEST_F(TimedPlayScenario, ARestartDuringTheLandingOrBeforeItsCheckStartsAFreshGame) {
    // 0.05 s: the shape is still flying in; 0.25 s: it has landed and its board check is 0.05 s away.
    for (const double restartAfter : {0.05, 0.25}) {
        Open(kTimedSeed);
        Advance(0.5);
        HoldAt(0, CellCentre(7, 0));
        Up();
        ASSERT_TRUE(Game()->checkBreaking);
        const double released = Now() - kFrame;
        RunTo(released + restartAfter);
        PauseAndRestart();
        EXPECT_FALSE(Game()->checkBreaking) << restartAfter;
        EXPECT_TRUE(Game()->highlightingBlocks.empty()) << restartAfter;
        RunTo(Now() + 1.0);
        EXPECT_EQ(Score(), 0) << "the old drop's placement points, " << restartAfter;
        EXPECT_EQ(FilledCount(), 0) << restartAfter;
        ExpectANewGamePlays();
    }
}

TEST_F(TimedPlayScenario, LinePointsPendingAtARestartNeverReachTheNewGame) {
    Open(kTimedSeed);
    ASSERT_EQ(Run("wait 0.5\ndrop 0 7 4\ndrop 1 7 0\ndrop 2 4 2\n"), "");
    // The upright three-bar closes row 7; its line points are 1.25 s away.
    ASSERT_EQ(Run("drop 2 5 3\n"), "");
    const double checked = Now();
    ASSERT_EQ(Score(), 13);
    RunTo(checked + 0.5);
    PauseAndRestart();
    ASSERT_EQ(Score(), 0);
    RunTo(checked + 3.0);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Model().HighestScore.Value(), 13);
}

class GreyOutScenario : public TimedPlayScenario {
  protected:
    void SetUp() override {
        TimedPlayScenario::SetUp();
        Open(kTimedSeed);
        Advance(10.0);
        screens.reviveOffer = [this](std::function<void(bool)> answer) {
            offers.push_back(Now());
            answers.push_back(std::move(answer));
        };
        screens.showGameOverPanel = [this](double delay) { panels.push_back(Now() + delay); };
        Paint(kAlmostFull);
        PutShapes({3, 5, 6});
        playCount = Model().PlayCount.Value();
        ASSERT_EQ(Run("drop 0 0 0\n"), "");
        RunTo(Now() + 0.5);
        ASSERT_EQ(GameGloble::gameState, GameState::Fail);
        failedAt = Now();
    }
    std::vector<double> offers;
    std::vector<std::function<void(bool)>> answers;
    std::vector<double> panels;
    int playCount = 0;
    double failedAt = 0.0;
};

TEST_F(GreyOutScenario, ARestartDuringTheGreyOutLeavesNoReviveOfferNorEndOfTheOldGame) {
    RunTo(failedAt + 0.7);
    PauseAndRestart();
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    RunTo(failedAt + 10.0);
    EXPECT_TRUE(offers.empty()) << "the old game's revive offer opened in the new one";
    EXPECT_TRUE(panels.empty()) << "the old game's game-over screen";
    EXPECT_EQ(Model().PlayCount.Value(), playCount) << "a restarted game is not counted as finished";
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_EQ(FilledCount(), 0);
    ExpectANewGamePlays();
}

TEST_F(GreyOutScenario, PauseAndResumeDuringTheGreyOutKeepTheGameOverAndItsOffer) {
    RunTo(failedAt + 0.5);
    TopBar()->ClickPause();
    EXPECT_EQ(GameGloble::gameState, GameState::Fail) << "a lost game cannot be paused back into play";
    RunTo(failedAt + 0.9);
    TopBar()->ClickPause();
    EXPECT_EQ(GameGloble::gameState, GameState::Fail) << "nor resumed into it";
    RunTo(failedAt + 1.4);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_DOUBLE_EQ(offers[0], failedAt + 1.4);
    EXPECT_EQ(GameGloble::gameState, GameState::Fail);
    answers[0](false);
    RunTo(Now() + 1.0);
    EXPECT_EQ(panels.size(), 1u);
    EXPECT_EQ(Model().PlayCount.Value(), playCount + 1);
}

TEST_F(GreyOutScenario, AnAnswerToTheOldGamesOfferIsIgnoredByTheNewGame) {
    RunTo(failedAt + 1.4);
    ASSERT_EQ(offers.size(), 1u);
    PauseAndRestart();
    answers[0](true);
    RunTo(Now() + 1.0);
    EXPECT_EQ(EventCount("game_revive"), 0u);
    EXPECT_EQ(Game()->reviveCount, 0);
    EXPECT_NE(SlotShapeId(0), kOneCell) << "the revive shapes came to the new game";
    ExpectANewGamePlays();
}

TEST_F(TimedPlayScenario, APreviewOverBreakingCellsShowsNoLineAndLeavesNoColourBehind) {
    Open(kTimedSeed);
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
    Open(kTimedSeed);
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
    Open(kTimedSeed);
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
