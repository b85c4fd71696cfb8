/*
 * Drives tweens through simulated frames and checks where values stand and which callbacks have
 * run at chosen moments. A test typically creates nodes under the scene root, starts tweens
 * through the world's runner, advances time and compares node or component state exactly or within
 * a small tolerance. Time passes only through the fixture's stepping calls, so creating a tween
 * and reading its target before the next step shows the untouched start value. Table-driven tests
 * reuse one world for their cases, so they destroy the nodes and run one more frame before the
 * next case begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "engine/TweenRunner.h"
#include "support/TestWorld.h"

using engine::Ease;
using engine::Node;
using engine::TweenHandle;
using engine::TweenRunner;
using engine::Vec2;
using testing_support::WorldTest;

// Gives the tests short access to the runner of the world that the base fixture holds, and to
// fresh nodes directly under the scene root. Tests don't delete the returned pointers; where a
// node has to go, they call Destroy() and let a frame pass.
class TweenTest : public WorldTest {
  protected:
    TweenRunner& Tweens() { return world->Tweens(); }
    Node* NewNode(const char* name = "target") { return world->SceneRoot().CreateChild(name); }
};

// Pins the ending to one exact frame: nothing has completed one frame before delay plus duration,
// and everything has after the next. With delay 0.2, duration 0.5 and frames of 0.1, six frames
// must leave the tween running and the seventh must end it. The table mixes frame lengths because
// repeated addition of a step such as 1/60 doesn't land exactly on the written sum.
TEST_F(TweenTest, EndsAndCallsBackInTheFirstFrameThatReachesItsMoment) {
    struct Case {
        double delay;
        double duration;
        double frame;
    };
    const Case cases[] = {
        {0.0, 0.3, 1.0 / 60},
        {0.1, 0.2, 1.0 / 60},
        {0.0, 1.25, 1.0 / 30},
        {0.6, 0.6, 1.0 / 60},
        {0.0, 0.05, 1.0 / 60},
        {0.2, 0.5, 0.1},
        // As floats these lie above the written time by more than the tolerance of the frame sums.
        {0.0, 2.88, 0.01},
        {0.13, 2.13, 0.01},
    };
    for (const Case& c : cases) {
        Node* n = NewNode();
        // Starting from zero keeps the scale visibly below 2 until the end, so the less-than check
        // would catch a final value written a frame too soon.
        n->SetLocalScale(0.0f);
        int completed = 0;
        Tweens()
            .Scale(*n, 2.0f, static_cast<float>(c.duration))
            .SetDelay(static_cast<float>(c.delay))
            .OnComplete([&] { ++completed; });
        Advance(c.delay + c.duration - c.frame, c.frame);
        EXPECT_EQ(completed, 0) << c.delay << " + " << c.duration;
        EXPECT_LT(n->LocalScale().x, 2.0f) << c.delay << " + " << c.duration;
        Advance(c.frame, c.frame);
        EXPECT_EQ(completed, 1) << c.delay << " + " << c.duration;
        // Compared exactly, without tolerance: the last step has to store the requested end value
        // itself, not an interpolation that comes close.
        EXPECT_EQ(n->LocalScale(), (Vec2{2.0f, 2.0f})) << c.delay << " + " << c.duration;
        // Runs well past the end to show that the callback isn't repeated in later frames.
        Advance(0.5, c.frame);
        EXPECT_EQ(completed, 1);
        n->Destroy();
        Frames(1);
    }
}

// Even a tween of zero duration waits for the frame after its creation. Code that starts one can
// therefore still chain settings and callbacks onto the handle before anything runs.
TEST_F(TweenTest, NeverMovesInTheFrameItWasMade) {
    Node* n = NewNode();
    int completed = 0;
    // Made in the timer phase of a frame, which runs before that frame's tweens.
    world->Timers().After(*n, 0.0,
                          [&] { Tweens().Value(*n, 0, 1, 0.0f, nullptr).OnComplete([&] { ++completed; }); });
    // The timer fires in this frame and creates the tween, but the tween phase that follows must
    // skip it. Completion comes with the second frame.
    Frames(1);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);

    n->SetAnchoredPosition({0, 0});
    auto h = Tweens().MoveAnchored(*n, {100, 0}, 0.0f);
    // Creation alone writes nothing to the node, although the duration is zero; the handle stays
    // active until the next frame jumps to the end.
    EXPECT_EQ(n->AnchoredPosition().x, 0.0f);
    EXPECT_TRUE(h.IsActive());
    Frames(1);
    EXPECT_EQ(n->AnchoredPosition().x, 100.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, ProgressFollowsTheEaseAndTheDefaultIsOutQuad) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle&)> ease;
        // Expected x after half of a one-second move from 0 to 100. The default gives 1 - (1 -
        // 0.5)² = 0.75, hence 75; InQuad gives 0.5² = 0.25, hence 25. InOutBack overshoots near
        // both ends but is symmetric, so it passes through 50 in the middle.
        float atHalf;
    };
    const Case cases[] = {
        {"default", [](TweenHandle&) {}, 75.0f},
        {"Linear", [](TweenHandle& h) { h.SetEase(Ease::Linear); }, 50.0f},
        {"by name, any case", [](TweenHandle& h) { h.SetEase("inquad"); }, 25.0f},
        {"InOutBack", [](TweenHandle& h) { h.SetEase(Ease::InOutBack); }, 50.0f},
        {"unknown name keeps the ease", [](TweenHandle& h) { h.SetEase(Ease::InQuad).SetEase("Wobbly"); },
         25.0f},
    };
    for (const Case& c : cases) {
        Node* n = NewNode();
        auto h = Tweens().MoveAnchoredX(*n, 100.0f, 1.0f);
        // Applied after creation and before the first step, so the chosen ease governs the whole
        // run.
        c.ease(h);
        Advance(0.5);
        EXPECT_NEAR(n->AnchoredPosition().x, c.atHalf, 1e-3) << c.name;
        n->Destroy();
        Frames(1);
    }
    // The unknown name must leave a trace in the log, since the tween itself carries on with its
    // previous ease and gives no other sign.
    EXPECT_TRUE(log->HasPart("Wobbly"));
}

// A delayed tween reads its start value when it begins to move, not when it is made. The node is
// shifted to x = 50 during the delay, so the halfway point is (50 + 100) / 2 = 75; a start
// captured at creation would give 50.
TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Node* n = NewNode();
    auto h = Tweens().MoveAnchoredX(*n, 100.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    Advance(0.25);
    n->SetAnchoredPosition({50, 7});
    // Stops one frame before the delay runs out, the last moment at which the node must still hold
    // the position set by hand.
    Advance(0.25 - 1.0 / 60);
    EXPECT_EQ(n->AnchoredPosition(), (Vec2{50, 7})) << "untouched during the delay";
    Advance(1.0 / 60 + 0.5);
    EXPECT_NEAR(n->AnchoredPosition().x, 75.0f, 1e-3);
    // An x-only move leaves y alone, including a y that changed after the tween was made.
    EXPECT_EQ(n->AnchoredPosition().y, 7.0f);
    // A delay given once the tween runs changes nothing.
    h.SetDelay(10.0f);
    Advance(0.5);
    EXPECT_EQ(n->AnchoredPosition().x, 100.0f);
}

// Three tweens end together at 0.5 s, one of them as 0.2 delay plus 0.3 duration. Their callbacks
// follow creation order, whatever their delay, kind or target. The one called "early" was made
// third but ends at 0.2 s, so order of creation only decides within a frame.
TEST_F(TweenTest, CompletionsOfOneFrameRunInTheOrderTheTweensWereMade) {
    std::vector<std::string> order;
    Node* a = NewNode("a");
    Node* b = NewNode("b");
    Tweens().Scale(*a, 2.0f, 0.5f).OnComplete([&] { order.push_back("a"); });
    Tweens().Rotate(*b, 90.0f, 0.3f).SetDelay(0.2f).OnComplete([&] { order.push_back("b"); });
    Tweens().Size(*a, {10, 10}, 0.2f).OnComplete([&] { order.push_back("early"); });
    Tweens().Value(*b, 0, 1, 0.5f, [](float) {}).OnComplete([&] { order.push_back("c"); });
    Advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "a", "b", "c"}));
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesAtOnce) {
    struct Case {
        bool complete;
        double killAt;  // 0.25: while waiting for the delay
        // Final x for the case. Killing at 0.75 s is 0.25 s after the delay, a quarter of the
        // linear way, so x stays at 25; with completion it jumps to 100. Killing during the delay
        // leaves 0, or jumps straight to 100 without the tween ever having run.
        float x;
        int completions;
    };
    for (const Case c : {Case{false, 0.75, 25.0f, 0}, Case{true, 0.75, 100.0f, 1}, Case{false, 0.25, 0.0f, 0},
                         Case{true, 0.25, 100.0f, 1}}) {
        Node* n = NewNode();
        int completed = 0;
        int updates = 0;
        auto h = Tweens()
                     .MoveAnchoredX(*n, 100.0f, 1.0f)
                     .SetDelay(0.5f)
                     .SetEase(Ease::Linear)
                     .OnUpdate([&] { ++updates; })
                     .OnComplete([&] { ++completed; });
        Advance(c.killAt);
        const int updatesBefore = updates;
        // Handles are copyable references to one tween: killing through one makes the other
        // inactive as well.
        auto copy = h;
        h.Kill(c.complete);
        EXPECT_EQ(completed, c.completions) << c.complete << " " << c.killAt;
        EXPECT_EQ(updates, updatesBefore + (c.complete ? 1 : 0)) << "the last value is reported too";
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(copy.IsActive());
        // Asking a dead handle for completion must not run the callbacks a second time, which the
        // unchanged count below confirms.
        copy.Kill(true);
        h.Kill(false);
        // Goes beyond the natural end at 1.5 s, so a tween that was still alive would move the
        // node or complete here.
        Advance(2.0);
        EXPECT_NEAR(n->AnchoredPosition().x, c.x, 1e-3) << c.complete << " " << c.killAt;
        EXPECT_EQ(completed, c.completions);
        n->Destroy();
        Frames(1);
    }
    // A handle that never referred to a tween accepts the same calls and ignores them, so callers
    // can chain and kill without checking first.
    TweenHandle empty;
    empty.Kill(true);
    empty.SetEase(Ease::OutBack).SetDelay(1).OnComplete([] {});
    EXPECT_FALSE(empty.IsActive());
}

// When the target goes away, a tween stops without writing to it and without calling OnComplete.
// Losing the node, its parent or just the tweened component all count as losing the target.
TEST_F(TweenTest, TweensDieSilentlyWithTheirTarget) {
    struct Case {
        const char* name;
        void (*act)(Node&);
        bool goneAtOnce;  // a component marked for destruction still counts until the end of the frame
    };
    const Case cases[] = {
        {"node destroyed", [](Node& n) { n.Destroy(); }, true},
        {"parent destroyed", [](Node& n) { n.Parent()->Destroy(); }, true},
        {"tweened component destroyed", [](Node& n) { n.DestroyComponent(n.GetComponent<engine::Image>()); },
         false},
    };
    for (const Case& c : cases) {
        Node* parent = NewNode("parent");
        Node* n = parent->CreateChild("n");
        auto* image = n->AddComponent<engine::Image>();
        image->color.a = 0.0f;
        // Held from outside as well, so that a tween writing to the dead node would be seen.
        auto keep = n->shared_from_this();
        auto keepParent = parent->shared_from_this();
        auto keepImage = image->shared_from_this();
        int completed = 0;
        // Two tweens on one image, so the test shows that all tweens of a lost target go, not
        // merely the first one found.
        auto fade = Tweens().Fade(*image, 1.0f, 1.0f).OnComplete([&] { ++completed; });
        auto fill = Tweens().Fill(*image, 0.0f, 1.0f).OnComplete([&] { ++completed; });
        Advance(0.5);
        c.act(*n);
        if (c.goneAtOnce) {
            EXPECT_FALSE(fade.IsActive()) << c.name << ": marked for destruction is gone for tweens";
        } else {
            // A component's removal takes effect at the end of the frame, and its tweens may still
            // write until then. The values to compare against are therefore read after this frame.
            Frames(1);
        }
        const float alpha = image->color.a;
        const float fillAmount = image->fillAmount;
        Advance(1.0);
        EXPECT_EQ(completed, 0) << c.name;
        EXPECT_EQ(image->color.a, alpha) << c.name;
        EXPECT_EQ(image->fillAmount, fillAmount) << c.name;
        EXPECT_FALSE(fill.IsActive()) << c.name;
        // Even an explicit request to complete is refused once the target is gone.
        fade.Kill(true);
        EXPECT_EQ(completed, 0) << c.name;
        EXPECT_EQ(Tweens().ActiveCount(), 0u) << c.name;
        // The case that destroys the parent has already marked it; the other two leave it alive
        // and need this cleanup.
        if (!parent->IsDestroying()) parent->Destroy();
        Frames(1);
    }
    // An image attached to no node can't be tweened: the handle comes back inactive, and the
    // callback chained to it must never run.
    auto loose = std::make_shared<engine::Image>();
    EXPECT_FALSE(Tweens().Fade(*loose, 0.0f, 1.0f).OnComplete([] { FAIL(); }).IsActive()) << "on no node";
    Advance(1.0);
}

// Deactivating a node doesn't pause its tweens. The child is switched off at 0.1 s and still
// finishes at 0.2 s; its callback then switches off the parent, whose own tween still finishes at
// 0.4 s.
TEST_F(TweenTest, TweensKeepRunningWhileTheirTargetIsInactive) {
    Node* parent = NewNode("panel");
    Node* n = parent->CreateChild("box");
    int completed = 0;
    Tweens().Scale(*n, 0.0f, 0.2f).OnComplete([&] {
        ++completed;
        parent->SetActive(false);
    });
    Tweens().Scale(*parent, 3.0f, 0.4f).OnComplete([&] { ++completed; });
    Advance(0.1);
    n->SetActive(false);
    Advance(0.3);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(n->LocalScale(), (Vec2{0, 0}));
    EXPECT_EQ(parent->LocalScale(), (Vec2{3, 3}));
}

// Callbacks change the set of tweens while the runner is working through it. Four tweens are due
// in the same frame: the first kills the second and starts another, the third destroys both nodes,
// and so the fourth never completes. Of the four, only "first" and "destroyer" are recorded.
TEST_F(TweenTest, CallbacksMayStartKillAndDestroySafely) {
    Node* n = NewNode();
    Node* other = NewNode("other");
    std::vector<std::string> order;
    TweenHandle later;
    TweenHandle followUp;
    Tweens().MoveAnchoredX(*n, 100.0f, 0.5f).OnComplete([&] {
        order.push_back("first");
        later.Kill();
        // Starts next frame, from where the first one left the node.
        followUp = Tweens().MoveAnchoredX(*n, 200.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
            order.push_back("follow-up");
        });
    });
    later = Tweens().Scale(*n, 5.0f, 0.5f).OnComplete([&] { order.push_back("killed"); });
    // Destroys its own target and the target of a tween that would also end this frame.
    Tweens().Rotate(*other, 45.0f, 0.5f).OnComplete([&] {
        order.push_back("destroyer");
        other->Destroy();
        n->Destroy();
    });
    Tweens().Size(*n, {1, 1}, 0.5f).OnComplete([&] { order.push_back("after destruction"); });
    Advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "destroyer"}));
    // The follow-up was made in the same frame, before its node was destroyed, so it dies with the
    // node without having moved.
    EXPECT_FALSE(followUp.IsActive());
    Advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "destroyer"}));

    Node* m = NewNode();
    Tweens().MoveAnchoredX(*m, 100.0f, 0.5f).OnComplete([&] {
        Tweens().MoveAnchoredX(*m, 200.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
            order.push_back("next");
        });
    });
    Advance(0.5);
    // The follow-up from 100 to 200 already exists but hasn't stepped yet. Its 0.2 s count from
    // the next frame, so 0.1 s later x is 150.
    EXPECT_EQ(m->AnchoredPosition().x, 100.0f);
    Advance(0.1);
    EXPECT_NEAR(m->AnchoredPosition().x, 150.0f, 1e-3);
    Advance(0.1 - 1.0 / 60);
    // One frame before the follow-up's end, the list still holds just the two entries from the
    // first half of the test.
    EXPECT_TRUE(order.size() == 2);
    Advance(1.0 / 60);
    EXPECT_EQ(order.back(), "next");
}

// Runs each kind of tween linearly for one second from the same prepared node and compares the
// values at the middle and at the end. A new kind needs only a row that makes the tween, reads the
// value back and gives both expectations.
TEST_F(TweenTest, EveryKindGoesFromItsStartToItsEnd) {
    struct Case {
        const char* name;
        std::function<TweenHandle(TweenRunner&, Node&)> make;  // from the fixture's start values
        std::function<std::vector<float>(Node&)> read;
        std::vector<float> half;
        std::vector<float> end;
    };
    const auto anchored = [](Node& n) {
        return std::vector<float>{n.AnchoredPosition().x, n.AnchoredPosition().y};
    };
    const auto image = [](Node& n) { return n.GetComponent<engine::Image>(); };
    const auto text = [](Node& n) { return n.GetComponent<engine::Text>(); };
    const auto rgba = [](engine::Color c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
    // Receives what the value tweens pass to their setter, as those have no node property to read
    // back. It is reset for each case so that a result can't leak from one row into the next.
    float setTo = -1.0f;
    const Case cases[] = {
        {"move on the canvas",
         [](TweenRunner& t, Node& n) {
             // The goal is in world coordinates. The parent sits at (100, 50) with scale 2, so the
             // child's local (10, 10) is (120, 70) in the world, and halfway to (220, 170) is
             // (170, 120).
             return t.Move(n, {220, 170}, 1);
         },
         [](Node& n) {
             return std::vector<float>{n.WorldPosition().x, n.WorldPosition().y};
         },
         {170, 120},
         {220, 170}},
        {"move anchored",
         [](TweenRunner& t, Node& n) {
             return t.MoveAnchored(n, {-10, 30}, 1);
         },
         anchored,
         {0, 20},
         {-10, 30}},
        {"move anchored x",
         [](TweenRunner& t, Node& n) { return t.MoveAnchoredX(n, -10, 1); },
         anchored,
         {0, 10},
         {-10, 10}},
        {"move anchored y",
         [](TweenRunner& t, Node& n) { return t.MoveAnchoredY(n, 30, 1); },
         anchored,
         {10, 20},
         {10, 30}},
        {"scale",
         [](TweenRunner& t, Node& n) {
             return t.Scale(n, {3, 0}, 1);
         },
         [](Node& n) {
             return std::vector<float>{n.LocalScale().x, n.LocalScale().y};
         },
         {2, 0.5f},
         {3, 0}},
        {"scale uniform",
         [](TweenRunner& t, Node& n) { return t.Scale(n, 0.0f, 1); },
         [](Node& n) {
             return std::vector<float>{n.LocalScale().x, n.LocalScale().y};
         },
         {0.5f, 0.5f},
         {0, 0}},
        {"rotate",
         [](TweenRunner& t, Node& n) { return t.Rotate(n, -90, 1); },
         [](Node& n) { return std::vector<float>{n.LocalRotation()}; },
         {-40},
         {-90}},
        {"layout size",
         [](TweenRunner& t, Node& n) {
             return t.Size(n, {300, 0}, 1);
         },
         [](Node& n) {
             return std::vector<float>{n.Layout().sizeDelta.x, n.Layout().sizeDelta.y};
         },
         {200, 50},
         {300, 0}},
        {"image alpha",
         [&](TweenRunner& t, Node& n) { return t.Fade(*image(n), 0.5f, 1); },
         [&](Node& n) { return rgba(image(n)->color); },
         {0.2f, 0.4f, 0.6f, 0.75f},
         {0.2f, 0.4f, 0.6f, 0.5f}},
        {"text alpha",
         [&](TweenRunner& t, Node& n) { return t.Fade(*text(n), 0.0f, 1); },
         [&](Node& n) { return rgba(text(n)->color); },
         {1, 1, 1, 0.5f},
         {1, 1, 1, 0}},
        {"image colour",
         [&](TweenRunner& t, Node& n) {
             return t.Fade(*image(n), engine::Color{1, 0, 0, 0}, 1);
         },
         [&](Node& n) { return rgba(image(n)->color); },
         {0.6f, 0.2f, 0.3f, 0.5f},
         {1, 0, 0, 0}},
        {"text colour",
         [&](TweenRunner& t, Node& n) { return t.Fade(*text(n), engine::Color::Black(), 1); },
         [&](Node& n) { return rgba(text(n)->color); },
         {0.5f, 0.5f, 0.5f, 1},
         {0, 0, 0, 1}},
        {"fill amount, clamped",
         [&](TweenRunner& t, Node& n) { return t.Fill(*image(n), 1.5f, 1); },
         [&](Node& n) { return std::vector<float>{image(n)->fillAmount}; },
         {0.625f},
         {1}},
        {"value",
         [&](TweenRunner& t, Node& n) { return t.Value(n, 0, 600, 1, [&](float v) { setTo = v; }); },
         [&](Node&) { return std::vector<float>{setTo}; },
         {300},
         {600}},
        {"value read at the start",
         [&](TweenRunner& t, Node& n) {
             // The start comes from the getter, here the node's x of 10, so the middle of the way
             // to 30 is 20.
             return t.To(
                 n, [&n] { return n.AnchoredPosition().x; }, [&](float v) { setTo = v; }, 30, 1);
         },
         [&](Node&) { return std::vector<float>{setTo}; },
         {20},
         {30}},
    };
    for (const Case& c : cases) {
        Node* parent = NewNode("parent");
        // Offset and scale of the parent make local and world positions differ; without them a
        // canvas move that mixed up the two would still pass.
        parent->SetAnchoredPosition({100, 50});
        parent->SetLocalScale(2.0f);
        Node* n = parent->CreateChild("n");
        n->SetAnchoredPosition({10, 10});
        n->SetLocalScale(Vec2{1, 1});
        n->SetLocalRotation(10);
        n->SetSizeDelta({100, 100});
        n->AddComponent<engine::Image>()->color = {0.2f, 0.4f, 0.6f, 1.0f};
        // Start of the fill case. Its goal of 1.5 is clamped to 1 before interpolation, giving
        // (0.25 + 1) / 2 = 0.625 halfway; clamping only the written value would give 0.875.
        n->GetComponent<engine::Image>()->fillAmount = 0.25f;
        n->AddComponent<engine::Text>();
        setTo = -1.0f;
        int completed = 0;
        // Linear replaces the default ease, so the expected middle is the plain average of start
        // and end.
        c.make(Tweens(), *n).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        Advance(0.5);
        const auto half = c.read(*n);
        // Stops the test on a size mismatch, because the loop below indexes both vectors by the
        // length of the first.
        ASSERT_EQ(half.size(), c.half.size()) << c.name;
        for (size_t i = 0; i < half.size(); ++i)
            EXPECT_NEAR(half[i], c.half[i], 1e-3) << c.name << " [" << i << "]";
        Advance(0.5);
        EXPECT_EQ(completed, 1) << c.name;
        const auto end = c.read(*n);
        for (size_t i = 0; i < end.size(); ++i)
            EXPECT_NEAR(end[i], c.end[i], 1e-4) << c.name << " [" << i << "]";
        parent->Destroy();
        Frames(1);
    }
}

// A canvas move has to convert its world goal through the parent's current position while running.
// By the last of the 36 frames the parent has gone to (175, -105); a local goal fixed at the start
// would miss by that much.
TEST_F(TweenTest, CanvasMoveLandsOnTheTargetWhileTheParentMoves) {
    Node* parent = NewNode("parent");
    Node* n = parent->CreateChild("n");
    Tweens().Move(*n, {300, -200}, 0.6f).SetEase(Ease::OutCirc);
    for (int i = 0; i < 36; ++i) {
        // Moved before the frame steps, so the tween's last write already sees the parent's final
        // position.
        parent->SetAnchoredPosition({i * 5.0f, i * -3.0f});
        Frames(1);
    }
    EXPECT_NEAR(n->WorldPosition().x, 300.0f, 1e-3);
    EXPECT_NEAR(n->WorldPosition().y, -200.0f, 1e-3);
}

// A shake stays within its strength of the start position and ends exactly on it. At 60 frames a
// second 0.6 s is 36 frames, so the loop covers 35 and the last one is checked apart.
TEST_F(TweenTest, ShakeSwingsAroundTheStartAndReturnsToIt) {
    Node* n = NewNode();
    n->SetAnchoredPosition({40, -20});
    int completed = 0;
    Tweens().ShakePosition(*n, 0.6f, 12.0f).OnComplete([&] { ++completed; });
    float farthest = 0.0f;
    for (int i = 0; i < 35; ++i) {
        Frames(1);
        const float d = Vec2::Distance(n->AnchoredPosition(), {40, -20});
        EXPECT_LE(d, 12.0f + 1e-3);
        farthest = std::max(farthest, d);
    }
    // Without a lower bound, a shake that never moved the node would pass the distance check.
    EXPECT_GT(farthest, 4.0f);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(n->AnchoredPosition(), (Vec2{40, -20}));
}

// Killing by node also reaches tweens on that node's components, here the image fade, and returns
// how many were stopped. Tweens on other nodes go on.
TEST_F(TweenTest, KillTweensOfANodeTakesItsComponentsTweensButNoOthers) {
    Node* n = NewNode("n");
    Node* other = NewNode("other");
    auto* image = n->AddComponent<engine::Image>();
    std::vector<std::string> completed;
    Tweens().Scale(*n, 2.0f, 1.0f).OnComplete([&] { completed.push_back("scale"); });
    Tweens().Fade(*image, 0.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { completed.push_back("fade"); });
    Tweens().Scale(*other, 2.0f, 1.0f).OnComplete([&] { completed.push_back("other"); });
    Advance(0.25);
    EXPECT_TRUE(Tweens().IsTweening(*n));
    EXPECT_EQ(Tweens().ActiveCount(), 3u);
    // Completing applies to the fade too, although it is still waiting for its delay: its end
    // value is written and its callback runs, in creation order after the scale.
    EXPECT_EQ(Tweens().KillTweens(*n, true), 2u);
    EXPECT_EQ(completed, (std::vector<std::string>{"scale", "fade"}));
    EXPECT_EQ(n->LocalScale(), (Vec2{2, 2}));
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(Tweens().IsTweening(*n));
    EXPECT_EQ(Tweens().KillTweens(*n), 0u);

    Tweens().Scale(*n, 0.5f, 1.0f).OnComplete([&] { completed.push_back("second"); });
    Advance(0.5);
    EXPECT_EQ(Tweens().KillTweens(*n), 1u);
    const Vec2 stopped = n->LocalScale();
    Advance(1.0);
    EXPECT_EQ(n->LocalScale(), stopped);
    // "second" is missing because the kill without completion left its scale part of the way.
    // "other" ends at its own 1.0 s, reached during the last advance.
    EXPECT_EQ(completed, (std::vector<std::string>{"scale", "fade", "other"}));
    EXPECT_EQ(other->LocalScale(), (Vec2{2, 2}));
}

// A duration of 0.25 s takes 15 frames, with one update for each. The first reports 0.6 / 15 =
// 0.04, so the callback runs after the value is written, and the last reports exactly 0.6.
TEST_F(TweenTest, UpdatesReportEveryStepAndTheLastValue) {
    Node* n = NewNode();
    auto* bar = n->AddComponent<engine::Image>();
    bar->fillAmount = 0.0f;
    std::vector<float> seen;
    Tweens().Fill(*bar, 0.6f, 0.25f).SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(bar->fillAmount); });
    // Advancing far beyond the end shows that updates stop together with the tween.
    Advance(1.0);
    ASSERT_EQ(seen.size(), 15u);
    EXPECT_NEAR(seen.front(), 0.04f, 1e-4);
    EXPECT_EQ(seen.back(), 0.6f);
}
