/*
 * Checks which BoxHitArea components a point or a square finds, on a grid of cells built under the
 * scene root. Queries and positions are in canvas units, and results are compared by node name.
 * The tests move, scale, turn or switch off nodes and query again without running a frame, so the
 * areas have to follow their nodes at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/BoxHitArea.h"
#include "engine/Units.h"
#include "support/TestWorld.h"

using engine::BoxHitArea;
using engine::Node;
using engine::Vec2;
using testing_support::WorldTest;

namespace {

// A 4 × 4 grid of 100-unit cells "r{row}c{col}", row 0 at the bottom, centred on the canvas: cell
// centres at x, y = -150, -50, 50, 150.
class BoxHitAreaTest : public WorldTest {
  protected:
    Node* board = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        BuildBoard();
    }
    // Kept apart from SetUp so that a test can destroy the board and build a new one.
    void BuildBoard() {
        board = world->SceneRoot().CreateChild("board");
        board->SetSizeDelta({400, 400});
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                Node* cell = board->CreateChild("r" + std::to_string(r) + "c" + std::to_string(c));
                // For example, r2c3 is centred at (-150 + 300, -150 + 200) = (150, 50) and covers
                // x from 100 to 200.
                cell->SetAnchoredPosition({-150.0f + 100.0f * c, -150.0f + 100.0f * r});
                cell->SetSizeDelta({100, 100});
                cell->AddComponent<BoxHitArea>();
            }
    }
    static std::vector<std::string> Sorted(const std::vector<Node*>& nodes) {
        std::vector<std::string> names;
        for (auto* n : nodes) names.push_back(n->Name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(BoxHitAreaTest, OverlapBoxFindsTheCellsTheSquareReaches) {
    struct Case {
        const char* name;
        Vec2 center;
        float side;
        std::vector<std::string> cells;
    };
    // A side of 90 reaches 45 each way. Centred at x = 60 it ends at 105, past the edge at 100,
    // and finds the neighbour; at 55 it ends exactly on 100, and touching isn't overlapping. The
    // 250 square around 50 spans -75 to 175, which reaches three rows and three columns.
    const std::vector<Case> cases = {
        {"centred on a cell, smaller than it", {50, 50}, 90, {"r2c2"}},
        {"nudged right past the edge", {60, 50}, 90, {"r2c2", "r2c3"}},
        {"only touching the neighbour's edge", {55, 50}, 90, {"r2c2"}},
        {"on a corner", {0, 0}, 90, {"r1c1", "r1c2", "r2c1", "r2c2"}},
        {"half off the board", {200, 150}, 90, {"r3c3"}},
        {"off the board", {400, 0}, 90, {}},
        {"larger than a cell",
         {50, 50},
         250,
         {"r1c1", "r1c2", "r1c3", "r2c1", "r2c2", "r2c3", "r3c1", "r3c2", "r3c3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(BoxHitArea::OverlapBox(*world, c.center, {c.side, c.side})), c.cells) << c.name;
}

TEST_F(BoxHitAreaTest, WorldUnitSquaresConvertToCanvasUnits) {
    // A dragged cell of 100 layout units, shrunk to 0.9, measured in world units as the board rules do.
    const Vec2 anchorWorld = engine::CanvasToWorld({60, 50});
    const float sideWorld = 100.0f * 0.9f * 0.005f;
    // WorldToCanvas converts both a position and a size here, which works only while it scales
    // without adding an offset. The result is expected to match the 90-unit square at (60, 50) in
    // the test above.
    const auto hits = BoxHitArea::OverlapBox(*world, engine::WorldToCanvas(anchorWorld),
                                             engine::WorldToCanvas({sideWorld, sideWorld}));
    EXPECT_EQ(Sorted(hits), (std::vector<std::string>{"r2c2", "r2c3"}));
}

TEST_F(BoxHitAreaTest, HitTestFollowsTheNodesFrame) {
    EXPECT_EQ(BoxHitArea::HitTest(*world, {-120, 130})->Name(), "r3c0");
    EXPECT_EQ(BoxHitArea::HitTest(*world, {500, 0}), nullptr);

    // Scaling and moving the board moves the areas with it.
    board->SetLocalScale(0.5f);
    board->SetAnchoredPosition({100, 0});
    EXPECT_EQ(BoxHitArea::HitTest(*world, {100 + 0.5f * 150, 0.5f * 150})->Name(), "r3c3");
    // At half scale the board reaches 100 units either side of x = 100. This point is at 205, just
    // beyond the right edge at 200.
    EXPECT_EQ(BoxHitArea::HitTest(*world, {100 + 0.5f * 210, 0}), nullptr);

    // A quarter turn counter-clockwise takes the bottom-right cell to the top-right corner.
    board->SetLocalScale(1.0f);
    board->SetAnchoredPosition({});
    board->SetLocalRotation(90.0f);
    // The turn maps (x, y) to (-y, x), so r0c3 moves from (150, -150) to (150, 150).
    EXPECT_EQ(BoxHitArea::HitTest(*world, {150, 150})->Name(), "r0c3");
    EXPECT_EQ(Sorted(BoxHitArea::OverlapBox(*world, {150, 150}, {90, 90})),
              (std::vector<std::string>{"r0c3"}));
}

TEST_F(BoxHitAreaTest, AreasThatAreOffOrDegenerateAreNotFound) {
    struct Case {
        const char* name;
        void (*act)(Node& cell, Node& board);
    };
    const Case cases[] = {
        {"cell inactive", [](Node& cell, Node&) { cell.SetActive(false); }},
        {"board inactive", [](Node&, Node& b) { b.SetActive(false); }},
        {"area disabled", [](Node& cell, Node&) { cell.GetComponent<BoxHitArea>()->SetEnabled(false); }},
        {"cell scaled to zero", [](Node& cell, Node&) { cell.SetLocalScale(0.0f); }},
        {"cell being destroyed", [](Node& cell, Node&) { cell.Destroy(); }},
    };
    for (const auto& c : cases) {
        Node* cell = board->FindChild("r2c2");
        c.act(*cell, *board);
        // The point is the exact centre of r2c2, so even a cell shrunk to a point there must not
        // count as hit.
        EXPECT_EQ(BoxHitArea::HitTest(*world, {50, 50}), nullptr) << c.name;
        EXPECT_TRUE(BoxHitArea::OverlapBox(*world, {50, 50}, {90, 90}).empty()) << c.name;
        // Every case gets a new board, since the previous one may have been switched off or lost a
        // cell. The frame runs between the destruction and the rebuild.
        board->Destroy();
        Frames(1);
        BuildBoard();
    }
}

TEST_F(BoxHitAreaTest, OwnSizeAndOffsetAndTopmostFirst) {
    Node* cell = board->FindChild("r2c2");
    auto* area = cell->GetComponent<BoxHitArea>();
    // The offset is from the cell's centre at (50, 50), so the area now covers x from 60 to 100
    // and y from 30 to 70. Its right edge still meets r2c3 at 100.
    area->size = {40, 40};
    area->offset = {30, 0};
    EXPECT_EQ(BoxHitArea::HitTest(*world, {30, 50}), nullptr);  // the cell's centre is outside now
    EXPECT_EQ(BoxHitArea::HitTest(*world, {95, 50})->Name(), "r2c2");
    // On the shared edge both areas answer; the later sibling is on top.
    EXPECT_EQ(BoxHitArea::HitTestAll(*world, {100, 50}).size(), 2u);
    EXPECT_EQ(BoxHitArea::HitTest(*world, {100, 50})->Name(), "r2c3");
    // Only the sibling order changes here, and that alone decides which of the two areas wins on
    // the shared edge.
    cell->SetAsLastSibling();
    EXPECT_EQ(BoxHitArea::HitTest(*world, {100, 50})->Name(), "r2c2");
}

}  // namespace
