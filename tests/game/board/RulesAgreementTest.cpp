// The play screen's board asks the rules core what a drop does and only animates it. Here the same
// seeded drops are played through the node board (with its timings) and through the core alone, and
// the cells, the score and what was reported to the level target must agree after every drop.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/board/BoardFixture.h"
#include "game/levels/GameLevel.h"
#include "game/levels/GameTarget.h"
#include "game/rules/Board.h"
#include "game/rules/Catalogue.h"

namespace board_test {
namespace {

using Tavrin::GameGloble;
using Tavrin::GameMode;
namespace rules = Tavrin::rules;

struct Layout {
    const char* label;
    GameMode mode;
    BoardSize size;
    /// (row, column, block, obstacle code)
    std::vector<Tavrin::BlockData> cells;
};

// Colour blocks, item blocks and every obstacle kind with one to three layers, on both board sizes.
const std::vector<Layout> kLayouts = {
    {"classic, empty 8 x 8", GameMode::Normal, BoardSize::X8, {}},
    {"daily, 8 x 8 with obstacles",
     GameMode::DailyChallenge,
     BoardSize::X8,
     {{0, 3, 2, 21},
      {1, 1, 4, 2},
      {2, 6, 11, 0},
      {3, 3, 5, 33},
      {4, 0, 3, 41},
      {5, 5, 12, 12},
      {6, 2, 6, 52},
      {7, 7, 7, 0},
      {3, 4, 8, 3},
      {6, 6, 13, 23}}},
    {"journey, 10 x 10 with obstacles and items",
     GameMode::ThemeJourney,
     BoardSize::X10,
     {{0, 0, 1, 1},
      {0, 9, 14, 0},
      {1, 4, 2, 22},
      {2, 2, 3, 31},
      {3, 7, 15, 13},
      {4, 4, 4, 43},
      {5, 1, 16, 0},
      {5, 8, 5, 52},
      {6, 5, 6, 2},
      {7, 3, 11, 21},
      {8, 8, 7, 33},
      {9, 0, 12, 0},
      {9, 5, 8, 11},
      {4, 5, 9, 1},
      {2, 7, 2, 42}}},
};

class RulesAgreementTest : public BoardTest {
  protected:
    void Compare(const rules::Board& core, int coreScore, const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(core.Side(), board->boardSize);
        for (int i = 0; i < core.CellCount(); ++i) {
            const Block* cell = board->allBlocks[size_t(i)];
            const rules::CellState& expected = core.Cell(i);
            ASSERT_EQ(cell->isFilled, expected.filled) << "cell " << i;
            if (!expected.filled) continue;
            EXPECT_EQ(cell->blockID, expected.blockId) << "cell " << i;
            EXPECT_EQ(cell->isItem, expected.item) << "cell " << i;
            EXPECT_EQ(cell->iceLevel, expected.iceLevel) << "cell " << i;
            if (expected.iceLevel > 0) {
                EXPECT_EQ(cell->iceTheme, expected.iceTheme) << "cell " << i;
            }
        }
        EXPECT_EQ(Score(), coreScore);
    }
};

TEST_F(RulesAgreementTest, SeededDropsGiveTheSameCellsScoreAndReportsOnBothBoards) {
    const rules::Catalogue catalogue = Tavrin::ShapesConfig::Instance().RulesCatalogue();
    ASSERT_FALSE(catalogue.Shapes().empty());
    // Every item and obstacle kind counted, never completed.
    std::string items;
    for (int id : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}) items += std::to_string(id) + "=9999|";
    int drops = 0, lines = 0, layersLost = 0;
    for (const Layout& layout : kLayouts) {
        for (uint64_t seed : {7u, 8u}) {
            SCOPED_TRACE(std::string(layout.label) + ", seed " + std::to_string(seed));
            GameGloble::gameMode = layout.mode;
            const auto target = std::make_shared<Tavrin::GameTarget>(Tavrin::TargetType::Collect, 0, items);
            GameGloble::gameTarget = target;
            auto level = std::make_shared<Tavrin::GameLevel>();
            level->boardSize = layout.size;
            level->blockDatas = layout.cells;
            board->MakeLevel(level);
            rules::Board core(board->boardSize);
            for (const Tavrin::BlockData& c : layout.cells)
                core.SetCell(c.rowId * core.Side() + c.colId, c.blockId, c.iceLevel);
            const rules::ScoreRule rule = layout.mode == GameMode::DailyChallenge
                                              ? rules::ScoreRule::Linear
                                              : rules::ScoreRule::Triangular;
            int coreScore = Score();
            std::map<int, int> reported;
            Compare(core, coreScore, "start");

            engine::RandomGenerator random(seed);
            rules::DropOutcome outcome;
            for (int drop = 0; drop < 40; ++drop) {
                // A random shape in a random orientation at a random spot where it fits.
                const rules::CatalogueShape* pick = nullptr;
                int orientation = 0;
                rules::BoardBits anchors = 0;
                for (int attempt = 0; attempt < 20 && !anchors; ++attempt) {
                    pick = &catalogue.Shapes()[size_t(random.Range(0, int(catalogue.Shapes().size())))];
                    orientation = random.Range(0, int(pick->orientations.size()));
                    anchors = core.Anchors(pick->orientations[size_t(orientation)]);
                }
                if (!anchors) break;
                std::vector<int> spots;
                rules::ForEachBit(anchors, [&](int a) { spots.push_back(a); });
                const int anchor = spots[size_t(random.Range(0, int(spots.size())))];
                const int row = anchor / core.Side(), column = anchor % core.Side();

                ShapeInfo* shape = Hold(pick->entry.blockID, PosOf(row, column));
                shape->RecoveryRotateInfo(static_cast<Tavrin::ShapeRotateType>(orientation));
                MoveAnchorTo(*shape, PosOf(row, column));
                ASSERT_TRUE(game->CanDropShape(Cell(row, column))) << "drop " << drop;
                ASSERT_EQ(game->highlightingBlocks.front(), Cell(row, column));
                const int colour = shape->blockImageIndex + 1;
                game->HandleShapePlace();
                // Landing, line check, the outward break, the fades and the line points 1.25 s later.
                const double until = world->Time() + 2.0;
                while (world->Time() < until) Step(0.05);

                core.Drop(pick->orientations[size_t(orientation)], anchor, colour, rule, outcome);
                coreScore += outcome.placementPoints + outcome.linePoints;
                for (int item : outcome.reportedItems) ++reported[item];
                ++drops;
                lines += outcome.LineCount();
                Compare(core, coreScore, "after drop " + std::to_string(drop));
                if (HasFatalFailure()) return;
            }
            for (const auto& item : *target->items) {
                EXPECT_EQ(item.nowCount, reported[item.itemId]) << "item " << item.itemId;
                if (item.itemId < 10) layersLost += item.nowCount;
            }
        }
    }
    // The games must have cleared lines and broken obstacles to mean anything.
    EXPECT_GT(drops, 150);
    EXPECT_GT(lines, 20);
    EXPECT_GT(layersLost, 3);
}

}  // namespace
}  // namespace board_test
