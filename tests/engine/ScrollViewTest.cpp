/*
 * Drives a scroll view with queued pointer and wheel input and checks where its content ends up.
 * The fixture builds a masked view, a longer list and a button inside the list, then runs one
 * frame before any test acts. Gestures are written in canvas units, converted to pixels and
 * queued, so a test must run a frame before it can see their effect. The tests follow the
 * content's anchored position and the view's velocity through dragging, gliding, limits, wheel
 * steps and cloning, and end with a view that has no content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/RectMask.h"
#include "engine/ScrollView.h"
#include "support/TestWorld.h"

using engine::MovementType;
using engine::Node;
using engine::ScrollView;
using engine::Vec2;
using testing_support::WorldTest;

namespace {

// A 600 × 800 view at the canvas centre over a 600 × 2000 list whose top starts at the view's top
// (vertical position 1). The list's anchored y runs from 0 (top shown) to 1200 (bottom shown).
// The first item, a button, covers canvas y 100 … 300 at the start.
class ScrollViewTest : public WorldTest {
  protected:
    Node* view = nullptr;
    Node* content = nullptr;
    ScrollView* sv = nullptr;
    engine::Button* item = nullptr;
    int clicks = 0;
    engine::Connection clickConnection;

    void SetUp() override {
        // The base set-up comes first because everything below works on `world`.
        WorldTest::SetUp();
        view = world->SceneRoot().CreateChild("view");
        view->SetSizeDelta({600, 800});
        view->AddComponent<engine::Image>();
        view->AddComponent<engine::RectMask>();
        content = view->CreateChild("content");
        // Anchor and pivot both sit at the top centre, so the anchored y is how far the list's top
        // has moved above the view's top. Its full range is 2000 - 800 = 1200.
        content->Layout().anchorMin = content->Layout().anchorMax = {0.5f, 1.0f};
        content->Layout().pivot = {0.5f, 1.0f};
        content->SetSizeDelta({600, 2000});
        Node* itemNode = content->CreateChild("item");
        itemNode->Layout().anchorMin = itemNode->Layout().anchorMax = {0.5f, 1.0f};
        itemNode->Layout().pivot = {0.5f, 1.0f};
        // The view's top is at canvas y 400, so an item 100 below it and 200 tall spans 300 down
        // to 100.
        itemNode->SetAnchoredPosition({0, -100});
        itemNode->SetSizeDelta({500, 200});
        itemNode->AddComponent<engine::Image>();
        item = itemNode->AddComponent<engine::Button>();
        clickConnection = item->onClick.Connect([this] { ++clicks; });
        sv = view->AddComponent<ScrollView>();
        sv->content = content->Ref();
        sv->horizontal = false;
        // In pixels. The default screen has scale 1, so a move of 2 canvas units stays a tap and
        // one of 10 or more can become a drag.
        world->Input().SetDragThreshold(10);
        Frames(1);
    }

    Vec2 Px(Vec2 canvas) { return world->Input().GetScreen().CanvasToScreen(canvas); }
    void Down(Vec2 at) { world->Input().QueuePointerDown(0, Px(at)); }
    void Move(Vec2 at) { world->Input().QueuePointerMove(0, Px(at)); }
    void Up(Vec2 at) { world->Input().QueuePointerUp(0, Px(at)); }
    // Presses at `from` and moves to `to` in `steps` frames; the finger stays down.
    void DragTo(Vec2 from, Vec2 to, int steps) {
        Down(from);
        Frames(1);
        // Counts from 1 so that the last step lands on `to` itself. A frame after each step lets
        // the view see a moving finger instead of one jump.
        for (int i = 1; i <= steps; ++i) {
            Move(Vec2::Lerp(from, to, float(i) / float(steps)));
            Frames(1);
        }
    }
    float Y() const { return content->AnchoredPosition().y; }
};

TEST_F(ScrollViewTest, ContentFollowsTheFingerFromThePress) {
    DragTo({0, -200}, {80, 100}, 5);
    EXPECT_TRUE(sv->IsDragging());
    // The whole travel counts, 100 - (-200) = 300; the distance used up by the drag threshold is
    // not lost.
    EXPECT_FLOAT_EQ(Y(), 300.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0.0f);  // not a horizontal view
    Move({80, 0});
    Frames(1);
    // The content follows the finger's offset from the press, now 0 - (-200) = 200, whatever path
    // it took.
    EXPECT_FLOAT_EQ(Y(), 200.0f);
    Up({80, 0});
    Frames(1);
    EXPECT_FALSE(sv->IsDragging());
}

TEST_F(ScrollViewTest, ADragThatBeginsOnAButtonScrollsAndDoesNotClick) {
    // The press lands on the item, which spans y 100 … 300, so the button and the view compete for
    // the gesture.
    DragTo({0, 200}, {0, 350}, 3);
    EXPECT_FALSE(item->IsPressed());
    EXPECT_FLOAT_EQ(Y(), 150.0f);
    Up({0, 350});
    Frames(1);
    EXPECT_EQ(clicks, 0);

    // The button itself still clicks on a tap (it moved up with the list, to about y 250 … 450,
    // shown up to the view's top at 400).
    sv->StopMovement();
    Down({0, 300});
    Frames(1);
    EXPECT_TRUE(item->IsPressed());
    // Two units of movement stay below the threshold of 10, so this still counts as a tap.
    Up({0, 302});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ItemsScrolledOutOfTheViewCannotBeTouched) {
    sv->SetVerticalNormalizedPosition(0.5f);  // the item is now at canvas y 700 … 900
    Frames(1);
    // This point is inside the item's rectangle but above the view's top edge at 400, so the item
    // must not receive it there.
    Down({0, 800});
    Frames(1);
    Up({0, 800});
    Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, InertiaDecaysByTheDecelerationRatePerSecond) {
    // Starting halfway leaves 600 units to the bottom, more than the glide of about 499, so no
    // edge disturbs the decay.
    sv->SetVerticalNormalizedPosition(0.5f);
    ASSERT_FLOAT_EQ(Y(), 600.0f);
    sv->SetVelocity({0, 1000});
    // Thirty frames are half a second, which leaves 1000 × sqrt(0.135), about 367.
    Frames(30);
    EXPECT_NEAR(sv->Velocity().y, 1000.0f * std::pow(0.135f, 0.5f), 0.5f);
    Advance(0.5);
    EXPECT_NEAR(sv->Velocity().y, 135.0f, 0.5f);
    Advance(5.0);
    // Decay alone would only approach zero, so the exact comparison demands that a very slow glide
    // is ended.
    EXPECT_EQ(sv->Velocity().y, 0.0f);
    const float stopped = Y();
    // The glide covers about v / ln(1 / rate), the integral of the decaying speed.
    EXPECT_NEAR(stopped - 600.0f, 1000.0f / std::log(1.0f / 0.135f), 15.0f);
    Frames(10);
    EXPECT_EQ(Y(), stopped);
}

TEST_F(ScrollViewTest, AReleaseGlidesOnAndAPressStopsIt) {
    sv->SetVerticalNormalizedPosition(0.5f);
    DragTo({0, -300}, {0, 0}, 10);  // 30 units a frame: 1800 per second
    const float atRelease = Y();
    // The limit lies well under the finger's 1800 per second, which leaves room for a smoothed
    // velocity.
    EXPECT_GT(sv->Velocity().y, 1000.0f);
    Up({0, 0});
    Frames(5);
    EXPECT_GT(Y(), atRelease + 50.0f);
    EXPECT_GT(sv->Velocity().y, 0.0f);

    Down({0, 0});
    Frames(1);
    EXPECT_EQ(sv->Velocity(), (Vec2{}));
    const float held = Y();
    Frames(5);
    // Also compares exactly: a finger that rests must hold the list without any drift.
    EXPECT_EQ(Y(), held);
    Up({0, 0});
    Frames(1);

    sv->SetVelocity({0, 500});
    sv->StopMovement();
    Frames(3);
    // Still the held position, so neither the release of a resting finger nor a velocity cancelled
    // before its first frame moved the list.
    EXPECT_EQ(Y(), held);
}

TEST_F(ScrollViewTest, PullingPastTheTopDependsOnTheMovementType) {
    struct Case {
        MovementType type;
        const char* name;
    };
    for (const Case c : {Case{MovementType::Elastic, "elastic"}, Case{MovementType::Clamped, "clamped"},
                         Case{MovementType::Unrestricted, "unrestricted"}}) {
        sv->movementType = c.type;
        // The rounds share one view, so each goes back to the top and drops any velocity left by
        // the one before.
        sv->SetVerticalNormalizedPosition(1.0f);
        sv->StopMovement();
        DragTo({0, 100}, {0, -100}, 4);  // asks for y = -200: past the top
        const float pulled = Y();
        Move({0, -300});
        Frames(1);
        const float pulledFarther = Y();
        // The finger has asked for -200 and then -400. Elastic content follows by less than asked,
        // clamped content stays at 0, and unrestricted content follows one to one.
        switch (c.type) {
            case MovementType::Elastic:
                EXPECT_LT(pulled, 0.0f) << c.name;
                EXPECT_GT(pulled, -200.0f) << c.name;
                EXPECT_LT(pulledFarther, pulled) << c.name;
                // The second 200 units of finger travel may move the content by less than 100.
                EXPECT_GT(pulledFarther - pulled, -200.0f * 0.5f) << c.name << ": resistance grows";
                break;
            case MovementType::Clamped:
                EXPECT_EQ(pulled, 0.0f) << c.name;
                EXPECT_EQ(pulledFarther, 0.0f) << c.name;
                break;
            case MovementType::Unrestricted:
                EXPECT_FLOAT_EQ(pulled, -200.0f) << c.name;
                EXPECT_FLOAT_EQ(pulledFarther, -400.0f) << c.name;
                break;
        }
        Up({0, -300});
        Advance(1.0);
        // Without limits the release glides on beyond -400, while the other two types must be at
        // the top edge after a second.
        if (c.type == MovementType::Unrestricted)
            EXPECT_LT(Y(), -400.0f) << c.name;
        else
            EXPECT_NEAR(Y(), 0.0f, 0.5f) << c.name << ": back in bounds";
        sv->StopMovement();
    }
}

TEST_F(ScrollViewTest, NormalizedPositionRoundTrips) {
    // A second, horizontal list: 1800 wide in a 600-wide view, left edges together at x 0.
    Node* hview = world->SceneRoot().CreateChild("hview");
    hview->SetSizeDelta({600, 300});
    Node* strip = hview->CreateChild("strip");
    // Anchored at the left edge, the strip's x runs from 0 down to 600 - 1800 = -1200.
    strip->Layout().anchorMin = strip->Layout().anchorMax = {0.0f, 0.5f};
    strip->Layout().pivot = {0.0f, 0.5f};
    strip->SetSizeDelta({1800, 300});
    auto* hsv = hview->AddComponent<ScrollView>();
    hsv->content = strip->Ref();
    hsv->vertical = false;
    Frames(1);
    EXPECT_FLOAT_EQ(sv->VerticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(hsv->HorizontalNormalizedPosition(), 0.0f);

    struct Case {
        float value;
        float verticalY;    // content y of the vertical list
        float horizontalX;  // strip x of the horizontal one
    };
    // Vertical y is (1 - value) × 1200, as 1 means the top, and horizontal x is -value × 1200:
    // 0.25 gives 900 and -300. The row with 1.1 shows that the setters do not limit the value.
    for (const Case c : {Case{0.0f, 1200, 0}, Case{0.25f, 900, -300}, Case{0.5f, 600, -600},
                         Case{1.0f, 0, -1200}, Case{1.1f, -120, -1320}}) {
        sv->SetVerticalNormalizedPosition(c.value);
        hsv->SetHorizontalNormalizedPosition(c.value);
        EXPECT_NEAR(Y(), c.verticalY, 0.01f) << c.value;
        EXPECT_NEAR(strip->AnchoredPosition().x, c.horizontalX, 0.01f) << c.value;
        EXPECT_NEAR(sv->VerticalNormalizedPosition(), c.value, 1e-5f) << c.value;
        EXPECT_NEAR(hsv->NormalizedPosition().x, c.value, 1e-5f) << c.value;
    }

    // A content no larger than its view has nothing to scroll to.
    content->SetSizeDelta({600, 500});
    sv->SetVerticalNormalizedPosition(1.0f);
    // The list is now 500 tall in a view of 800, so the position reads 0 even though 1 was just
    // set.
    EXPECT_FLOAT_EQ(sv->VerticalNormalizedPosition(), 0.0f);
    // Guards against a division by an empty scroll range ending up in the position.
    EXPECT_TRUE(std::isfinite(Y()));
}

TEST_F(ScrollViewTest, ValueChangedIsRaisedOncePerFrameThatMovedTheContent) {
    std::vector<Vec2> seen;
    auto c = sv->onValueChanged.Connect([&](Vec2 v) { seen.push_back(v); });
    Frames(3);
    EXPECT_TRUE(seen.empty());
    Down({0, 0});
    Frames(1);
    Move({0, 120});
    // Two moves in one frame must give a single event carrying the final position, 1 - 240 / 1200
    // = 0.8.
    Move({0, 240});
    Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 1.0f - 240.0f / 1200.0f, 1e-5f);
    Frames(1);
    EXPECT_EQ(seen.size(), 1u);  // held still
}

TEST_F(ScrollViewTest, WheelScrollsBySensitivityPerNotch) {
    sv->SetVerticalNormalizedPosition(0.5f);
    world->Input().QueueScroll(Px({0, 0}), {0, 1});  // away from the user: show what is above
    Frames(1);
    EXPECT_FLOAT_EQ(Y(), 600.0f - sv->scrollSensitivity);
    // With only the horizontal axis enabled, a vertical wheel turn moves x instead: -2 notches
    // give +2 × the sensitivity.
    sv->horizontal = true;
    sv->vertical = false;
    sv->movementType = MovementType::Unrestricted;  // the list is no wider than the view
    world->Input().QueueScroll(Px({0, 0}), {0, -2});
    Frames(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 2.0f * sv->scrollSensitivity);
}

TEST_F(ScrollViewTest, ACopyScrollsItsOwnContent) {
    auto copy = view->Clone();
    world->SceneRoot().AddChild(copy);
    // The copy lies exactly over the original, so the original is hidden to leave the gesture to
    // the copy.
    view->SetActive(false);
    Frames(1);
    auto* copied = copy->GetComponent<ScrollView>();
    ASSERT_NE(copied, nullptr);
    // The content reference must point into the cloned tree; if it still named the original's
    // list, the copy would scroll the wrong one.
    ASSERT_EQ(copied->Content(), copy->FindChild("content"));
    EXPECT_EQ(copied->Viewport(), copy.get());
    DragTo({0, -200}, {0, 0}, 4);
    EXPECT_FLOAT_EQ(copy->FindChild("content")->AnchoredPosition().y, 200.0f);
    // The original list has not moved.
    EXPECT_FLOAT_EQ(Y(), 0.0f);
}

TEST_F(ScrollViewTest, MissingContentIsLoggedAndHarmless) {
    Node* bare = world->SceneRoot().CreateChild("bare");
    // Covers the whole default screen, so the gestures below fall within it.
    bare->SetSizeDelta({1080, 1920});
    bare->AddComponent<engine::Image>();
    auto* empty = bare->AddComponent<ScrollView>();
    // The node has no children, so this path leads nowhere and the lookup must fail.
    empty->contentPath = "Viewport/Content";
    Frames(1);
    EXPECT_TRUE(log->Has("[ScrollView] Scene/bare has no content"));
    DragTo({0, 0}, {0, 300}, 3);
    world->Input().QueueScroll(Px({0, 0}), {0, 1});
    Up({0, 300});
    Frames(2);
    EXPECT_EQ(empty->NormalizedPosition(), (Vec2{}));
}

}  // namespace
