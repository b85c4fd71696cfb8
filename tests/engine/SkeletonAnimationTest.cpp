/*
 * Plays named animations of known length on one component and checks when they complete, repeat
 * and give way to queued ones. The fixture builds the component from a JSON template and records
 * the name and world time of each completion. Tests then advance the world in frames of a chosen
 * length and compare the records with the expected time line. Later tests cover listeners that
 * start the next animation, unknown names, hidden nodes, separate tracks and a start animation
 * given in the template.
 */
#include "engine/SkeletonAnimation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/Template.h"
#include "support/TestWorld.h"

using engine::SkeletonAnimation;
using nlohmann::json;

class SkeletonAnimationTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The treasure box of the journey dialogs and a trophy's two animations.
        node = engine::Template::Instantiate(
            json::parse(R"({"name":"Box","components":[{"type":"SkeletonAnimation",
            "skeletonData":"box","animations":[{"name":"Down","duration":0.7},{"name":"Idle Close","duration":1.25},
            {"name":"Open","duration":1.0},{"name":"Shake","duration":0.5},{"name":"Idle","duration":2.0}]}]})"),
            &world->SceneRoot());
        // A fatal failure in set-up keeps the test body from running, so the tests use `node` and
        // `skel` unchecked.
        ASSERT_NE(node, nullptr);
        skel = node->GetComponent<SkeletonAnimation>();
        ASSERT_NE(skel, nullptr);
        connection = skel->complete.Connect([this](const std::string& name) {
            // Both lists grow in the same call, so equal indexes describe the same completion.
            completed.push_back(name);
            times.push_back(world->Time());
        });
    }
    engine::Node* node = nullptr;
    SkeletonAnimation* skel = nullptr;
    engine::Connection connection;
    std::vector<std::string> completed;
    std::vector<double> times;
};

TEST_F(SkeletonAnimationTest, NonLoopingAnimationCompletesOnceAtItsLength) {
    struct Case {
        const char* name;
        double frame;
    };
    // Each length is a whole number of frames, for example 0.7 s is 42 frames at 1/60 and 21 at
    // 1/30. The end thus falls on a frame boundary, where accumulated rounding could shift it by a
    // frame.
    const Case cases[] = {
        {"Down", 1.0 / 60}, {"Idle Close", 1.0 / 60}, {"Down", 1.0 / 30}, {"Idle Close", 0.05}};
    for (const auto& c : cases) {
        // Only the names are cleared, as this test does not look at the times.
        completed.clear();
        ASSERT_TRUE(skel->SetAnimation(0, c.name, false));
        const double length = *skel->Duration(c.name);
        // Stops one frame short of the end; the next call supplies that last frame.
        Advance(length - c.frame, c.frame);
        EXPECT_TRUE(completed.empty()) << c.name << " one frame early";
        Advance(c.frame, c.frame);
        EXPECT_EQ(completed, std::vector<std::string>{c.name}) << c.name << " at " << c.frame;
        Advance(3.0, c.frame);
        EXPECT_EQ(completed.size(), 1u) << "a finished animation holds its last frame";
        EXPECT_EQ(skel->CurrentAnimationName(), c.name);
    }
}

TEST_F(SkeletonAnimationTest, LoopingAnimationCompletesAtEveryPass) {
    skel->SetAnimation(0, "Idle Close", true);
    const double start = world->Time();
    Advance(1.25 * 3 + 0.1);
    ASSERT_EQ(completed.size(), 3u);
    // Passes are measured from the start, not from each other, so an error that adds up would
    // show. 1.25 s is 75 frames of 1/60.
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i] - start, 1.25 * double(i + 1), 1e-6);
    EXPECT_EQ(skel->CurrentAnimationName(), "Idle Close");
}

TEST_F(SkeletonAnimationTest, QueuedAnimationStartsWhereTheRulesOfDelaySay) {
    struct Case {
        const char* name;
        const char* first;
        bool firstLoops;
        float delay;
        double switchesAt;  // seconds after the first one started
    };
    // A delay of zero or less counts from the end of the running animation or loop pass: 0.5 - 0.2
    // = 0.3. A positive one counts from its start, so 0.4 cuts the loop off during its first pass.
    const Case cases[] = {
        {"after a one-shot", "Shake", false, 0.0f, 0.5},
        {"overlapping its end", "Shake", false, -0.2f, 0.3},
        {"after the current pass of a loop", "Idle Close", true, 0.0f, 1.25},
        {"a positive delay counts from the previous start", "Idle Close", true, 0.4f, 0.4},
    };
    for (const auto& c : cases) {
        // The previous row leaves "Idle" looping; setting an animation replaces it at once.
        skel->SetAnimation(0, c.first, c.firstLoops);
        ASSERT_TRUE(skel->AddAnimation(0, "Idle", true, c.delay));
        EXPECT_EQ(skel->QueuedCount(), 1u);
        Advance(c.switchesAt - 0.01, 0.01);
        EXPECT_EQ(skel->CurrentAnimationName(), c.first) << c.name;
        Advance(0.01, 0.01);
        EXPECT_EQ(skel->CurrentAnimationName(), "Idle") << c.name;
        EXPECT_EQ(skel->QueuedCount(), 0u) << c.name;
    }
}

TEST_F(SkeletonAnimationTest, TrophyShakesOnceThenIdlesWithEventsOnTime) {
    skel->SetAnimation(0, "Shake", false);
    skel->AddAnimation(0, "Idle", true, 0.0f);
    Advance(0.5 + 2.0 + 2.0);
    EXPECT_EQ(completed, (std::vector<std::string>{"Shake", "Idle", "Idle"}));
    ASSERT_EQ(times.size(), 3u);
    // No start time is subtracted, so this relies on the world clock standing at 0 when the test
    // begins.
    EXPECT_NEAR(times[0], 0.5, 1e-6);
    EXPECT_NEAR(times[1], 2.5, 1e-6);
    EXPECT_NEAR(times[2], 4.5, 1e-6);
}

TEST_F(SkeletonAnimationTest, ListenerStartingTheNextAnimationKeepsTheTimeLine) {
    // The box: "Down" ends → "Idle Close" looping; each of its passes then ends on the 1.25 s grid.
    auto next = skel->complete.Connect([this](const std::string& name) {
        // Runs inside the completion callback, in the middle of the frame's update of this same
        // track.
        if (name == "Down") skel->SetAnimation(0, "Idle Close", true);
    });
    skel->SetAnimation(0, "Down", false);
    Frames(1, 2.0);  // one long frame: 0.7 + 1.25 = 1.95 passes inside it
    EXPECT_EQ(completed, (std::vector<std::string>{"Down", "Idle Close"}));
    EXPECT_EQ(skel->CurrentAnimationName(), "Idle Close");
    // The new animation is credited with the rest of the long frame, 1.3 s. The track time is not
    // wrapped at the 1.25 s length.
    EXPECT_NEAR(skel->TrackTime(), 2.0 - 0.7, 1e-5);
}

TEST_F(SkeletonAnimationTest, UnknownAnimationIsLoggedAndChangesNothing) {
    skel->SetAnimation(0, "Idle", true);
    // "Opened" is close to the existing "Open", so a lookup by partial name would wrongly succeed.
    EXPECT_FALSE(skel->SetAnimation(0, "Opened", false));
    EXPECT_FALSE(skel->AddAnimation(0, "Opened", false, 0.0f));
    EXPECT_EQ(skel->CurrentAnimationName(), "Idle");
    EXPECT_EQ(skel->QueuedCount(), 0u);
    EXPECT_TRUE(
        log->Has("[SkeletonAnimation] SetAnimation: animation 'Opened' not found in 'box' on 'Scene/Box'"));
}

TEST_F(SkeletonAnimationTest, TimeStandsStillWhileHiddenAndTracksAreIndependent) {
    skel->SetAnimation(0, "Shake", false);
    skel->SetAnimation(1, "Open", false);
    Advance(0.25);
    node->SetActive(false);
    // Five seconds would finish both animations if hidden time counted.
    Advance(5.0);
    EXPECT_TRUE(completed.empty());
    node->SetActive(true);
    // "Shake" reaches 0.25 + 0.25 = 0.5 s here, while "Open" needs another half second.
    Advance(0.25);
    EXPECT_EQ(completed, std::vector<std::string>{"Shake"});
    Advance(0.5);
    EXPECT_EQ(completed, (std::vector<std::string>{"Shake", "Open"}));
    skel->ClearTrack(1);
    EXPECT_EQ(skel->CurrentAnimationName(1), "");
    // Clearing track 1 leaves track 0 holding its finished animation.
    EXPECT_EQ(skel->CurrentAnimationName(0), "Shake");
}

TEST_F(SkeletonAnimationTest, StartAnimationFromTheTemplatePlaysWhenPlaced) {
    auto* n = engine::Template::Instantiate(json::parse(R"({"components":[{"type":"SkeletonAnimation",
        "skeletonData":"trophy_1","animations":{"Idle":2},"animation":"Idle","loop":true}]})"),
                                            &world->SceneRoot());
    auto* s = n->GetComponent<SkeletonAnimation>();
    // No frame has run since the node was placed, so the start animation must already be set by
    // then. This template also gives the lengths as an object of name and seconds, where the
    // fixture uses a list.
    EXPECT_EQ(s->CurrentAnimationName(), "Idle");
    EXPECT_TRUE(s->IsLooping());
}
