/*
 * Runs the guide presenter on a small node tree and watches its hand and skip button while the
 * game clock is moved by hand. The drag hint is checked by the hand's position and the click hint
 * by its scale, at moments chosen around the turning points of each cycle. The other tests cover
 * hiding, finishing and replacing a hint, the skip callback, and the event sent when the guide
 * ends, which is caught through thinkData.
 */
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Image.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GuideTestSupport.h"

namespace {

using Tavrin::GameGuideManager;

/// A presenter on a node of its own, with its hand and skip button, as the guide template builds it.
class GameGuideManagerTest : public guide_test::GuideCoreTest {
  protected:
    void SetUp() override {
        GuideCoreTest::SetUp();
        auto* root = world->SceneRoot().CreateChild("GameGuide");
        // Built asleep and woken once the fields are in, as a template does it.
        root->SetActive(false);
        hand = root->CreateChild("handObj");
        hand->AddComponent<engine::Image>();
        skip = root->CreateChild("btnSkip");
        skip->AddComponent<engine::Image>();
        skipButton = skip->AddComponent<engine::Button>();
        manager = root->AddComponent<GameGuideManager>();
        manager->handObj = hand->Ref();
        manager->btnSkip = skip->Ref();
        root->SetActive(true);
    }

    engine::Vec2 HandAt() const { return hand->WorldPosition(); }

    // Plain pointers into the scene tree, filled by SetUp; the test never deletes them.
    engine::Node* hand = nullptr;
    engine::Node* skip = nullptr;
    engine::Button* skipButton = nullptr;
    GameGuideManager* manager = nullptr;
    // Starts listening when the test object is constructed, which gtest does before SetUp, so it
    // is connected before the presenter exists.
    guide_test::ThinkDataRecord thinkData;
};

// Allows 0.01 on each axis, because an interpolated position need not land on the exact float.
void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, const char* when) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << when;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << when;
}

// The option is looked at on each GuideStart: the first call leaves the button hidden, the second
// shows it once the option is set.
TEST_F(GameGuideManagerTest, HandAndSkipStartHiddenAndSkipShowsOnlyWhenAskedFor) {
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(skip->ActiveSelf());
    manager->GuideStart();
    EXPECT_FALSE(skip->ActiveSelf());
    SetGuideOptions(R"({"skip":true})");
    manager->GuideStart();
    EXPECT_TRUE(skip->ActiveSelf());
}

TEST_F(GameGuideManagerTest, DragHintCyclesEveryOnePointEightSeconds) {
    const engine::Vec2 from{-300, -600}, to{100, 200};
    manager->HandleNowGuide(from, to);
    EXPECT_TRUE(hand->ActiveSelf());
    ExpectNear(HandAt(), from, "at once");
    struct Moment {
        double at;
        engine::Vec2 where;
    };
    // One cycle moves to the target in 1.0 s, is back at 1.5 s and rests until 1.8 s. Later
    // moments are the same points one or two cycles on: 2.8 = 1.8 + 1.0, 3.3 = 1.8 + 1.5, 4.6 =
    // 3.6 + 1.0.
    const Moment moments[] = {{1.0, to}, {1.5, from}, {1.8, from}, {2.8, to}, {3.3, from}, {4.6, to}};
    double now = 0.0;
    for (const auto& m : moments) {
        // The moments count from the start of the hint while Advance takes a step, so only the
        // difference is passed, such as 0.5 between 1.0 and 1.5.
        Advance(m.at - now);
        now = m.at;
        ExpectNear(HandAt(), m.where, ("at " + std::to_string(m.at)).c_str());
    }
    // Now at 5.0 s, which is 1.4 s into the third cycle and so between the target and the start.
    Advance(0.4);
    EXPECT_LT(HandAt().y, to.y) << "on its way back";
}

TEST_F(GameGuideManagerTest, HiddenHandKeepsMovingAndFinishStopsIt) {
    const engine::Vec2 from{0, 0}, to{0, 500};
    manager->HandleNowGuide(from, to);
    Advance(0.5);
    manager->HideGuideAnim();
    EXPECT_FALSE(hand->ActiveSelf());
    Advance(0.5);
    ExpectNear(HandAt(), to, "the loop ran on unseen");
    manager->ContinueGuideAnim();
    EXPECT_TRUE(hand->ActiveSelf());

    // At 1.25 s the hand is halfway back, not at an end point. A loop still running 4.0 s later
    // would be 1.65 s into its third cycle, resting at the start, so the comparison would catch
    // it.
    Advance(0.25);
    manager->FinishNowGuideAnim();
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(manager->showGuideAnim);
    const engine::Vec2 stopped = HandAt();
    Advance(4.0);
    ExpectNear(HandAt(), stopped, "nothing moves after the finish");
}

TEST_F(GameGuideManagerTest, ClickHintPressesEveryOnePointSixSeconds) {
    manager->HandClick({200, -700});
    ExpectNear(HandAt(), {200, -700}, "at the button");
    struct Moment {
        double at;
        float scale;
    };
    // The hand shrinks to 0.8 by 0.3 s, is full size again at 0.6 s and waits until 1.6 s. The
    // last moment, 3.5 = 3.2 + 0.3, leaves it pressed.
    const Moment moments[] = {{0.3, 0.8f}, {0.6, 1.0f}, {1.6, 1.0f}, {1.9, 0.8f}, {2.2, 1.0f}, {3.5, 0.8f}};
    double now = 0.0;
    for (const auto& m : moments) {
        Advance(m.at - now);
        now = m.at;
        EXPECT_NEAR(hand->LocalScale().x, m.scale, 1e-4) << "at " << m.at;
    }
    // Finishing in mid-press has to restore full size, or the next hint would show a small hand.
    manager->FinishNowGuideAnim();
    EXPECT_FLOAT_EQ(hand->LocalScale().x, 1.0f);
}

TEST_F(GameGuideManagerTest, ANewHintReplacesTheRunningOne) {
    manager->HandClick({0, 0});
    // Long enough for the press to have begun shrinking the hand, so the scale check at the end
    // shows that the new hint also undoes the old one's scaling.
    Advance(0.1);
    manager->HandleNowGuide({0, 0}, {0, 400});
    Advance(1.0);
    ExpectNear(HandAt(), {0, 400}, "the drag hint runs");
    EXPECT_FLOAT_EQ(hand->LocalScale().x, 1.0f);
}

TEST_F(GameGuideManagerTest, GuideEndReportsWhetherAndWhereTheGuideWasSkipped) {
    Guide().NowGuideIndex->SetValue(1);
    manager->HandleNowGuide({0, 0}, {0, 1});
    // The hand and the button are made visible first, so that finding them hidden afterwards is
    // GuideEnd's doing.
    skip->SetActive(true);
    manager->GuideEnd(true);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(skip->ActiveSelf());
    manager->GuideEnd(false);
    ASSERT_EQ(thinkData.events.size(), 2u);
    using Orvane::Toolkits::AnalyticsProperties;
    EXPECT_EQ(thinkData.events[0].first, "new_guide");
    // The skipped step is reported counting from one, so index 1 gives 2. An end without a skip
    // reports 0 and is complete.
    EXPECT_EQ(thinkData.events[0].second, (AnalyticsProperties{{"skip_step", 2}, {"is_complete", false}}));
    EXPECT_EQ(thinkData.events[1].second, (AnalyticsProperties{{"skip_step", 0}, {"is_complete", true}}));
}

TEST_F(GameGuideManagerTest, SkipButtonMarksTheSkipAndAsksForIt) {
    int asked = 0;
    manager->onSkip = [&] { ++asked; };
    SetGuideOptions(R"({"skip":true})");
    manager->GuideStart();
    skipButton->onClick.Raise();
    EXPECT_TRUE(manager->skipGuide);
    EXPECT_EQ(asked, 1);
}

}  // namespace
