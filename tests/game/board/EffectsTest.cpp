/*
 * Exercises the short-lived pictures drawn over the board: effects at a point, icons and trails
 * that fly to a target, and bubble overlays. The timed tests read the world clock, start the
 * effect, then run to a moment before its deadline and to the deadline itself, so both a late and
 * an early change fail. A node that may be gone is asked about through its NodeRef or looked up
 * again by name, not through the old pointer.
 */
#include "game/board/BoardFixture.h"

namespace board_test {
namespace {

class EffectsTest : public BoardTest {};

TEST_F(EffectsTest, AnEffectShownAtACellGoesThreeSecondsLater) {
    const size_t before = effectLayer->GetNode()->ChildCount();
    EXPECT_EQ(effectLayer->ShowEffect("", {1, 2}), nullptr);
    EXPECT_EQ(effectLayer->GetNode()->ChildCount(), before);
    EXPECT_EQ(effectLayer->ShowEffect("Effects/NoSuchEffect", {1, 2}), nullptr);
    EXPECT_TRUE(log->HasPart("template 'Effects/NoSuchEffect' not found"));

    const double start = world->Time();
    engine::Node* effect = effectLayer->ShowEffect("Effects/BlockClear_3", {100, -40});
    ASSERT_NE(effect, nullptr);
    // Taken while the node still exists, because the raw pointer must not be used once the three
    // seconds have passed.
    engine::NodeRef ref = effect->Ref();
    EXPECT_EQ(effect->WorldPosition(), (engine::Vec2{100, -40}));
    EXPECT_TRUE(effect->ActiveInHierarchy());
    RunTo(start + 3.0 - 0.001);
    EXPECT_TRUE(ref.Alive());
    RunTo(start + 3.0);
    EXPECT_FALSE(ref.Alive());
}

TEST_F(EffectsTest, AFlyingIconArrivesAtPointSevenFiveAndIsGoneAtOnePointZeroFive) {
    int arrived = 0;
    const double start = world->Time();
    engine::Node* icon = flyLayer->NewItem("item_12", {0, 0}, {60, 60}, {300, 800}, [&] { ++arrived; });
    engine::NodeRef ref = icon->Ref();
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, "item_12");
    EXPECT_EQ(icon->Size(), (engine::Vec2{60, 60}));
    RunTo(start + 0.15 - 0.001);
    EXPECT_EQ(icon->WorldPosition(), (engine::Vec2{0, 0}));  // still waiting for flyDelay
    RunTo(start + 0.3);
    // 0.15 s after the delay ends the icon has swollen to 1.1; the resizing variant further down
    // stays at 1.0 here.
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.1f);
    RunTo(start + 0.75 - 0.001);
    EXPECT_EQ(arrived, 0);
    RunTo(start + 0.75);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(icon->WorldPosition(), (engine::Vec2{300, 800}));
    RunTo(start + 1.05 - 0.001);
    EXPECT_TRUE(ref.Alive());
    RunTo(start + 1.05);
    EXPECT_FALSE(ref.Alive());
    // Arrival came at 0.75 and the icon lingered 0.3 s more; its removal must not call back a
    // second time.
    EXPECT_EQ(arrived, 1);
}

TEST_F(EffectsTest, FlyingFromAPictureOnScreenCopiesItsLook) {
    engine::Node* source = screen->CreateChild("Source");
    source->AddComponent<engine::Image>()->sprite = "ice_1";
    source->SetSizeDelta({90, 90});
    source->SetAnchoredPosition({-200, 100});
    engine::Node* icon = flyLayer->NewItem(*source, {0, 0}, nullptr);
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, "ice_1");
    EXPECT_EQ(icon->Size(), (engine::Vec2{90, 90}));
    // World positions are compared because the anchored ones depend on the parent, and the source
    // hangs under the screen.
    EXPECT_EQ(icon->WorldPosition(), source->WorldPosition());
}

TEST_F(EffectsTest, AResizingIconCallsBackWhenItsResizeEnds) {
    int arrived = 0;
    const double start = world->Time();
    engine::Node* icon =
        flyLayer->NewItem("item_11", {0, 0}, {60, 60}, {300, 800}, {120, 120}, [&] { ++arrived; });
    engine::NodeRef ref = icon->Ref();
    RunTo(start + 0.3);
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.0f);  // no pop
    // Unlike the plain flight, which calls back at 0.75, this one calls back and removes its icon
    // at the same moment, 1.05.
    RunTo(start + 1.05 - 0.001);
    EXPECT_EQ(arrived, 0);
    RunTo(start + 1.05);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(ref.Alive());
}

TEST_F(EffectsTest, TheFlightEffectLeavesAnArrivalEffectForOneSecond) {
    int arrived = 0;
    const double start = world->Time();
    flyLayer->NewEffect({0, 0}, {200, 200}, [&] { ++arrived; });
    engine::Node* layer = flyLayer->GetNode();
    ASSERT_NE(layer->FindChild("FlyTrail"), nullptr);
    RunTo(start + 0.6 - 0.001);
    EXPECT_EQ(arrived, 0);
    RunTo(start + 0.6);
    EXPECT_EQ(arrived, 1);
    engine::Node* arrive = layer->FindChild("FlyArrive");
    ASSERT_NE(arrive, nullptr);
    EXPECT_EQ(arrive->WorldPosition(), (engine::Vec2{200, 200}));
    // By now the trail is gone, while the arrival effect, born at 0.6, lasts until 1.6.
    RunTo(start + 0.7);
    EXPECT_EQ(layer->FindChild("FlyTrail"), nullptr);
    EXPECT_NE(layer->FindChild("FlyArrive"), nullptr);
    RunTo(start + 1.6);
    EXPECT_EQ(layer->FindChild("FlyArrive"), nullptr);
}

TEST_F(EffectsTest, BubbleOverlaysAreKeptOnePerCell) {
    engine::Node* a = bubbleLayer->CreateBubble(2, 5);
    EXPECT_EQ(a->Name(), "2-5");
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(bubbleLayer->CreateBubble(2, 5), a);
    EXPECT_EQ(bubbleLayer->bubbleImages.count(Tavrin::BubbleManager::Key(2, 5)), 1u);
    EXPECT_EQ(Tavrin::BubbleManager::Key(2, 5), 205);
    bubbleLayer->CreateBubble(3, 1);
    bubbleLayer->RemoveBubble(2, 5);
    // No bubble was made for (7, 7), so this must change nothing: the map goes from two entries to
    // one and stays there.
    bubbleLayer->RemoveBubble(7, 7);
    EXPECT_EQ(bubbleLayer->bubbleImages.size(), 1u);
    bubbleLayer->RemoveAll();
    // The tree is searched one step later, so the node need not vanish within RemoveAll itself.
    Step();
    EXPECT_TRUE(bubbleLayer->bubbleImages.empty());
    EXPECT_EQ(bubbleLayer->GetNode()->FindChild("3-1"), nullptr);
    EXPECT_FALSE(bubbleLayer->imgBubbleTemplate->ActiveSelf());
}

}  // namespace
}  // namespace board_test
