/*
 * Follows a held shape through the whole drop: the preview, the landing, the line check, the
 * spreading break and the points. CanDropShape chooses the cells and sets up the preview,
 * HandleShapePlace lands the shape on them, and about 0.3 s later the completed lines are found
 * and the slots refilled. The break begins a frame after that and moves outward cell by cell,
 * while the line points arrive 1.25 s after the check. Some tests call the line-breaking methods
 * directly to examine the spread or the target reports without a drop. Reports are gathered
 * through a signal connected in SetUp.
 */
#include <map>
#include <set>

#include "game/board/BoardFixture.h"
#include "game/levels/GameTarget.h"

namespace board_test {
namespace {

using Tavrin::GameGloble;
using Tavrin::GameMode;

class DropTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        board->CreateBoard(false, BoardSize::X8);
        // Connected before any test acts, so no report is missed. The fourth argument of the
        // signal is not recorded.
        reports =
            GameGloble::onTargetItemChange.Connect([this](int id, engine::Vec2 pos, engine::Vec2 size, bool) {
                reported.push_back({id, pos, size});
            });
    }

    /// Drops the held shape on its preview and runs until the line check has happened.
    double DropAndCheck() {
        // The refill of the slots marks the line check, so the loop steps by 1 ms until one is
        // recorded and gives up after 2 s. `fills` must be empty at the call: an old entry would
        // end the wait at once and be returned as the result.
        const double start = world->Time();
        game->HandleShapePlace();
        while (fills.empty() && world->Time() < start + 2.0) Step(0.001);
        EXPECT_FALSE(fills.empty());
        return fills.empty() ? 0.0 : fills.front();
    }
    /// The cells of `row` that have been broken.
    std::set<std::pair<int, int>> Broken(int row) const {
        // A cell counts from the start of its fade, since blockID turns −1 at once. A cell that
        // was never filled has 0 and does not count.
        std::set<std::pair<int, int>> out;
        for (int c = 0; c < board->boardSize; ++c)
            if (Cell(row, c)->blockID == -1) out.insert({row, c});
        return out;
    }
    int TargetCount(int itemId) const {
        int n = 0;
        for (const auto& r : reported) n += r.id == itemId ? 1 : 0;
        return n;
    }

    struct Report {
        int id;
        engine::Vec2 pos;
        engine::Vec2 size;
    };
    std::vector<Report> reported;
    engine::Connection reports;
};

// Shape 3 is a flat bar of three cells. Anchored at column 6 it would need columns 6 to 8 and
// leave the board, so the drop works only by moving one column left, to 5 to 7. Holding the anchor
// 30 units left of the cell's centre is enough to bring that column into play.
TEST_F(DropTest, ABarOverTheLastButOneColumnSnapsLeftWhenItsAnchorIsOverTheLeftPart) {
    // The anchor over the cell's left part: the cell to the left becomes a candidate.
    Hold(3, PosOf(2, 6) - engine::Vec2{30, 0});
    EXPECT_FALSE(board->CheckCanDropShape(Cell(2, 6), *game->currentShape.Get()));
    ASSERT_TRUE(game->CanDropShape(Cell(2, 6)));
    EXPECT_EQ(game->highlightingBlocks, (BlockGameManager::Line{Cell(2, 5), Cell(2, 6), Cell(2, 7)}));
    EXPECT_TRUE(Cell(2, 5)->IsHighlight);

    // Over the centre or the right part nothing to the left overlaps: no spot.
    for (float dx : {0.0f, 30.0f}) {
        MoveAnchorTo(*game->currentShape.Get(), PosOf(2, 6) + engine::Vec2{dx, 0});
        EXPECT_FALSE(game->CanDropShape(Cell(2, 6))) << dx;
        // A failed try also has to remove the preview left by the earlier success.
        EXPECT_TRUE(game->highlightingBlocks.empty());
        EXPECT_FALSE(Cell(2, 5)->IsHighlight);
    }
    // A candidate that does not fit is not used either.
    Cell(2, 5)->SetBlockId(1);
    MoveAnchorTo(*game->currentShape.Get(), PosOf(2, 6) - engine::Vec2{30, 0});
    EXPECT_FALSE(game->CanDropShape(Cell(2, 6)));
}

TEST_F(DropTest, APreviewRecoloursTheRowItCompletesAndMovingAwayRestoresEveryCell) {
    // Row 2 lacks just column 4, which the single-cell shape 0 fills.
    Paint({"", "", "3333.333"});
    Cell(2, 0)->SetBlockId(12);  // an item keeps its own picture
    ShapeInfo* shape = Hold(0, PosOf(2, 4));
    const std::string picture = shape->blockImage;
    const int colour = shape->blockImageIndex + 1;
    // Should the shape have the row's own colour, the recolouring could not be seen, so the test
    // stops here.
    ASSERT_NE(picture, "block_3");

    ASSERT_TRUE(game->CanDropShape(Cell(2, 4)));
    for (int c : {1, 2, 3, 5, 6, 7}) {
        EXPECT_EQ(Cell(2, c)->ShownSprite(), picture) << c;
        EXPECT_EQ(Cell(2, c)->blockID, colour) << c;
    }
    EXPECT_EQ(Cell(2, 0)->blockID, 12);
    // The cell under the shape shows the coming block at half alpha.
    EXPECT_EQ(Cell(2, 4)->blockImage->color.a, 0.5f);
    // The shape cell that will vanish shows at full cell size.
    EXPECT_FLOAT_EQ(shape->ShapeBlocks[0].block->LocalScale().x, 1.0f / 0.9f);

    // Row 6 is empty, so this preview completes nothing, and the cells of row 2 must get back both
    // picture and identifier.
    MoveAnchorTo(*shape, PosOf(6, 6));
    ASSERT_TRUE(game->CanDropShape(Cell(6, 6)));
    for (int c : {1, 2, 3, 5, 6, 7}) {
        EXPECT_EQ(Cell(2, c)->ShownSprite(), "block_3") << c;
        EXPECT_EQ(Cell(2, c)->blockID, 3) << c;
    }
    EXPECT_FALSE(Cell(2, 4)->IsHighlight);
    EXPECT_TRUE(Cell(2, 4)->ShownSprite().empty());
    EXPECT_FLOAT_EQ(shape->ShapeBlocks[0].block->LocalScale().x, 1.0f);

    game->StopHighlighting();
    EXPECT_FALSE(Cell(6, 6)->IsHighlight);
    EXPECT_EQ(game->hittingBlock, nullptr);
}

TEST_F(DropTest, PlacementPointsAtOnceLinePointsAfterOnePointTwoFiveSeconds) {
    struct Case {
        GameMode mode;
        int linePoints;
    };
    for (const Case& c : {Case{GameMode::Normal, 30}, Case{GameMode::DailyChallenge, 20}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The mode decides the line points: two lines at once give 30 in Normal and 20 in
        // DailyChallenge.
        GameGloble::gameMode = c.mode;
        board->CreateBoard(false, BoardSize::X8);
        // The score runs on from one case to the next, so the checks are relative to this base.
        const int base = Score();
        fills.clear();
        deadBoardChecks.clear();
        // Column 7 is filled except in row 4, and row 4 holds columns 0 to 4. The bar on columns 5
        // to 7 therefore completes a row and a column that cross at (4, 7).
        Paint({"       #", "       #", "       #", "       #", "#####", "       #", "       #", "       #"});
        ShapeInfo* bar = Hold(3, PosOf(4, 5));
        const int colour = bar->blockImageIndex + 1;
        ASSERT_TRUE(game->CanDropShape(Cell(4, 5)));

        const double start = world->Time();
        const double check = DropAndCheck();
        // 0.2 s landing, the next frame's poll, then 0.1 s.
        EXPECT_GE(check, start + 0.3);
        EXPECT_LE(check, start + 0.31);
        // One point for each of the bar's three cells, before any line points.
        EXPECT_EQ(Score(), base + 3);
        EXPECT_FALSE(game->checkBreaking);
        EXPECT_TRUE(game->_breaked);
        EXPECT_TRUE(game->highlightingBlocks.empty());
        EXPECT_TRUE(scorePopup->objScore->ActiveSelf());
        EXPECT_TRUE(scorePopup->goodObj->ActiveSelf());
        EXPECT_FALSE(scorePopup->coolObj->ActiveSelf());
        EXPECT_EQ(scorePopup->textScore->text, std::to_string(c.linePoints));
        EXPECT_EQ(popupAnim->Triggers().back(), "ShowAnim");
        EXPECT_EQ(Cell(0, 7)->blockID, colour);  // the lines took the shape's colour
        EXPECT_EQ(Cell(4, 0)->blockID, colour);
        EXPECT_EQ(Cell(4, 6)->blockID, colour);
        Step(0.001);
        // The break starts next frame from the cells nearest to the landing.
        EXPECT_EQ(Cell(4, 6)->blockID, -1);
        EXPECT_EQ(Cell(4, 5)->blockID, colour);
        EXPECT_EQ(Cell(4, 7)->blockID, -1);

        RunTo(check + 1.25 - 0.001);
        EXPECT_EQ(Score(), base + 3);
        EXPECT_TRUE(deadBoardChecks.empty());  // the +3 of a clearing drop triggers nothing
        RunTo(check + 1.25);
        EXPECT_EQ(Score(), base + 3 + c.linePoints);
        ASSERT_EQ(deadBoardChecks.size(), 1u);  // at once when the line points arrive
        EXPECT_NEAR(deadBoardChecks[0], check + 1.25, 1e-6);
        // The slowest cell, (4, 0), is six steps away: 6 · 0.05 s plus the 0.3 s fade is over long
        // before the points arrive.
        for (int i = 0; i < 8; ++i) {
            EXPECT_FALSE(Cell(4, i)->isFilled) << i;
            EXPECT_FALSE(Cell(i, 7)->isFilled) << i;
        }
        // The popup outlasts the arrival of the points and is gone 0.4 s later.
        RunTo(check + 1.65);
        EXPECT_FALSE(scorePopup->objScore->ActiveSelf());
    }
}

TEST_F(DropTest, ADropThatClearsNothingChecksTheBoardHalfASecondLater) {
    // Shape 5 is a flat bar of four, hence the 4 points and the cells in columns 0 to 3.
    Hold(5, PosOf(7, 0));
    ASSERT_TRUE(game->CanDropShape(Cell(7, 0)));
    const double check = DropAndCheck();
    EXPECT_EQ(Score(), 4);
    EXPECT_FALSE(game->_breaked);
    EXPECT_FALSE(scorePopup->objScore->ActiveSelf());
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(Cell(7, c)->isFilled);
    EXPECT_FALSE(game->currentShape);
    // With no line points to wait for, the dead-board check has its own delay of 0.5 s after the
    // line check.
    RunTo(check + 0.5 - 0.001);
    EXPECT_TRUE(deadBoardChecks.empty());
    RunTo(check + 0.5);
    EXPECT_EQ(deadBoardChecks.size(), 1u);
}

TEST_F(DropTest, TheNextShapeInTheFingerDoesNotColourTheLinesOfTheLastDrop) {
    Paint({"", "", "", "", "", "", "", "####.###"});
    ShapeInfo* placed = Hold(0, PosOf(7, 4));
    // Read before the drop, because the shape is destroyed after landing.
    const int colour = placed->blockImageIndex + 1;
    ASSERT_TRUE(game->CanDropShape(Cell(7, 4)));
    game->HandleShapePlace();
    // Picked up during the landing: another shape with another colour.
    ShapeInfo* next = nullptr;
    // Takes the first catalogue shape whose colour differs; with an equal colour the test could
    // not tell which shape painted the line.
    for (int id = 1; id < 33 && !next; ++id)
        if (Tavrin::ShapesConfig::Instance().GetData(id)->Info()->blockImageIndex + 1 != colour)
            next = Hold(id, PosOf(2, 2));
    ASSERT_NE(next, nullptr);
    // DropAndCheck does not fit here, since the second shape has to be picked up between the drop
    // and the wait. The loop has the same limit of 2 s.
    for (int i = 0; i < 2000 && fills.empty(); ++i) Step(0.001);
    ASSERT_FALSE(fills.empty());
    // The break begins a frame later, so at this moment the whole row still shows the colour it
    // was given.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Cell(7, c)->blockID, colour) << c;
    EXPECT_EQ(game->currentShape.Get(), next);
}

TEST_F(DropTest, TheLandingMarksCellsFilledAtOnceAndColoursThemOnArrival) {
    ShapeInfo* shape = Hold(7, PosOf(3, 3));
    ASSERT_TRUE(game->CanDropShape(Cell(3, 3)));
    // A reference that can be asked whether its node still exists, which the plain shape pointer
    // cannot answer after the node is destroyed.
    engine::NodeRef node = shape->GetNode()->Ref();
    game->HandleShapePlace();
    EXPECT_TRUE(game->checkBreaking);
    EXPECT_FALSE(game->HasPreview());
    // Marking the cells filled at the start of the landing keeps another shape from being placed
    // there during the 0.2 s flight.
    for (Block* b : {Cell(3, 3), Cell(3, 4), Cell(4, 3), Cell(4, 4)}) EXPECT_TRUE(b->isFilled);
    EXPECT_TRUE(Cell(3, 3)->IsHighlight);  // still the preview until the cell arrives
    RunTo(world->Time() + 0.2);
    EXPECT_EQ(Cell(4, 4)->blockID, shape->blockImageIndex + 1);
    EXPECT_EQ(Cell(4, 4)->blockImage->color.a, 1.0f);
    Step(0.001);
    Step(0.001);
    EXPECT_FALSE(node.Alive());
}

TEST_F(DropTest, ARowAndAColumnClearedByOneDropBreakTheirCrossingTwice) {
    GameGloble::gameTarget = std::make_shared<Tavrin::GameTarget>(Tavrin::TargetType::Clear, 0, "2=5");
    // Column 0 lacks row 3 and row 4 lacks column 1. The shape covers (3, 0), (3, 1) and (4, 1),
    // so it closes both lines, which cross at (4, 0).
    Paint({"#", "#", "#", "", "2.######", "#", "#", "#"});
    Cell(4, 0)->SetIceLevel(12);  // two layers of vine on the crossing
    Hold(14, PosOf(3, 0));        // cells (0,0) (0,1) (1,1)
    ASSERT_TRUE(game->CanDropShape(Cell(3, 0)));
    const double check = DropAndCheck();
    EXPECT_TRUE(scorePopup->goodObj->ActiveSelf());
    // Seven cells each way after the frame's wait, then the last one's fade.
    RunTo(check + 0.001 + 6 * 0.05 + 0.3);
    Block* crossing = Cell(4, 0);
    // The row and the column each take one of the two layers, so the obstacle is gone but the
    // block under it stays.
    EXPECT_EQ(crossing->iceLevel, 0);
    EXPECT_TRUE(crossing->isFilled);
    // The vine is theme 1 and is reported as target 2, one above its theme. The report comes once,
    // with the last layer.
    EXPECT_EQ(TargetCount(2), 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].pos, crossing->GetNode()->WorldPosition());
    EXPECT_EQ(reported[0].size, crossing->iceSize());
    for (int i = 1; i < 8; ++i) {
        EXPECT_FALSE(Cell(4, i)->isFilled) << i;
        if (i != 4) {
            EXPECT_FALSE(Cell(i, 0)->isFilled) << i;
        }
    }
    EXPECT_TRUE(Cell(3, 1)->isFilled);  // the shape's third cell stays
    EXPECT_EQ(GameGloble::nowPlayData->contiblockNum, 1);
    EXPECT_EQ(GameGloble::nowPlayData->maxConti, 2);
    // Two lines of eight make 16 hits, and the two spent on the vine clear no block.
    EXPECT_EQ(GameGloble::nowPlayData->blockNum, 14);
}

// The nearest cell and the one after it break at once, then the broken stretch grows by one cell
// at each end every 0.05 s. From 3 it goes {3, 4}, then 2 to 5. Column 7 has no cell after it, so
// it starts alone and needs seven steps to reach column 0, whereas a start at 0 needs six.
TEST_F(DropTest, TheBreakSpreadsOutwardOneCellEveryFiftyMilliseconds) {
    struct Case {
        int nearest;
        std::map<int, std::set<int>> brokenByStep;  // step of 0.05 s → columns broken by then
    };
    const Case cases[] = {
        {3, {{0, {3, 4}}, {1, {2, 3, 4, 5}}, {2, {1, 2, 3, 4, 5, 6}}, {3, {0, 1, 2, 3, 4, 5, 6, 7}}}},
        {7,
         {{0, {7}},
          {1, {6, 7}},
          {3, {4, 5, 6, 7}},
          {6, {1, 2, 3, 4, 5, 6, 7}},
          {7, {0, 1, 2, 3, 4, 5, 6, 7}}}},
        {0, {{0, {0, 1}}, {6, {0, 1, 2, 3, 4, 5, 6, 7}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nearest);
        board->CreateBoard(false, BoardSize::X8);
        Paint({"", "########"});
        const double start = world->Time();
        // The shift of 40 is across the row and must not change which column counts as nearest.
        game->BreakThisLine(*game->GetEntireRow(1), PosOf(1, c.nearest) + engine::Vec2{0, 40});
        std::set<std::pair<int, int>> expected;
        for (const auto& [stepIndex, columns] : c.brokenByStep) {
            if (stepIndex > 0) {
                RunTo(start + 0.05 * stepIndex - 0.001);
                // One millisecond earlier the number of broken cells must still differ, which pins
                // the step to its moment.
                EXPECT_NE(Broken(1).size(), columns.size()) << stepIndex;
                RunTo(start + 0.05 * stepIndex);
            }
            expected.clear();
            for (int col : columns) expected.insert({1, col});
            EXPECT_EQ(Broken(1), expected) << stepIndex;
        }
        // The slowest case ends at 0.35 + 0.3 = 0.65 s, so no fade is left when the board is reset
        // for the next one.
        RunTo(start + 0.8);
    }
}

TEST_F(DropTest, BrokenLinesStartTheFrameAfterTheScore) {
    Paint({"########"});
    // The call itself breaks nothing; the first pair goes in the frame that follows.
    game->BreakAllCompletedLines({*game->GetEntireRow(0)}, {}, PosOf(0, 0), engine::Color::White());
    EXPECT_TRUE(Broken(0).empty());
    Step();
    EXPECT_EQ(Broken(0), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}}));
}

TEST_F(DropTest, AnItemIsReportedOnceAndAColourBlockNever) {
    GameGloble::gameTarget =
        std::make_shared<Tavrin::GameTarget>(Tavrin::TargetType::Collect, 0, "12=5|3=5|1=5");
    Paint({"", "", "", "", "", "", "1234#678", "", ""});
    for (int r = 0; r < 8; ++r)
        if (r != 6) Cell(r, 3)->SetBlockId(5);
    Cell(6, 3)->SetBlockId(12);  // an item on the crossing of row 6 and column 3
    // The row reaches the crossing after four steps, at 0.2 s, and the column after five, at 0.25
    // s. The second hit finds the item already cleared and must not report it again.
    game->BreakThisLine(*game->GetEntireRow(6), PosOf(6, 7));
    game->BreakThisLine(*game->GetEntireColumn(3), PosOf(0, 3));
    RunTo(world->Time() + 0.8);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].id, 12);
    EXPECT_EQ(reported[0].pos, Cell(6, 3)->GetNode()->WorldPosition());
    EXPECT_EQ(reported[0].size, Cell(6, 3)->itemSize());
    EXPECT_FALSE(Cell(6, 3)->isItem);
    // Colour blocks show their clear effect instead.
    EXPECT_GT(effectLayer->GetNode()->ChildCount(), 10u);
}

TEST_F(DropTest, TheLastLayerOfAnObstacleIsReportedWithItsSizeAndCrushes) {
    GameGloble::gameTarget = std::make_shared<Tavrin::GameTarget>(Tavrin::TargetType::Clear, 0, "4=5|1=5");
    Paint({"########"});
    // Code 31 is theme 3, reported as target 4. Code 2 is theme 0, which would be target 1, but a
    // layer remains, so no report is due.
    Cell(0, 2)->SetIceLevel(31);  // one bubble layer
    Cell(0, 5)->SetIceLevel(2);   // two ice layers: one goes, nothing reported
    // Lets a frame pass with the obstacles in place before the break begins.
    Step();
    game->BreakThisLine(*game->GetEntireRow(0), PosOf(0, 0));
    RunTo(world->Time() + 0.5);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].id, 4);
    EXPECT_EQ(reported[0].size, Cell(0, 2)->bubbleSize());
    EXPECT_EQ(Cell(0, 5)->iceLevel, 1);
    EXPECT_TRUE(Cell(0, 2)->isFilled);
    EXPECT_NE(effectLayer->GetNode()->FindChild("BubbleCrush"), nullptr);
    EXPECT_EQ(bubbleLayer->GetNode()->FindChild("0-2"), nullptr);
}

TEST_F(DropTest, AScoreReachingTheDailyWinSendsTheShapeBackAndWins) {
    GameGloble::gameMode = GameMode::DailyChallenge;
    std::vector<std::string> calls;
    bool held = true;
    // The shape has been sent back when the win arrives with no shape held any more.
    modules.daily.end = [&](Tavrin::BlockGameManager& g, bool win) {
        if (held && !g.currentShape) {
            calls.push_back("back");
            held = false;
        }
        calls.push_back(win ? "won" : "lost");
    };
    Hold(0, PosOf(0, 0));
    // The win is set at 600: 599 stays silent and the next point triggers it.
    Model().AddNowScore(599);
    EXPECT_TRUE(calls.empty());
    Model().AddNowScore(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"back", "won"}));
    game->currentShape = nullptr;
    // Going further past the limit calls the end again, so the handler has to cope with repeated
    // wins.
    Model().AddNowScore(5);
    EXPECT_EQ(calls.back(), "won");
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(DropTest, ADropAfterARevivesCountsItsSteps) {
    Model().ReviveNum.SetValue(1);
    // A reference, so it shows what the drop adds later.
    const std::vector<bool>& drops = modules.props.drops;
    ShapeInfo* shape = Hold(1, PosOf(0, 0));
    // Turned to the right, the shape reaches down from its anchor, which is why (1, 0) is filled
    // at the end.
    shape->RecoveryRotateInfo(Tavrin::ShapeRotateType::Right);
    ASSERT_TRUE(game->CanDropShape(Cell(0, 0)));
    game->HandleShapePlace();
    // The step is counted within HandleShapePlace itself, without waiting for the landing.
    EXPECT_EQ(Model().AfterReviveStep.Value(), 1);
    EXPECT_EQ(drops, (std::vector<bool>{true}));
    EXPECT_TRUE(Cell(1, 0)->isFilled);
}

}  // namespace
}  // namespace board_test
