/*
 * Drives three scrolling widgets with simulated pointer drags and checks where their content ends
 * up: a pager that settles on one page, a carousel whose items go round, and a plain list. Each
 * widget is built from a JSON template and given one frame before its tests begin. In the pager
 * and the carousel a drag moves a strip, the release starts a settle that the tests let run for
 * half a second, and a signal reports the outcome. The list inside the pager's first page also
 * shows how a drag across the list's own direction is handed to its parent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UIFrameTest.h"
#include "engine/Image.h"
#include "uiframe/component/UIScrollLoop.h"
#include "uiframe/component/UIScrollPages.h"
#include "uiframe/component/UIScrollRect.h"

using nlohmann::json;
using UIFrame::ScollWay;
using UIFrame::UIScrollLoop;
using UIFrame::UIScrollPages;
using UIFrame::UIScrollRect;

namespace {

// A 1000 × 1000 pager at the canvas centre over three pages. Page 1 holds a 800 × 600 vertical list in its
// middle (canvas y −300 … 300) whose 2000 tall content starts at its top; above and below the list the
// drags reach the pager itself.
class UIScrollPagesTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        // Paths starting with @ are resolved from the template's top node even for nested
        // components, which is why the list names its content as Strip/Page1/List/Content.
        engine::Template::Instantiate(json::parse(R"({
          "name": "Pager", "layout": { "size": [1000, 1000] },
          "components": [ { "type": "Image" }, { "type": "RectMask" },
                          { "type": "UIScrollPages", "content": "@Strip",
                            "pages": [ "@Strip/Page1", "@Strip/Page2", "@Strip/Page3" ] } ],
          "children": [ { "name": "Strip", "layout": { "size": [1000, 1000] }, "children": [
            { "name": "Page1", "layout": { "size": [1000, 1000] }, "components": [ { "type": "Image" } ],
              "children": [
                { "name": "List", "layout": { "size": [800, 600] },
                  "components": [ { "type": "Image" }, { "type": "RectMask" },
                                  { "type": "UIScrollRect", "content": "@Strip/Page1/List/Content",
                                    "horizontal": false, "inertia": false } ],
                  "children": [ { "name": "Content",
                                  "layout": { "anchor": [0.5, 1], "pivot": [0.5, 1], "size": [800, 2000] },
                                  "components": [ { "type": "Image" } ] } ] } ] },
            { "name": "Page2", "layout": { "pos": [1000, 0], "size": [1000, 1000] }, "components": [ { "type": "Image" } ] },
            { "name": "Page3", "layout": { "pos": [2000, 0], "size": [1000, 1000] }, "components": [ { "type": "Image" } ] }
          ] } ] })"),
                                      &world->SceneRoot());
        engine::Node* root = world->SceneRoot().FindChild("Pager");
        pager = root->GetComponent<UIScrollPages>();
        strip = root->FindChild("Strip");
        list = root->Find("Strip/Page1/List")->GetComponent<UIScrollRect>();
        completions = pager->onScollComplete.Connect([this] { ++completed; });
        begins = pager->onScollBegin.Connect([this] { ++begun; });
        Frames(1);
    }

    // 0 on the first page and 1000 less for each page after it, since the strip moves left as the
    // index rises.
    float X() const { return strip->AnchoredPosition().x; }
    std::vector<bool> PagesShown() const {
        std::vector<bool> shown;
        for (const auto& page : pager->pages) shown.push_back(page->ActiveSelf());
        return shown;
    }
    // A drag on the pager itself (above the list), released, and the settle tween run out.
    void Swipe(float dx) {
        DragTo({0, 400}, {dx, 400});
        Release({dx, 400});
        // A settle lasts 0.5 seconds counted from the release frame, so this is just long enough
        // for it to finish.
        Advance(0.5);
    }

    UIScrollPages* pager = nullptr;
    engine::Node* strip = nullptr;
    UIScrollRect* list = nullptr;
    int completed = 0;
    int begun = 0;
    engine::Connection completions;
    engine::Connection begins;
};

TEST_F(UIScrollPagesTest, StartsWithTheFirstPagesSizeAndOnlyThatPageShown) {
    EXPECT_FLOAT_EQ(pager->size.x, 1000.0f);
    // This is 30 % of the 1000-unit page width; several of the swipe cases below sit one unit to
    // either side of it.
    EXPECT_FLOAT_EQ(pager->backDistance, 300.0f);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, false}));
    // The list found the pager above it in the tree by itself, as the template sets no
    // parentScroll.
    EXPECT_EQ(list->parentScroll.Get(), pager);
}

TEST_F(UIScrollPagesTest, ASwipeMovesOnlyPastThirtyPercentAndNeverPastTheEnds) {
    struct Case {
        int startPage;
        float dx;
        int expectedPage;
    };
    // Each row gives the start page, the drag and the page it ends on. From page 1, a drag of -350
    // takes the strip from -1000 to -1350; that is past 300, so it settles on page 2 at -2000.
    const Case cases[] = {
        {0, -301, 1}, {0, -299, 0}, {0, 400, 0},   // the first page cannot go right
        {1, -350, 2}, {1, 350, 0},  {2, -400, 2},  // nor the last go left
        {2, 301, 1},  {2, 299, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.startPage << " dx " << c.dx);
        pager->SetNowShowPage(c.startPage, false);
        const int completedBefore = completed;
        Swipe(c.dx);
        EXPECT_EQ(pager->nowShowPageIndex(), c.expectedPage);
        EXPECT_FLOAT_EQ(X(), -1000.0f * float(c.expectedPage));
        // One completion is expected for every release here, including a drag that springs back
        // and one refused at an end.
        EXPECT_EQ(completed, completedBefore + 1);
        std::vector<bool> only(3, false);
        only[c.expectedPage] = true;
        EXPECT_EQ(PagesShown(), only);
    }
}

// The strip moves by the pointer's step since the last move and not by its distance from the
// press. The refused 400 units to the right leave no debt: going from 400 to -200 is a step of
// -600, so the strip lands at -600 and not at -200.
TEST_F(UIScrollPagesTest, ARefusedDragLeavesTheStripWhereItIs) {
    DragTo({0, 400}, {400, 400});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(pager->totalOffset, 0.0f);
    Move({-200, 400});  // back the other way: allowed, from where the finger is
    Frames(1);
    EXPECT_FLOAT_EQ(X(), -600.0f);
}

TEST_F(UIScrollPagesTest, TheStripFollowsTheFingerAndShowsEveryPageWhileDragged) {
    // Four steps of -62.5 each. The first is already past the drag threshold of 10 and counts in
    // full, so the strip ends at exactly -250.
    DragTo({0, 400}, {-250, 400});
    EXPECT_FLOAT_EQ(X(), -250.0f);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(begun, 1);
}

TEST_F(UIScrollPagesTest, TheSettleTakesDoTime) {
    DragTo({0, 400}, {-400, 400});
    Release({-400, 400});
    // Stops one frame of 1/60 second before the half second is up, so the strip must still be on
    // its way and the completion not yet sent.
    Advance(0.5 - 1.0 / 60.0);
    EXPECT_LT(X(), -400.0f);
    EXPECT_GT(X(), -1000.0f);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(X(), -1000.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(UIScrollPagesTest, ANewDragStopsTheSettleWhereItIsAndTheNextReleaseSettlesFromThere) {
    DragTo({0, 400}, {-400, 400});
    Release({-400, 400});
    Advance(0.2);
    Down({0, 400});
    Frames(1);
    const float stoppedAt = X();
    ASSERT_LT(stoppedAt, -400.0f);
    ASSERT_GT(stoppedAt, -1000.0f);
    for (int i = 1; i <= 4; ++i) {
        Move({100.0f * float(i), 400});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(X(), stoppedAt + 400.0f);
    Advance(0.5);
    EXPECT_FLOAT_EQ(X(), stoppedAt + 400.0f);  // the old tween is gone for good
    Release({400, 400});
    // The index changes at the release, before the strip arrives: 400 is past the 300 limit, so
    // the pager turns back from page 1 to page 0.
    EXPECT_EQ(pager->nowShowPageIndex(), 0);
    EXPECT_GE(X(), stoppedAt + 400.0f);
    EXPECT_LT(X(), 0.0f);
    Advance(0.5);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    // Two drags began but only the second settle reached its end; the interrupted one never
    // reports.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(begun, 2);
}

TEST_F(UIScrollPagesTest, SetNowShowPageJumpsOrSettlesAndIgnoresIndexesOutsideThePages) {
    // A jump hides the other pages at once and sends no completion, so a caller that waits for the
    // signal must ask for the animated move.
    pager->SetNowShowPage(2, false);
    EXPECT_FLOAT_EQ(X(), -2000.0f);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(completed, 0);

    pager->SetNowShowPage(3, false);
    pager->SetNowShowPage(-1, true);
    EXPECT_EQ(pager->nowShowPageIndex(), 2);

    pager->SetNowShowPage(1, true);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, true, true}));
    Advance(0.5);
    EXPECT_FLOAT_EQ(X(), -1000.0f);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(completed, 1);
}

TEST_F(UIScrollPagesTest, AMostlyHorizontalDragOnTheListMovesThePager) {
    engine::Node* content = list->Content();
    // The press lands on the list, but 400 across against 40 up is not the list's direction, so
    // the drag goes to the pager and the content keeps its y of 0.
    DragTo({0, 0}, {-400, 40});
    EXPECT_FLOAT_EQ(X(), -400.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
    Release({-400, 40});
    Advance(0.5);
    EXPECT_EQ(pager->nowShowPageIndex(), 1);
}

TEST_F(UIScrollPagesTest, AMostlyVerticalDragOnTheListScrollsTheList) {
    engine::Node* content = list->Content();
    DragTo({0, -200}, {40, 200});
    // The content follows the finger up by 400, well inside the 1400 units it can travel (2000
    // tall in a 600 view).
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 400.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Release({40, 200});
    Advance(0.5);
    EXPECT_EQ(pager->nowShowPageIndex(), 0);
    EXPECT_EQ(completed, 0);
}

// A 700 × 700 carousel at the centre with items A, B, C at x −700, 0 and 700 of its strip.
class UIScrollLoopTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        json items = json::array();
        for (int i = 0; i < 3; ++i)
            items.push_back({{"name", std::string(1, char('A' + i))},
                             {"layout", {{"pos", {(i - 1) * 700, 0}}, {"size", {700, 700}}}},
                             {"components", {{{"type", "Image"}}}}});
        engine::Template::Instantiate(
            json{
                {"name", "Carousel"},
                {"layout", {{"size", {700, 700}}}},
                {"components",
                 {{{"type", "Image"}},
                  {{"type", "RectMask"}},
                  {{"type", "UIScrollLoop"},
                   {"content", "@Strip"},
                   {"items", {"@Strip/A", "@Strip/B", "@Strip/C"}}}}},
                {"children", {{{"name", "Strip"}, {"layout", {{"size", {700, 700}}}}, {"children", items}}}}},
            &world->SceneRoot());
        engine::Node* root = world->SceneRoot().FindChild("Carousel");
        loop = root->GetComponent<UIScrollLoop>();
        strip = root->FindChild("Strip");
        // Records one direction per completed turn; a swing that springs back adds nothing to the
        // list.
        done = loop->onScollComplete.Connect([this](ScollWay way) { ways.push_back(way); });
        Frames(1);
    }
    // Names in the order the carousel keeps its items, leftmost first. Siblings() gives the order
    // of the nodes under the strip, and a turn must change both alike.
    std::string Order() const {
        std::string s;
        for (const auto& item : loop->items) s += item->Name();
        return s;
    }
    std::string Siblings() const {
        std::string s;
        for (const auto& child : strip->Children()) s += child->Name();
        return s;
    }
    float XOf(const char* name) const { return strip->FindChild(name)->AnchoredPosition().x; }

    UIScrollLoop* loop = nullptr;
    engine::Node* strip = nullptr;
    std::vector<ScollWay> ways;
    engine::Connection done;
};

// The x values belong to the named items and not to the slots: for the order BCA, B is at -700, C
// at 0 and A at 700.
struct SwingCase {
    float dx;
    std::vector<ScollWay> ways;
    const char* order;
    float xA, xB, xC;
};

class UIScrollLoopSwingTest : public UIScrollLoopTest, public testing::WithParamInterface<SwingCase> {};

// A swing must pass 30 % of the 700-unit width, which is 210. At -300 it turns left: A goes from
// the left end to the right end, B and C each move one place left, and the strip returns to 0 so
// that the next swing starts from the same place.
TEST_P(UIScrollLoopSwingTest, ASwingTurnsTheItemsRoundAndPutsTheStripBackAtZero) {
    const SwingCase& c = GetParam();
    DragTo({0, 0}, {c.dx, 0});
    EXPECT_FLOAT_EQ(strip->AnchoredPosition().x, c.dx);
    Release({c.dx, 0});
    Advance(0.5);
    EXPECT_EQ(ways, c.ways);
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(Siblings(), c.order);
    EXPECT_FLOAT_EQ(strip->AnchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(XOf("A"), c.xA);
    EXPECT_FLOAT_EQ(XOf("B"), c.xB);
    EXPECT_FLOAT_EQ(XOf("C"), c.xC);
}

INSTANTIATE_TEST_SUITE_P(Swings, UIScrollLoopSwingTest,
                         testing::Values(SwingCase{-300, {ScollWay::Left}, "BCA", 700, -700, 0},
                                         SwingCase{300, {ScollWay::Right}, "CAB", 0, 700, -700},
                                         // short of 30 %: it springs back and nothing turns
                                         SwingCase{-150, {}, "ABC", -700, 0, 700},
                                         SwingCase{150, {}, "ABC", -700, 0, 700}));

TEST_F(UIScrollLoopTest, ABlockedDirectionDoesNotMove) {
    loop->canMoveLeft = false;
    DragTo({0, 0}, {-300, 0});
    EXPECT_FLOAT_EQ(strip->AnchoredPosition().x, 0.0f);
    Release({-300, 0});
    Advance(0.5);
    EXPECT_TRUE(ways.empty());
    EXPECT_EQ(Order(), "ABC");
}

TEST_F(UIScrollLoopTest, AVerticalCarouselIgnoresDrags) {
    loop->horizontal = false;
    DragTo({0, 0}, {-300, 0});
    Release({-300, 0});
    Advance(0.5);
    EXPECT_FLOAT_EQ(strip->AnchoredPosition().x, 0.0f);
    EXPECT_TRUE(ways.empty());
}

TEST_F(UIScrollLoopTest, TwoSwingsTheSameWayKeepTurning) {
    // ABC becomes BCA and then CAB, so the middle place goes from B to C and round to A.
    for (int i = 0; i < 2; ++i) {
        DragTo({0, 0}, {-300, 0});
        Release({-300, 0});
        Advance(0.5);
    }
    EXPECT_EQ(Order(), "CAB");
    EXPECT_FLOAT_EQ(XOf("C"), -700.0f);
    EXPECT_FLOAT_EQ(XOf("A"), 0.0f);
    EXPECT_FLOAT_EQ(XOf("B"), 700.0f);
}

// A horizontal list of five 200 wide cells, 250 apart, in a 600 wide view.
class UIScrollRectTest : public uiframe_test::UIFrameTest {
  protected:
    void SetUp() override {
        UIFrameTest::SetUp();
        json cells = json::array();
        for (int i = 0; i < 5; ++i)
            cells.push_back(
                {{"name", "Cell" + std::to_string(i)},
                 {"layout", {{"anchor", {0, 0.5}}, {"pos", {100 + 250 * i, 0}}, {"size", {200, 200}}}}});
        engine::Template::Instantiate(
            json{{"name", "View"},
                 {"layout", {{"size", {600, 300}}}},
                 {"components",
                  {{{"type", "Image"}},
                   {{"type", "UIScrollRect"}, {"content", "@Content"}, {"vertical", false}}}},
                 {"children",
                  {{{"name", "Content"},
                    {"layout", {{"anchor", {0, 0.5}}, {"pivot", {0, 0.5}}, {"size", {1250, 300}}}},
                    {"children", cells}}}}},
            &world->SceneRoot());
        view = world->SceneRoot().FindChild("View")->GetComponent<UIScrollRect>();
        Frames(1);
    }
    UIScrollRect* view = nullptr;
};

TEST_F(UIScrollRectTest, ItsDirectionFollowsItsSettingAndItHasNoParentOnItsOwn) {
    EXPECT_EQ(view->_direction, UIFrame::Direction::Horizontal);
    EXPECT_FALSE(view->parentScroll);
}

TEST_F(UIScrollRectTest, ScrollToObjectPutsADirectChildAtTheStart) {
    engine::Node* content = view->Content();
    // The content goes to minus the cell's own position plus the offset. Cell3 is at 100 + 250 * 3
    // = 850, which gives -830. Content 1250 wide can scroll only 650 in a 600 view, so the result
    // is not held within that range; no frame runs before the check.
    view->ScrollToObject(content->FindChild("Cell3"), {20, 5});
    EXPECT_EQ(content->AnchoredPosition(), engine::Vec2(-850 + 20, 5));
    view->ScrollToObject(view->GetNode(), {0, 0});  // not a child of the content: ignored
    view->ScrollToObject(nullptr, {0, 0});
    EXPECT_EQ(content->AnchoredPosition(), engine::Vec2(-830, 5));
    view->BackToStart();
    EXPECT_EQ(content->AnchoredPosition(), engine::Vec2(0, 0));
}

}  // namespace
