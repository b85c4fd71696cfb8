/*
 * Tests the shapes a player drags: how a shape reads its cells from its child nodes, turns,
 * spreads out when picked up and returns to its slot, and how the catalogue deals colours and
 * looks entries up. The helpers reduce shapes to row and column pairs, as sets where order is
 * irrelevant and as vectors where it matters, since the first cell is the anchor. The catalogue
 * test then checks the authored data against the rules the other code depends on, including that
 * stored orientations really are quarter turns of one another.
 */
#include <algorithm>
#include <set>
#include <utility>

#include "configs/ShapeRandomRule.h"
#include "game/board/BoardFixture.h"

namespace board_test {
namespace {

using Tavrin::ShapeRotateType;
using Tavrin::ShapesConfig;
using Cells = std::set<std::pair<int, int>>;

// A set drops the order of the cells, so comparisons made with it say nothing about which cell is
// the anchor.
Cells CellsOf(const ShapeInfo& s) {
    Cells out;
    for (const auto& b : s.ShapeBlocks) out.insert({b.rowID, b.columnID});
    return out;
}

// Shifts the cells so that the smallest row and column are 0, letting two shapes match wherever
// they sit in their grid. The 99 is a starting value above the coordinates in use.
Cells Normalised(const Cells& cells) {
    int minRow = 99;
    int minColumn = 99;
    for (auto [r, c] : cells) {
        minRow = std::min(minRow, r);
        minColumn = std::min(minColumn, c);
    }
    Cells out;
    for (auto [r, c] : cells) out.insert({r - minRow, c - minColumn});
    return out;
}

/// A quarter turn clockwise, cell by cell in the same order.
std::vector<std::pair<int, int>> TurnedClockwise(const std::vector<std::pair<int, int>>& cells) {
    int height = 0;
    for (auto [r, c] : cells) height = std::max(height, r + 1);
    std::vector<std::pair<int, int>> out;
    // Columns become rows, and rows count back from the bottom. The bar (0,0), (0,1) has height 1
    // and turns into (0,0), (1,0).
    for (auto [r, c] : cells) out.push_back({c, height - 1 - r});
    // The turn itself already starts columns at 0; the shift matters for cells whose own columns
    // did not start at 0, since those became the rows.
    int minRow = 99;
    int minColumn = 99;
    for (auto [r, c] : out) {
        minRow = std::min(minRow, r);
        minColumn = std::min(minColumn, c);
    }
    for (auto& [r, c] : out) {
        r -= minRow;
        c -= minColumn;
    }
    return out;
}

// Keeps the stored order, unlike CellsOf, so a comparison also shows whether the same cell stays
// first.
std::vector<std::pair<int, int>> EntryCells(const Tavrin::ShapeRotateData& d) {
    std::vector<std::pair<int, int>> out;
    for (const auto& c : d.childDatas) out.push_back({c.rowID, c.columnID});
    return out;
}

// One cell above the middle of a row of three.
const Cells kStemUpT{{0, 1}, {1, 0}, {1, 1}, {1, 2}};

class ShapesTest : public BoardTest {
  protected:
    // The entry is looked up by block id and used without a check, so the id must exist in the
    // catalogue.
    ShapeInfo* Make(int id) { return ShapesConfig::Instance().GetData(id)->Instantiate(*slot); }
};

TEST_F(ShapesTest, CellNamesSplitInThreeParts) {
    struct Case {
        const char* name;
        bool cell;
        int row;
        int column;
    };
    // Three parts split by dashes make a cell, whatever the first part says. A row that is not a
    // number still counts and reads as 0, whereas two or four parts are refused.
    for (const Case& c :
         {Case{"Block-2-1", true, 2, 1}, Case{"Block-a-1", true, 0, 1}, Case{"x-10-3", true, 10, 3},
          Case{"Glow", false, 0, 0}, Case{"Block-2-1-x", false, 0, 0}, Case{"Block-2", false, 0, 0}}) {
        int row = 0;
        int column = 0;
        EXPECT_EQ(ShapeInfo::ParseCellName(c.name, row, column), c.cell) << c.name;
        if (c.cell) {
            EXPECT_EQ(std::make_pair(row, column), std::make_pair(c.row, c.column)) << c.name;
        }
    }
}

TEST_F(ShapesTest, ACopyBuildsItsOwnCellListAnchoredOnItsFirstCell) {
    auto* root = slot->CreateChild("Custom");
    root->CreateChild("Glow");
    // The last name has an image but four parts, so it must be skipped just like Glow, leaving two
    // cells.
    for (const char* name : {"Block-1-2", "Block-0-0", "Block-1-0-x"})
        root->CreateChild(name)->AddComponent<engine::Image>();
    root->FindChild("Block-1-2")->SetAnchoredPosition({30, -10});
    // Added after the children are named and placed, because the list checked next, with its rest
    // positions, is built from them as they stand.
    auto* shape = root->AddComponent<ShapeInfo>();
    ASSERT_EQ(shape->ShapeBlocks.size(), 2u);
    // X holds the row and Y the column, both from the first cell in child order, Block-1-2, and
    // not from the one nearest the corner.
    EXPECT_EQ(shape->startOffsetX, 1);
    EXPECT_EQ(shape->startOffsetY, 2);
    EXPECT_EQ(shape->firstBlock, &shape->ShapeBlocks[0]);
    EXPECT_EQ(shape->ShapeBlocks[0].basicPos, (engine::Vec2{30, -10}));

    ShapeInfo* copy = Make(3);
    ASSERT_EQ(copy->ShapeBlocks.size(), 3u);
    // The copy must point at its own nodes; pointing at the template's would make moving one shape
    // disturb another.
    EXPECT_TRUE(copy->ShapeBlocks[0].block->IsDescendantOf(copy->GetNode()));
    EXPECT_EQ(copy->blockImage, copy->ShapeBlocks[0].image->sprite);
}

TEST_F(ShapesTest, ShapesWithOneOrientationDoNotTurn) {
    for (int id : {0, 7, 10}) {
        ShapeInfo* s = Make(id);
        const Cells before = CellsOf(*s);
        EXPECT_FALSE(s->CanRotate()) << id;
        // The callback fails the test if it is ever run, and the wait below is twice the length of
        // a turn, so a late call would be caught as well.
        s->HandleRotate([] { FAIL() << "no turn, no callback"; });
        RunTo(world->Time() + 0.2);
        EXPECT_EQ(s->NowRotateType, ShapeRotateType::Up) << id;
        EXPECT_EQ(CellsOf(*s), before) << id;
    }
}

TEST_F(ShapesTest, TurningShowsAQuarterTurnThenTakesTheNextOrientation) {
    ShapeInfo* bar = Make(1);  // two cells side by side, two orientations
    ASSERT_TRUE(bar->CanRotate());
    int turns = 0;
    const double start = world->Time();
    bar->HandleRotate([&] { ++turns; });
    // The orientation changes as soon as the turn is asked for, but the cells keep their old
    // places until the 0.1 s animation ends. Code that reads both during a turn sees them
    // disagree.
    EXPECT_EQ(bar->NowRotateType, ShapeRotateType::Right);
    RunTo(start + 0.05);
    EXPECT_LT(bar->GetNode()->LocalRotation(), -10.0f);
    EXPECT_EQ(CellsOf(*bar), (Cells{{0, 0}, {0, 1}}));
    RunTo(start + 0.1);
    EXPECT_EQ(turns, 1);
    // The node's angle returns to 0 because the cells themselves now have the turned layout;
    // keeping the angle would show the turn twice.
    EXPECT_EQ(bar->GetNode()->LocalRotation(), 0.0f);
    EXPECT_EQ(CellsOf(*bar), (Cells{{0, 0}, {1, 0}}));
    // The bar has two orientations, so the second turn wraps round from Right to Up.
    bar->HandleRotate([&] { ++turns; });
    RunTo(world->Time() + 0.1);
    EXPECT_EQ(bar->NowRotateType, ShapeRotateType::Up);
    EXPECT_EQ(CellsOf(*bar), (Cells{{0, 0}, {0, 1}}));
    EXPECT_EQ(turns, 2);
}

TEST_F(ShapesTest, RestoringAnOrientationIsImmediateAndTakesItsAnchor) {
    ShapeInfo* t = Make(20);
    t->RecoveryRotateInfo(ShapeRotateType::Down);
    EXPECT_EQ(t->NowRotateType, ShapeRotateType::Down);
    // Orientations are stored in the order of the enum, so Down is entry 2; the catalogue test
    // below checks that order.
    const auto& entry = t->rotateDatas[2].childDatas;
    EXPECT_EQ(t->startOffsetX, entry[0].rowID);
    EXPECT_EQ(t->startOffsetY, entry[0].columnID);
    EXPECT_EQ(t->firstBlock->block->AnchoredPosition(), entry[0].localPos);
    // The cell nodes are renamed as well, so their names still give the right row and column after
    // a turn.
    EXPECT_EQ(t->firstBlock->block->Name(),
              "Block-" + std::to_string(entry[0].rowID) + "-" + std::to_string(entry[0].columnID));
    // Cancelling a turn goes back to Up with the animation.
    t->HandleRotateCancel();
    // As with an ordinary turn, the type changes at once and the cells follow 0.1 s later. A newly
    // made shape serves as the Up reference.
    EXPECT_EQ(t->NowRotateType, ShapeRotateType::Up);
    RunTo(world->Time() + 0.1);
    EXPECT_EQ(CellsOf(*t), Normalised(CellsOf(*Make(20))));
}

TEST_F(ShapesTest, SelectionGapsNoSpaceAndTheWayBack) {
    ShapeInfo* s = Make(11);  // 2 × 3
    // Picking a shape up opens gaps of 8 per column and per row: the cell at row 1, column 2 moves
    // by (16, -8) from its rest position.
    s->RefreshBlocksPosWhenSelected();
    for (const auto& b : s->ShapeBlocks)
        EXPECT_EQ(b.block->AnchoredPosition(), b.basicPos + engine::Vec2(8.0f * b.columnID, -8.0f * b.rowID));
    s->HandleNoSpace();
    EXPECT_EQ(s->ShapeBlocks[3].image->color.a, 0.5f);
    s->HandleHasSpace();
    EXPECT_EQ(s->ShapeBlocks[3].image->color.a, 1.0f);
    s->GetNode()->SetAnchoredPosition({300, 400});
    s->GetNode()->SetLocalScale(1.86f);
    s->PlayBackAnim(0.16f, engine::Ease::OutCirc);
    // The gaps close at once, before any time has run, while the node itself needs the full 0.16 s
    // to reach its slot and shrink to 0.9.
    EXPECT_EQ(s->ShapeBlocks[4].block->AnchoredPosition(), s->ShapeBlocks[4].basicPos);
    RunTo(world->Time() + 0.16);
    EXPECT_EQ(s->GetNode()->AnchoredPosition(), (engine::Vec2{0, 0}));
    EXPECT_EQ(s->GetNode()->LocalScale(), (engine::Vec2{0.9f, 0.9f}));
}

TEST_F(ShapesTest, ColoursAreDealtFromAReshuffledDeck) {
    // Seven colours for twelve shapes force the deck to run out once. The first seven shapes must
    // use up all the colours, and the other five come from a new deck without repeats.
    nlohmann::json record = {{"Images", {"a", "b", "c", "d", "e", "f", "g"}},
                             {"Shapes", nlohmann::json::array()}};
    for (int i = 0; i < 12; ++i)
        record["Shapes"].push_back({{"blockID", i}, {"shapeBlock", "Shapes/Shape_00"}});
    auto config = std::make_unique<ShapesConfig>();
    ASSERT_TRUE(config->FromJson(record));
    ShapesConfig::Override(std::move(config));
    // Repeated because the deal is random and one lucky round could pass by chance.
    for (int round = 0; round < 5; ++round) {
        ShapesConfig::Instance().RandomImages();
        std::set<int> first;
        std::set<int> rest;
        for (int i = 0; i < 12; ++i) {
            const ShapeInfo* info = ShapesConfig::Instance().Shapes[size_t(i)].Info();
            ASSERT_NE(info, nullptr);
            (i < 7 ? first : rest).insert(info->blockImageIndex);
            // The picture must match the index as well: index 2 has to show sprite c.
            EXPECT_EQ(info->ShapeBlocks[0].image->sprite, std::string(1, char('a' + info->blockImageIndex)));
        }
        EXPECT_EQ(first.size(), 7u);
        EXPECT_EQ(rest.size(), 5u);
    }
    // Every copy shows its entry's colour.
    ShapeInfo* copy = ShapesConfig::Instance().GetData(9)->Instantiate(*slot);
    EXPECT_EQ(copy->blockImageIndex, ShapesConfig::Instance().GetData(9)->Info()->blockImageIndex);
}

// What other parts of the game rely on in the authored catalogue.
TEST_F(ShapesTest, TheCatalogueKeepsItsPromises) {
    const ShapesConfig& config = ShapesConfig::Instance();
    ASSERT_EQ(config.Shapes.size(), 33u);
    std::set<int> ids;
    for (const auto& entry : config.Shapes) ids.insert(entry.blockID);
    // As many distinct ids as entries means no duplicates; with 0 as the lowest and 32 as the
    // highest, 33 of them leave no gap.
    EXPECT_EQ(ids.size(), 33u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 32);
    EXPECT_FALSE(log->HasPart("[ShapesConfig]"));
    EXPECT_FALSE(log->HasPart("[Template]"));
    ASSERT_FALSE(config.Images.empty());
    EXPECT_LE(config.Images.size(), 10u);  // placed cells take colour blocks 1 … count

    std::set<int> firstBag;
    for (const auto& entry : config.Shapes) {
        SCOPED_TRACE(entry.blockID);
        const ShapeInfo* info = entry.Info();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->ShapeID, entry.blockID);
        if (entry.joinScore == 0) firstBag.insert(entry.blockID);

        // Cell objects are well named and the Up entry describes them as built.
        const auto cells = info->CellObjects();
        ASSERT_FALSE(cells.empty());
        ASSERT_FALSE(info->rotateDatas.empty());
        const auto& up = info->rotateDatas[0].childDatas;
        ASSERT_EQ(up.size(), cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            int row = -1;
            int column = -1;
            ASSERT_TRUE(ShapeInfo::ParseCellName(cells[i]->Name(), row, column)) << cells[i]->Name();
            // Building the name again catches what the parser lets through: Block-a-1 would parse
            // as row 0, column 1, but comes back as Block-0-1.
            EXPECT_EQ(cells[i]->Name(), "Block-" + std::to_string(row) + "-" + std::to_string(column));
            // Compared index by index, so the stored cells must follow the order of the child
            // nodes, not merely cover the same places.
            EXPECT_EQ(std::make_pair(row, column), std::make_pair(up[i].rowID, up[i].columnID));
            EXPECT_EQ(cells[i]->AnchoredPosition(), up[i].localPos);
        }
        // Orientations: rotateType 0 … count − 1, the same number of cells, each a clockwise quarter turn
        // of the one before, and a turn from the last one comes back to Up.
        for (size_t k = 0; k < info->rotateDatas.size(); ++k) {
            const auto& d = info->rotateDatas[k];
            EXPECT_EQ(static_cast<size_t>(d.rotateType), k);
            ASSERT_EQ(d.childDatas.size(), cells.size());
            // A shape with a single orientation cannot turn, so there is nothing to compare it
            // with.
            if (info->rotateDatas.size() < 2) continue;
            const auto turned = TurnedClockwise(EntryCells(d));
            if (k + 1 < info->rotateDatas.size()) {
                // The order counts here: cell i of one orientation must become cell i of the next,
                // so a turn keeps the same cell as anchor.
                EXPECT_EQ(turned, EntryCells(info->rotateDatas[k + 1])) << k;
            } else {
                // Two-way shapes come back to Up after half a turn: the same cells, in another order.
                const auto first = EntryCells(info->rotateDatas[0]);
                // For the two-cell bar, Right is (0,0), (1,0) and turns into (0,1), (0,0): the
                // cells of Up, but swapped. Comparing in order would reject it.
                EXPECT_EQ(Cells(turned.begin(), turned.end()), Cells(first.begin(), first.end()));
            }
        }
    }
    // The one-block prop and the revive supply use the first entry; the guide needs 7, 10, 18 and 20.
    EXPECT_EQ(CellsOf(*config.Shapes[0].Info()), (Cells{{0, 0}}));
    EXPECT_EQ(CellsOf(*config.GetData(7)->Info()), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_GT(config.GetData(10)->Info()->ShapeBlocks.size(), 1u);
    EXPECT_GT(config.GetData(18)->Info()->ShapeBlocks.size(), 1u);
    const ShapeInfo* t = config.GetData(20)->Info();
    EXPECT_EQ(t->rotateDatas.size(), 4u);
    // Shape 20 must not start with its stem up, so that a turn is needed to get there; the next
    // test shows that one is enough.
    EXPECT_NE(Normalised(CellsOf(*t)), kStemUpT);

    // The first bag of a classic game is varied: the single cell, bars, the square, corners and Ts.
    EXPECT_GE(firstBag.size(), 12u);
    for (int id : {0, 1, 3, 7, 13, 20}) EXPECT_EQ(firstBag.count(id), 1u) << id;

    // The revive shapes are small ones, named by list position.
    const auto& revive = Tavrin::GameConfig::Instance().ReviveBlocksId;
    ASSERT_EQ(revive.size(), 3u);
    // These numbers are places in the Shapes list and not block ids, so they are checked against
    // its bounds before being used as an index.
    for (int position : revive) {
        ASSERT_GE(position, 0);
        ASSERT_LT(position, 33);
        EXPECT_LE(config.Shapes[size_t(position)].Info()->ShapeBlocks.size(), 2u) << position;
    }
    // The daily rule draws only catalogue shapes, grouped by their real size, at rates adding up to 100.
    const auto& rule = Tavrin::GameConfig::Instance().challengeShapeRule;
    EXPECT_TRUE(rule.Problems().empty());
    for (const auto& group : rule.groups)
        for (int id : group.shapeIds) {
            // Stops here on an unknown id, since the next line reads through the returned pointer.
            ASSERT_NE(config.GetData(id), nullptr) << id;
            EXPECT_EQ(config.GetData(id)->Info()->ShapeBlocks.size(), size_t(group.blockNum)) << id;
        }
}

TEST_F(ShapesTest, OneTurnOfShapeTwentyLandsTheStemUpT) {
    ShapeInfo* t = Make(20);
    // A turn may be started without a callback.
    t->HandleRotate(nullptr);
    RunTo(world->Time() + 0.1);
    EXPECT_EQ(t->NowRotateType, ShapeRotateType::Right);
    EXPECT_EQ(Normalised(CellsOf(*t)), kStemUpT);
    // The placement search sees the turned cells, anchor first.
    const auto footprint = t->Footprint();
    ASSERT_EQ(footprint.cells.size(), 4u);
    // The row and column of the first footprint cell must equal the start offsets, because a drop
    // position is worked out from the anchor.
    EXPECT_EQ(footprint.cells[0].row, t->startOffsetX);
    EXPECT_EQ(footprint.cells[0].column, t->startOffsetY);
}

TEST_F(ShapesTest, ReviveShapesByListPosition) {
    const ShapesConfig& config = ShapesConfig::Instance();
    const auto& revive = Tavrin::GameConfig::Instance().ReviveBlocksId;
    for (int slotIndex = 0; slotIndex < 3; ++slotIndex)
        EXPECT_EQ(config.GetReviveBlock(slotIndex), &config.Shapes[size_t(revive[size_t(slotIndex)])]);
    // An index past the three configured places, or below zero, falls back to the first entry, the
    // single cell.
    EXPECT_EQ(config.GetReviveBlock(5), &config.Shapes[0]);
    EXPECT_EQ(config.GetReviveBlock(-1), &config.Shapes[0]);
}

}  // namespace
}  // namespace board_test
