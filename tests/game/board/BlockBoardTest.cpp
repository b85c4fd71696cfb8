/*
 * Checks the cell board from its construction to the test of whether a shape fits, by reading cell
 * state straight after the calls. The tests start from a plain 8 × 8 board, write blocks and
 * obstacles into it, clear them, and move the virtual clock where a fade, a reveal or the end of a
 * frame has to pass. Much of it rests on a cell having several values that change at different
 * moments: identifier, filled flag, obstacle layers and shown picture. An animated clear drops the
 * identifier at once, while the filled flag falls when the fade is over.
 */
#include <set>

#include "game/board/BoardFixture.h"
#include "game/levels/GameLevel.h"
#include "game/levels/GameLevelSystem.h"

namespace board_test {
namespace {

class BlockBoardTest : public BoardTest {
  protected:
    void SetUp() override {
        // The base builds the scene and sets `board`, so it has to run before CreateBoard.
        BoardTest::SetUp();
        board->CreateBoard(false, BoardSize::X8);
    }
    // The comparison is exact: a cell part of the way to full alpha still counts as hidden.
    static bool Revealed(const Block* b) { return b->boardImage->color.a == 1.0f; }
    int RevealedCount() const {
        int n = 0;
        for (Block* b : board->allBlocks) n += Revealed(b) ? 1 : 0;
        return n;
    }
};

TEST_F(BlockBoardTest, SameSizeWithoutRevealResetsTheCellsInPlace) {
    Paint({"########"});
    // A copy, because allBlocks itself changes on a rebuild. Once the old cells are destroyed
    // these pointers serve as addresses to compare and must not be dereferenced.
    const std::vector<Block*> before = board->allBlocks;
    const size_t children = board->boardContent->ChildCount();

    board->CreateBoard(false, BoardSize::X8);
    // Equal pointers in equal order show that the cells were reused, and the child count shows
    // that no second set was added beside them.
    EXPECT_EQ(board->allBlocks, before);
    EXPECT_EQ(board->boardContent->ChildCount(), children);
    for (Block* b : board->allBlocks) EXPECT_FALSE(b->isFilled);

    // Asking for the reveal rebuilds: the old cells go at the end of the frame.
    board->CreateBoard(true, BoardSize::X8);
    // The children are counted after the frame has ended, when 64 means that the old cells have
    // left and the new ones remain alone.
    Step();
    std::set<Block*> old(before.begin(), before.end());
    for (Block* b : board->allBlocks) EXPECT_EQ(old.count(b), 0u);
    EXPECT_EQ(board->boardContent->ChildCount(), 64u);
}

TEST_F(BlockBoardTest, OldSizeCodesBuildTheLayoutsOfTheirNewCodes) {
    struct Case {
        BoardSize size;
        int side;
        int cell;
    };
    // The sides run 8, 10, 10, 8, so the board both grows and shrinks, and also passes between two
    // codes of the same side.
    for (const Case& c : {Case{BoardSize::Old_X8, 8, 116}, Case{BoardSize::X10, 10, 92},
                          Case{BoardSize::Old_X10, 10, 92}, Case{BoardSize::X8, 8, 116}}) {
        board->CreateBoard(false, c.size);
        // nowBoardSize keeps the code that was asked for, even an old one; the side and the cell
        // size are what the two codes share.
        EXPECT_EQ(board->nowBoardSize, c.size);
        EXPECT_EQ(board->boardSize, c.side);
        EXPECT_EQ(board->blockSize, c.cell);
        ASSERT_EQ(board->allBlocks.size(), size_t(c.side * c.side));
        const Block* last = board->allBlocks.back();
        EXPECT_EQ(last->rowID, c.side - 1);
        EXPECT_EQ(last->columnID, c.side - 1);
        // allBlocks is stored row by row: row 2, column 1 is entry 17 at side 8 and entry 21 at
        // side 10.
        EXPECT_EQ(board->GetBlock(2, 1), board->allBlocks[size_t(2 * c.side + 1)]);
    }
}

TEST_F(BlockBoardTest, TheBoardHandsItsCellsToTheLevelSystem) {
    // Bound by reference, so the 100 cells seen after the second CreateBoard come from the level
    // system's own list and not from a copy taken at size 64.
    auto& cells = Tavrin::Game::Instance().GetSystem<Tavrin::GameLevelSystem>()->nowLevelAllBlocks;
    ASSERT_EQ(cells.size(), 64u);
    EXPECT_EQ(cells[9], board->allBlocks[9]);
    board->CreateBoard(false, BoardSize::X10);
    EXPECT_EQ(cells.size(), 100u);
}

// Diagonal i turns on at 0.2 + 0.033 · i seconds, so the last one, i = 14, comes at 0.662, and one
// further step gives 0.695. The times passed to RunTo are absolute, so the clock must not be moved
// before the board is created.
TEST_F(BlockBoardTest, RevealOfAnEightWideBoardTakesPointTwoPlusFifteenDiagonals) {
    board->CreateBoard(true, BoardSize::X8);
    EXPECT_EQ(RevealedCount(), 0);
    const double step = 0.033;
    RunTo(0.2 - 0.001);
    EXPECT_EQ(RevealedCount(), 0);
    RunTo(0.2);
    // The first diagonal is the top-right corner alone.
    EXPECT_EQ(RevealedCount(), 1);
    EXPECT_TRUE(Revealed(Cell(0, 7)));
    // Diagonal i holds min(i, 14 − i) + 1 cells, the sweep ends in the bottom-left corner.
    int expected = 1;
    // Each diagonal is checked 1 ms before its moment, with the old total, and again on it. The
    // total goes 1, 3, 6 and so on, reaches 36 after the long diagonal i = 7, and ends at 64.
    for (int i = 1; i < 15; ++i) {
        RunTo(0.2 + step * i - 0.001);
        EXPECT_EQ(RevealedCount(), expected) << i;
        RunTo(0.2 + step * i);
        expected += std::min(i, 14 - i) + 1;
        EXPECT_EQ(RevealedCount(), expected) << i;
    }
    EXPECT_EQ(RevealedCount(), 64);
    EXPECT_TRUE(Revealed(Cell(7, 0)));
    EXPECT_NEAR(0.2 + 15 * step, 0.695, 1e-12);
}

TEST_F(BlockBoardTest, AMissingCellOnTheRevealPathIsLoggedAndSkipped) {
    board->CreateBoard(true, BoardSize::X8);
    // `blocks` takes the column first, the reverse of Cell(row, column): this entry is row 0,
    // column 7, as the logged text confirms. It is the first cell the reveal visits.
    board->blocks[7][0] = nullptr;
    // Cell (1, 6) lies on diagonal 1 + (7 − 6) = 2, due at 0.266 s, so by 0.3 s it shows that the
    // sweep went on past the gap.
    RunTo(0.3);
    EXPECT_TRUE(log->Has("FindAnimBlocks nowRow:0,nowColumn:7"));
    EXPECT_TRUE(Revealed(Cell(1, 6)));
}

// An obstacle code holds the theme in its tens and the number of layers in its units: 23 is theme
// 2 with 3 layers, 59 is theme 5 with 9. A code with no units, such as 20, or a negative one
// leaves the cell without an obstacle. Theme 3 is drawn by the bubble layer instead of the cell's
// own ice image.
TEST_F(BlockBoardTest, ObstacleCodes) {
    struct Case {
        int code;
        int layers;
        int theme;
        bool onBubbleLayer;
    };
    const Case cases[] = {{0, 0, 0, false},  {10, 0, 0, false}, {20, 0, 0, false}, {-7, 0, 0, false},
                          {23, 3, 2, false}, {1, 1, 0, false},  {35, 5, 3, true},  {59, 9, 5, false}};
    for (const Case& c : cases) {
        Block* b = Cell(4, 4);
        b->SetBlockId(2);
        b->SetIceLevel(c.code);
        // The bubble picture is looked up after a frame has passed, both here and after the clear
        // below.
        Step();
        EXPECT_EQ(b->iceLevel, c.layers) << c.code;
        // GetIceData gives back the whole code, theme included, but 0 when there are no layers, so
        // 10 and 20 do not come back as themselves.
        EXPECT_EQ(b->GetIceData(), c.layers ? c.code : 0) << c.code;
        if (c.layers) {
            EXPECT_EQ(b->iceTheme, c.theme) << c.code;
        }
        const bool iceShown = b->iceImage->GetNode()->ActiveSelf();
        EXPECT_EQ(iceShown, c.layers > 0 && !c.onBubbleLayer) << c.code;
        // Bubble nodes are named "row-column" after their cell.
        engine::Node* bubble = bubbleLayer->GetNode()->FindChild("4-4");
        EXPECT_EQ(bubble != nullptr && bubble->ActiveSelf(), c.onBubbleLayer) << c.code;
        if (c.onBubbleLayer) {
            EXPECT_EQ(bubble->GetComponent<engine::Image>()->sprite, "bubble_5");
            EXPECT_EQ(bubble->Size(), b->iceSize() * 1.2f);
            EXPECT_EQ(bubble->WorldPosition(), b->GetNode()->WorldPosition());
        } else if (c.layers) {
            EXPECT_EQ(b->iceImage->sprite, Tavrin::ThemesConfig::Instance().GetIceImage(c.code));
        }
        // Without animation the clear removes all layers in one call, even five or nine, which
        // lets the next case reuse the same cell.
        b->ClearBlock(false);
        Step();
        EXPECT_EQ(bubbleLayer->GetNode()->FindChild("4-4"), nullptr) << c.code;
    }
}

// Code 12 is theme 1 with two layers. ClearBlock returns true when the hit was spent on a layer
// and false when it reached the block, so the caller can tell the two apart. The block below keeps
// its identifier 5 until the third hit.
TEST_F(BlockBoardTest, TwoLayersSurviveTwoClearsAndTheThirdEmptiesTheCell) {
    Block* b = Cell(2, 3);
    b->SetBlockId(5);
    b->SetIceLevel(12);
    EXPECT_TRUE(b->ClearBlock(true));
    EXPECT_EQ(b->iceLevel, 1);
    EXPECT_EQ(b->iceImage->sprite, "timbo_1");
    EXPECT_TRUE(b->ClearBlock(true));
    EXPECT_EQ(b->iceLevel, 0);
    EXPECT_FALSE(b->iceImage->GetNode()->ActiveSelf());
    EXPECT_TRUE(b->isFilled);
    EXPECT_EQ(b->blockID, 5);
    EXPECT_FALSE(b->ClearBlock(true));
    EXPECT_EQ(b->blockID, -1);
}

TEST_F(BlockBoardTest, AClearedCellCountsAsFilledDuringItsFade) {
    Block* b = Cell(0, 0);
    b->SetBlockId(3);
    const double start = world->Time();
    EXPECT_FALSE(b->ClearBlock(true));
    EXPECT_EQ(b->blockID, -1);
    EXPECT_TRUE(b->isFilled);
    // The block is counted when the clear begins, not when the 0.3 s fade ends.
    EXPECT_EQ(Tavrin::GameGloble::nowPlayData->blockNum, 1);
    RunTo(start + 0.3 - 0.001);
    EXPECT_TRUE(b->isFilled);
    EXPECT_LT(b->blockImage->color.a, 0.1f);
    RunTo(start + 0.3);
    EXPECT_FALSE(b->isFilled);
    EXPECT_TRUE(b->ShownSprite().empty());
}

// A preview can touch a cell that is fading out. Ending it must return to the cleared state, −1,
// and bring back neither the 5 from before the clear nor the 8 of the preview.
TEST_F(BlockBoardTest, AFadingCellKeepsItsClearedIdentifierWhenAPreviewEnds) {
    Block* b = Cell(0, 0);
    b->SetBlockId(5);
    b->ClearBlock(true);
    b->RefreshBlockImage("block_8", 8);
    b->ResetBlockImage();
    EXPECT_EQ(b->blockID, -1);
    EXPECT_TRUE(b->ShownSprite().empty());
    EXPECT_TRUE(b->isFilled);  // still fading
}

TEST_F(BlockBoardTest, ABlockSetDuringAnOldFadeIsNotEmptiedByIt) {
    Block* b = Cell(0, 0);
    b->SetBlockId(3);
    b->ClearBlock(true);
    RunTo(world->Time() + 0.1);
    // The clear without animation cuts the first fade short at 0.1 s. The run below goes on to 0.6
    // s, well past 0.3 s, where a leftover of that fade would have emptied the new block.
    b->ClearBlock(false);
    b->SetBlockId(4);
    RunTo(world->Time() + 0.5);
    EXPECT_TRUE(b->isFilled);
    EXPECT_EQ(b->ShownSprite(), "block_4");
    EXPECT_EQ(b->blockImage->color.a, 1.0f);
}

TEST_F(BlockBoardTest, ItemAndColourIdentifiers) {
    Block* b = Cell(1, 1);
    b->SetBlockId(11);
    EXPECT_TRUE(b->isItem);
    EXPECT_TRUE(b->isFilled);
    EXPECT_EQ(b->ShownSprite(), "block_item_11");
    EXPECT_TRUE(b->itemImage->GetNode()->ActiveSelf());
    EXPECT_EQ(b->itemImage->sprite, "item_11");
    EXPECT_EQ(b->itemImage->color.a, 1.0f);

    // Identifiers 10 and 11 mark the border: 10 is still a colour, 11 already an item. Writing a
    // colour over an item must also hide the item's picture.
    b->SetBlockId(10);
    EXPECT_FALSE(b->isItem);
    EXPECT_FALSE(b->itemImage->GetNode()->ActiveSelf());
    EXPECT_EQ(b->ShownSprite(), "block_10");
    EXPECT_EQ(b->blockID, 10);

    Block* empty = Cell(1, 2);
    // An unknown identifier is logged and the cell stays as it was. An untouched cell has blockID
    // 0, unlike a cleared one, which has −1.
    for (int unknown : {0, 99, -3}) {
        log->Clear();
        empty->SetBlockId(unknown);
        EXPECT_TRUE(log->Has("未知方块" + std::to_string(unknown))) << unknown;
        EXPECT_FALSE(empty->isFilled);
        EXPECT_EQ(empty->blockID, 0);
    }
}

TEST_F(BlockBoardTest, PreviewRecolourIsUndoneButSurvivesAnObstacleClear) {
    Block* plain = Cell(0, 0);
    Block* item = Cell(0, 1);
    Block* ice = Cell(0, 2);
    plain->SetBlockId(2);
    item->SetBlockId(12);
    ice->SetBlockId(2);
    ice->SetIceLevel(3);
    // The preview changes picture and identifier of a colour block, while the item keeps its 12.
    for (Block* b : {plain, item, ice}) b->RefreshBlockImage("block_7", 7);
    EXPECT_EQ(plain->ShownSprite(), "block_7");
    EXPECT_EQ(plain->blockID, 7);
    EXPECT_EQ(item->blockID, 12);
    plain->ResetBlockImage();
    EXPECT_EQ(plain->ShownSprite(), "block_2");
    EXPECT_EQ(plain->blockID, 2);

    // The hit takes one of three layers and also makes the preview colour the block's own, so the
    // reset that follows finds 7 and not the earlier 2.
    EXPECT_TRUE(ice->ClearBlock(true));
    ice->ResetBlockImage();
    EXPECT_EQ(ice->ShownSprite(), "block_7");
    EXPECT_EQ(ice->blockID, 7);
}

TEST_F(BlockBoardTest, HintFramePulsesUntilHidden) {
    Block* b = Cell(3, 3);
    b->SetBlockId(1);
    b->ShowBlockGuide(true);
    EXPECT_TRUE(b->showGuideAnim);
    EXPECT_TRUE(b->guideImage->GetNode()->ActiveSelf());
    // The pulsing frame starts invisible, whereas the still one, shown with false, is at full
    // alpha at once.
    EXPECT_EQ(b->guideImage->color.a, 0.0f);
    RunTo(world->Time() + 1.0);
    EXPECT_GT(b->guideImage->color.a, 0.5f);
    b->HideBlockGuide();
    EXPECT_FALSE(b->showGuideAnim);
    EXPECT_FALSE(b->guideImage->GetNode()->ActiveSelf());
    b->ShowBlockGuide(false);
    EXPECT_EQ(b->guideImage->color.a, 1.0f);
    // Placing a block takes the frame away.
    b->SetBlockId(2);
    EXPECT_FALSE(b->showGuideAnim);
}

TEST_F(BlockBoardTest, GreyCoverFadesInAfterItsDelayAndOutOnRevive) {
    Block* b = Cell(5, 5);
    b->SetBlockId(1);
    const double start = world->Time();
    // The arguments are the duration, then the delay: the cover starts at 0.5 s and is complete at
    // 0.5 + 0.33 = 0.83 s. The revive then takes 0.3 s more, to 1.13 s.
    b->ShowBlockFail(0.33f, 0.5f);
    RunTo(start + 0.5);
    EXPECT_EQ(b->overImage->color.a, 0.0f);
    RunTo(start + 0.83);
    EXPECT_EQ(b->overImage->color.a, 1.0f);
    b->ShowBlockRevive(0.3f, engine::Ease::InQuart);
    RunTo(start + 1.13);
    EXPECT_EQ(b->overImage->color.a, 0.0f);
}

TEST_F(BlockBoardTest, MakeLevelWritesTheLayout) {
    auto level = std::make_shared<Tavrin::GameLevel>();
    level->boardSize = BoardSize::X10;
    // An entry reads row, column, block identifier, obstacle code. On the 10-wide board {4, 5, 2,
    // 23} lands in cell 45. Row 10 is one past the end, and 99 is no known block; both are logged
    // and the other entries are still written.
    level->blockDatas = {{0, 0, 3, 0}, {9, 9, 12, 0}, {4, 5, 2, 23}, {10, 0, 1, 0}, {2, 2, 99, 0}};
    board->MakeLevel(level);
    EXPECT_EQ(Tavrin::GameGloble::nowLevel, level);
    EXPECT_EQ(board->boardSize, 10);
    EXPECT_EQ(board->allBlocks[0]->blockID, 3);
    EXPECT_TRUE(board->allBlocks[99]->isItem);
    EXPECT_EQ(board->allBlocks[45]->GetIceData(), 23);
    EXPECT_TRUE(log->Has("[BlockBoardManager] level cell row 10 column 0 is off the board"));
    EXPECT_TRUE(log->Has("未知方块99"));

    // The same size again resets in place before writing.
    level->blockDatas = {{1, 1, 4, 0}};
    board->MakeLevel(level);
    EXPECT_FALSE(board->allBlocks[0]->isFilled);
    EXPECT_EQ(board->allBlocks[45]->GetIceData(), 0);
    EXPECT_EQ(board->allBlocks[11]->blockID, 4);
}

TEST_F(BlockBoardTest, FitTestCountsOnlyFilledCells) {
    auto* shape = Hold(7, PosOf(0, 0));  // 2 × 2
    // Fills (1, 1) alone, the bottom-right cell of a 2 × 2 shape placed at (0, 0).
    Paint({"", ".#"});
    EXPECT_FALSE(board->CheckCanDropShape(Cell(0, 0), *shape));
    EXPECT_TRUE(board->CheckCanDropShape(Cell(0, 2), *shape));
    EXPECT_FALSE(board->CheckCanDropShape(Cell(7, 7), *shape));  // off the board
    // An obstacle never makes an empty cell occupied; a preview and a hint frame neither.
    Cell(5, 5)->iceLevel = 2;
    Cell(5, 6)->SetHighlightImage("block_1");
    Cell(6, 5)->ShowBlockGuide(false);
    // The shape spans rows and columns 5 to 6, so it meets all three marked cells.
    EXPECT_TRUE(board->CheckCanDropShape(Cell(5, 5), *shape));
    // A cell fading out of a clear still blocks the drop.
    Cell(3, 3)->SetBlockId(1);
    Cell(3, 3)->ClearBlock(true);
    EXPECT_FALSE(board->CheckCanDropShape(Cell(2, 2), *shape));
    RunTo(world->Time() + 0.3);
    EXPECT_TRUE(board->CheckCanDropShape(Cell(2, 2), *shape));

    std::vector<Block*> covered;
    EXPECT_FALSE(board->CheckCanDropShape(Cell(0, 0), *shape, covered));
    // The cells that passed before the failing one (the filled (1, 1)) stay listed.
    EXPECT_EQ(covered, (std::vector<Block*>{Cell(0, 0), Cell(0, 1), Cell(1, 0)}));
}

}  // namespace
}  // namespace board_test
