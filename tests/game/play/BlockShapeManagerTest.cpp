/*
 * Plays through the life of the three shape slots under the board with the game clock advanced by
 * hand. Slots are filled from the level system's pool, a saved record, the revive table or shapes
 * set aside by the one-block prop. After a fill or a move, the dead-board check dims shapes that
 * do not fit, hints at a last single placement, saves a classic game or ends it. Many of these
 * steps run after a delay, so the tests look just before and just after each moment. Board, pool,
 * mode and game state are shared, which is why each test starts by setting up the board.
 */
#include <algorithm>

#include "game/play/PlayFixture.h"

namespace play_test {
namespace {

class SlotFillTest : public PlayTest {};

TEST_F(SlotFillTest, StartGameFillsEverySlotFromThePoolATenthOfASecondLater) {
    EmptyBoardInPlay();
    PutShapes({3, 3, 3});
    auto& pool = Levels().shapeBlockProbabilityPool;
    // The slots take ids from the front of the pool in slot order, so the fourth id is what
    // remains.
    pool = {5, 6, 7, 1};
    const double start = world->Time();
    shapes->StartGame();
    EXPECT_EQ(SlotShapeId(0), -1) << "cleared at once";
    RunTo(start + 0.09);
    EXPECT_EQ(SlotShapeId(0), -1);
    RunTo(start + 0.1);
    EXPECT_EQ(SlotShapeId(0), 5);
    EXPECT_EQ(SlotShapeId(1), 6);
    EXPECT_EQ(SlotShapeId(2), 7);
    EXPECT_EQ(pool, std::vector<int>{1});
}

TEST_F(SlotFillTest, SlotsAreRefilledOnlyWhenAllAreEmpty) {
    EmptyBoardInPlay();
    // One shape still in a slot blocks the refill, so the two empty slots stay empty until slot 1
    // is cleared as well.
    PutShapes({-1, 4, -1});
    Levels().shapeBlockProbabilityPool = {5, 6, 7};
    shapes->FillShapeContainer();
    EXPECT_EQ(SlotShapeId(0), -1);
    EXPECT_EQ(SlotShapeId(1), 4);
    Slot(1)->Clear();
    shapes->FillShapeContainer();
    EXPECT_EQ(SlotShapeId(0), 5);
    EXPECT_EQ(SlotShapeId(1), 6);
    EXPECT_EQ(SlotShapeId(2), 7);
}

TEST_F(SlotFillTest, AnIdentifierTheCatalogueLacksLeavesItsSlotEmpty) {
    EmptyBoardInPlay();
    PutShapes({-1, -1, -1});
    // The unknown id is used up without moving the others along: 7 still lands in slot 2.
    Levels().shapeBlockProbabilityPool = {5, 999, 7};
    shapes->FillShapeContainer();
    EXPECT_EQ(SlotShapeId(0), 5);
    EXPECT_EQ(SlotShapeId(1), -1);
    EXPECT_EQ(SlotShapeId(2), 7);
}

TEST_F(SlotFillTest, ANewShapePopsTo1Point2AndSettlesAtItsRestingSize) {
    EmptyBoardInPlay();
    const double start = world->Time();
    Slot(0)->CreateShape(Shape(5));
    engine::Node* node = SlotShape(0)->GetNode();
    EXPECT_EQ(node->Parent(), Slot(0)->GetNode());
    EXPECT_EQ(node->SiblingIndex(), 0);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 0.0f);
    // Short steps make the sample fall on the peak. The shape grows from 0 to 1.2 in 0.2 s and
    // shrinks to 0.9 in the next 0.12 s.
    RunTo(start + 0.2, 0.01);
    EXPECT_NEAR(node->LocalScale().x, 1.2f, 1e-4);
    RunTo(start + 0.32, 0.01);
    EXPECT_NEAR(node->LocalScale().x, 0.9f, 1e-4);
}

TEST_F(SlotFillTest, ARestoredShapeTakesItsSavedOrientationButShowsItsKindsCurrentColour) {
    EmptyBoardInPlay();
    const std::string colourNow = Shape(5)->Info()->blockImage;
    // An entry starts with the slot and the shape id and ends with the rotation, where 1 means
    // Right. Entries may come in any slot order. Slot 5 does not exist, so that entry must be
    // ignored and not written past the last slot.
    shapes->StartGameFromRecord({{2, 5, 7, 1}, {0, 3, 2, 0}, {5, 3, 0, 0}, {1, 999, 0, 0}});
    EXPECT_EQ(SlotShapeId(0), 3);
    EXPECT_EQ(SlotShapeId(1), -1) << "an unknown shape is skipped";
    ASSERT_EQ(SlotShapeId(2), 5);
    EXPECT_EQ(SlotShape(2)->NowRotateType, Tavrin::ShapeRotateType::Right);
    EXPECT_EQ(SlotShape(2)->blockImage, colourNow);
    EXPECT_FLOAT_EQ(SlotShape(2)->GetNode()->LocalScale().x, 0.9f) << "no pop";
}

// --- the dead-board check ---

class DeadBoardCheckTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        EmptyBoardInPlay();
        // The offer is counted but its callback is not called, so no answer to a revive offer
        // arrives during these tests.
        screens.reviveOffer = [this](std::function<void(bool)>) { ++offers; };
    }
    // Reads the first block and lets it stand for the whole shape, so the shape must have at least
    // one block.
    static float Alpha(ShapeInfo* shape) { return shape->ShapeBlocks.front().image->color.a; }
    int offers = 0;
};

TEST_F(DeadBoardCheckTest, ShapesThatFitNowhereAreHalfTransparentAndOneSinglePlacementIsHinted) {
    // Only the two cells of row 0, columns 6 and 7 are free: shape 1 (two in a row) fits exactly once.
    Paint({"666666..", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666"});
    PutShapes({3, 1, 5});
    shapes->CheckOnBoardShapeStatus();
    EXPECT_FLOAT_EQ(Alpha(SlotShape(0)), 0.5f);
    EXPECT_FLOAT_EQ(Alpha(SlotShape(1)), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(SlotShape(2)), 0.5f);
    ASSERT_TRUE(Levels().CheckGuideLastOne());
    EXPECT_TRUE(Cell(0, 6)->showGuideAnim);
    EXPECT_TRUE(Cell(0, 7)->showGuideAnim);
    // One shape that still fits is enough to keep the game going, even though the other two are
    // dimmed.
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
}

TEST_F(DeadBoardCheckTest, NoHintWhenTheOnlyFittingShapeHasSeveralPlacements) {
    // With columns 5 to 7 free, shape 1 fits at 5-6 and at 6-7, so there is no single last
    // placement to point at.
    Paint({"66666...", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666"});
    PutShapes({1, 5, -1});
    shapes->CheckOnBoardShapeStatus();
    EXPECT_FALSE(Levels().CheckGuideLastOne());
}

TEST_F(DeadBoardCheckTest, AShapeThatWouldFitOnlyAfterATurnCountsAsNotFitting) {
    // One free column of three: the upright bar would fit, the lying one does not.
    Paint({".6666666", ".6666666", ".6666666", "66666666", "66666666", "66666666", "66666666", "66666666"});
    // The empty slots do not count as something that can still be placed, so the one bar decides
    // the result.
    PutShapes({3, -1, -1});
    shapes->CheckOnBoardShapeStatus();
    EXPECT_EQ(GameGloble::gameState, GameState::Fail);
}

TEST_F(DeadBoardCheckTest, ClassicPlaySavesTheBoardAndSlotsWhenTheGameGoesOn) {
    Paint({"12......"});
    PutShapes({3, -1, 5});
    SlotShape(2)->RecoveryRotateInfo(Tavrin::ShapeRotateType::Right);
    game->currentGameDuration = 42.7;
    shapes->CheckOnBoardShapeStatus();
    auto& levels = Levels();
    // A cell record is row, column and painted digit; free cells leave no record.
    EXPECT_EQ(levels.AllBlockRecordDatas, (std::vector<Tavrin::BlockRecordData>{{0, 0, 1}, {0, 1, 2}}));
    // The empty middle slot is not saved. Each record keeps its own slot index, so the second one
    // says 2 and the shapes return to their old places.
    ASSERT_EQ(levels.AllBlockShapeDatas.size(), 2u);
    EXPECT_EQ(levels.AllBlockShapeDatas[0].index, 0);
    EXPECT_EQ(levels.AllBlockShapeDatas[0].shapeID, 3);
    EXPECT_EQ(levels.AllBlockShapeDatas[1].index, 2);
    EXPECT_EQ(levels.AllBlockShapeDatas[1].rotateType, 1);
    // The duration is saved in whole seconds with the fraction cut off, so 42.7 becomes 42.
    EXPECT_EQ(levels.currentGameDuration->Value(), 42);
}

TEST_F(DeadBoardCheckTest, NothingIsSavedInOtherModesOrWhileTheGuideRuns) {
    struct Case {
        const char* what;
        GameMode mode;
        bool guiding;
    };
    // Each case leaves a single reason not to save: the daily case has its guide finished, and the
    // guide case runs in the normal mode.
    const Case cases[] = {{"daily", GameMode::DailyChallenge, false}, {"guide", GameMode::Normal, true}};
    for (const auto& c : cases) {
        // Records are cleared per case so that nothing saved earlier can be mistaken for the
        // result of this check.
        Levels().ResetAllLevelRecordData();
        GameGloble::gameMode = c.mode;
        modules.guide.hasFinishAllGuide = [g = c.guiding] { return !g; };
        Paint({"1......."});
        PutShapes({3, -1, -1});
        shapes->CheckOnBoardShapeStatus();
        EXPECT_TRUE(Levels().AllBlockRecordDatas.empty()) << c.what;
        EXPECT_TRUE(Levels().AllBlockShapeDatas.empty()) << c.what;
    }
}

TEST_F(DeadBoardCheckTest, TheCheckDoesNothingAfterTheGameFailedOrEnded) {
    Paint({".6666666", ".6666666", ".6666666", "66666666", "66666666", "66666666", "66666666", "66666666"});
    PutShapes({3, -1, -1});
    for (GameState state : {GameState::Fail, GameState::End}) {
        GameGloble::EnterGameState(state);
        shapes->CheckOnBoardShapeStatus();
        EXPECT_EQ(GameGloble::gameState, state);
        // The bar fits nowhere, so a check that ran would have dimmed it to 0.5. Full opacity
        // shows that it stopped before touching the shapes.
        EXPECT_FLOAT_EQ(Alpha(SlotShape(0)), 1.0f);
    }
}

TEST_F(DeadBoardCheckTest, OnlyOneShapeLeftThatFitsNowhereIsWhatRefusesAPickUp) {
    Paint({".6666666", ".6666666", ".6666666", "66666666", "66666666", "66666666", "66666666", "66666666"});
    struct Case {
        std::vector<int> slots;
        bool refused;
    };
    // No shapes at all is refused too. Two bars are not refused although neither fits, because the
    // answer concerns a lone shape. Shape 0 alone still fits in the free column.
    const Case cases[] = {
        {{3, -1, -1}, true}, {{-1, -1, -1}, true}, {{3, 3, -1}, false}, {{0, -1, -1}, false}};
    for (const auto& c : cases) {
        PutShapes(c.slots);
        EXPECT_EQ(shapes->IsOnlyOneAndCanNotPlace(), c.refused) << ::testing::PrintToString(c.slots);
    }
}

// --- the revive supply ---

class ReviveSupplyTest : public PlayTest {};

TEST_F(ReviveSupplyTest, ShapesInTheSlotsGoBackToThePoolAsReviveLevelSays) {
    struct Case {
        int reviveLevel;
        std::vector<int> pool;
    };
    // At level 0 the slot shapes are dropped. At level 1 they join the end of the pool in slot
    // order. From level 2 on they are put at the front one by one, so 3, 4, 5 end up as 5, 4, 3.
    const Case cases[] = {{0, {9, 8}}, {1, {9, 8, 3, 4, 5}}, {2, {5, 4, 3, 9, 8}}, {5, {5, 4, 3, 9, 8}}};
    for (const auto& c : cases) {
        EmptyBoardInPlay();
        SetRemote({{"revive_level", c.reviveLevel}});
        Levels().shapeBlockProbabilityPool = {9, 8};
        PutShapes({3, 4, 5});
        int poolEvents = 0;
        auto counting = Levels().onPoolChange.Connect([&] { ++poolEvents; });
        shapes->GameRevive();
        EXPECT_EQ(Levels().shapeBlockProbabilityPool, c.pool) << "reviveLevel " << c.reviveLevel;
        // All three returned shapes share one change event, and none is raised when nothing goes
        // back.
        EXPECT_EQ(poolEvents, c.reviveLevel > 0 ? 1 : 0);
        EXPECT_EQ(SlotShapeId(0), -1);
        Frames(10);
    }
}

TEST_F(ReviveSupplyTest, TheReviveShapesComeATenthLaterAndTheCheckHalfASecondAfterThat) {
    EmptyBoardInPlay();
    auto config = std::make_unique<Tavrin::GameConfig>();
    // These are positions in the catalogue, not shape ids. The table has no third entry, so slot 2
    // falls back to the catalogue's first shape and not to the table's own first value, 4.
    config->ReviveBlocksId = {4, 0};
    Tavrin::GameConfig::Override(std::move(config));
    // Nothing fits on a full board: the check that follows the fill ends the game.
    Paint({"66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666"});
    PutShapes({3, 4, 5});
    int offers = 0;
    screens.reviveOffer = [&](std::function<void(bool)>) { ++offers; };
    const double start = world->Time();
    shapes->GameRevive();
    RunTo(start + 0.1);
    const auto& catalogue = Tavrin::ShapesConfig::Instance().Shapes;
    EXPECT_EQ(SlotShapeId(0), catalogue[4].blockID);
    EXPECT_EQ(SlotShapeId(1), catalogue[0].blockID);
    EXPECT_EQ(SlotShapeId(2), catalogue[0].blockID) << "a slot beyond the table gets the first entry";
    // The fill came at 0.1 and the check follows 0.5 s later, so at 0.59 the game still plays on a
    // full board and at 0.6 it fails.
    RunTo(start + 0.59);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    RunTo(start + 0.6);
    EXPECT_EQ(GameGloble::gameState, GameState::Fail);
}

// --- the one-block swap ---

class OneBlockSwapTest : public PlayTest {};

TEST_F(OneBlockSwapTest, SwitchingOnSetsTheShapesAsideAndOffBringsThemBack) {
    EmptyBoardInPlay();
    PutShapes({5, -1, 7});
    const double start = world->Time();
    PropSwitches::SetOneBlock(true);
    // The shapes are remembered at once, before the shrink starts to clear the slots. An empty
    // slot is kept as null so that it comes back empty.
    EXPECT_TRUE(shapes->haveBackDatas);
    EXPECT_EQ(shapes->backDatas[0], Shape(5));
    EXPECT_EQ(shapes->backDatas[1], nullptr);
    EXPECT_EQ(shapes->backDatas[2], Shape(7));
    RunTo(start + 0.1, 0.01);
    EXPECT_GT(SlotShape(0)->GetNode()->LocalScale().x, 0.0f) << "shrinking";
    EXPECT_LT(SlotShape(0)->GetNode()->LocalScale().x, 0.9f);
    RunTo(start + 0.2, 0.01);
    EXPECT_EQ(SlotShapeId(0), -1) << "cleared when the shrink ends";
    // Clearing and filling happen in separate steps: the slots are empty when the 0.2 s shrink
    // ends, and the one-cell shapes appear one step later.
    Step(0.01);
    const int oneCell = Tavrin::ShapesConfig::Instance().Shapes.front().blockID;
    EXPECT_EQ(SlotShapeId(0), oneCell);
    EXPECT_EQ(SlotShapeId(1), oneCell);
    EXPECT_EQ(SlotShapeId(2), oneCell);

    const double off = world->Time();
    PropSwitches::SetOneBlock(false);
    RunTo(off + 0.2, 0.01);
    Step(0.01);
    EXPECT_EQ(SlotShapeId(0), 5);
    EXPECT_EQ(SlotShapeId(1), -1);
    EXPECT_EQ(SlotShapeId(2), 7);
    // Once the shapes are back the flag must drop, or a later fill would bring the same shapes out
    // again.
    EXPECT_FALSE(shapes->haveBackDatas);
}

TEST_F(OneBlockSwapTest, TheSetAsideShapesReturnWhenTheOneCellShapesAreUsedUp) {
    EmptyBoardInPlay();
    PutShapes({5, 6, 7});
    PropSwitches::SetOneBlock(true);
    // Long enough for the 0.2 s shrink and the fill after it, so the slots now hold the one-cell
    // shapes.
    Advance(0.3);
    // The prop is used up by a drop: no switch-off, the one-cell shapes are placed one by one.
    shapes->ClearContainers();
    // With every slot empty, the fill uses the set-aside shapes before it turns to the pool.
    shapes->FillShapeContainer();
    EXPECT_EQ(SlotShapeId(0), 5);
    EXPECT_EQ(SlotShapeId(1), 6);
    EXPECT_EQ(SlotShapeId(2), 7);
    EXPECT_FALSE(shapes->haveBackDatas);
}

TEST_F(OneBlockSwapTest, NothingMoreHappensWhenThePlayScreenIsGoneBeforeTheWaitEnds) {
    EmptyBoardInPlay();
    PutShapes({5, 6, 7});
    PropSwitches::SetOneBlock(true);
    // Stops halfway through the 0.2 s shrink, so the swap still has work waiting when the play
    // screen is destroyed.
    Advance(0.1);
    game->GetNode()->Destroy();
    Frames(1);
    EXPECT_NO_FATAL_FAILURE(Advance(0.5));
    // The 0.5 s ran well past the end of the swap, and nothing that was still waiting may have
    // brought the manager back.
    EXPECT_FALSE(BlockShapeManager::IsInited());
}

}  // namespace
}  // namespace play_test
