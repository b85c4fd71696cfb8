/*
 * Checks the world's timers by advancing simulated time and counting what ran. Work is bound to an
 * owner, a node or a component, and is dropped when that owner is deactivated or destroyed. New
 * work waits for a later frame, except for end-of-frame work, which still runs in the frame that
 * asked for it. The later tests have callbacks and a coroutine end their own work while it is
 * running, which requires the scheduler to keep them alive until the call returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "support/TestWorld.h"

using testing_support::WorldTest;

class SchedulerTest : public WorldTest {
  protected:
    engine::Node* owner = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        owner = world->SceneRoot().CreateChild("owner");
    }
};

TEST_F(SchedulerTest, DelayedActionFiresAtItsTimeAndNotAFrameBefore) {
    struct Case {
        double delay;
        double frame;
    };
    // The frame lengths differ so that the firing time doesn't depend on one frame rate. Each case
    // stops 0.01 seconds short, covers the rest, and then runs a full second to catch a second
    // firing.
    for (const Case c : {Case{0.5, 1.0 / 60}, Case{1.25, 1.0 / 60}, Case{0.05, 1.0 / 30}, Case{0.2, 0.1}}) {
        int fired = 0;
        auto* n = world->SceneRoot().CreateChild("n");
        world->Timers().After(*n, c.delay, [&] { ++fired; });
        Advance(c.delay - 0.01, c.frame);
        EXPECT_EQ(fired, 0) << c.delay;
        Advance(0.01, c.frame);
        EXPECT_EQ(fired, 1) << c.delay;
        Advance(1.0, c.frame);
        EXPECT_EQ(fired, 1) << c.delay;
        n->Destroy();
    }
}

TEST_F(SchedulerTest, ZeroDelayRunsNextFrameNotInTheFrameItWasAsked) {
    int fired = 0;
    world->Timers().After(*owner, 0.0, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, OwnerDeactivatedOrDestroyedFirstDropsTheWork) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because none of the lambdas captures anything.
        void (*act)(engine::Node&);
    };
    // The second row shows that deactivation drops the work for good instead of pausing it: being
    // active again by the time it is due doesn't bring it back.
    const Case cases[] = {
        {"deactivated", [](engine::Node& n) { n.SetActive(false); }},
        {"deactivated and reactivated", [](engine::Node& n) { n.SetActive(false), n.SetActive(true); }},
        {"parent deactivated", [](engine::Node& n) { n.Parent()->SetActive(false); }},
        {"destroyed", [](engine::Node& n) { n.Destroy(); }},
    };
    for (const auto& c : cases) {
        auto* parent = world->SceneRoot().CreateChild("parent");
        auto* n = parent->CreateChild("n");
        int fired = 0;
        world->Timers().After(*n, 0.3, [&] { ++fired; });
        Advance(0.1);
        c.act(*n);
        // The work was due at 0.3 and the owner was changed at 0.1, so this runs far past the due
        // time.
        Advance(1.0);
        EXPECT_EQ(fired, 0) << c.name;
        // Takes n along, which leaves the next row with a fresh pair.
        parent->Destroy();
        Frames(1);
    }
}

TEST_F(SchedulerTest, CancelIsIdempotentAndRepeatsKeepTheirPace) {
    int ticks = 0;
    auto every = world->Timers().Every(*owner, 0.25, [&] { ++ticks; });
    Advance(1.0);
    // 1.0 / 0.25 gives four ticks, the first of them after a full interval and not at once.
    EXPECT_EQ(ticks, 4);
    every.Cancel();
    every.Cancel();
    EXPECT_FALSE(every.Pending());
    Advance(1.0);
    EXPECT_EQ(ticks, 4);
}

TEST_F(SchedulerTest, WorkAddedWhileRunningStartsNextFrame) {
    std::vector<std::string> order;
    world->Timers().After(*owner, 0.0, [&] {
        order.push_back("first");
        // Its delay is already over when it is added, but the frame being run doesn't pick it up.
        // Otherwise work that keeps adding itself could hold a frame forever.
        world->Timers().After(*owner, 0.0, [&] { order.push_back("added"); });
    });
    Frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "added"}));
}

TEST_F(SchedulerTest, EndOfFrameRunsInTheSameFrameAfterTimers) {
    std::vector<std::string> order;
    world->Timers().After(*owner, 0.0, [&] {
        order.push_back("timer");
        world->Timers().AtEndOfFrame(*owner, [&] { order.push_back("end"); });
    });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "end"}));
}

namespace {

/// A component whose callbacks read its own state, as the game's managers do.
class Counter : public engine::Component {
  public:
    // The vector owns its element on the heap, so Bump reaches through the component into memory
    // that goes away with it.
    std::vector<int> values{0};
    void Bump() { ++values.front(); }
};

// Cancels its own task between two waits. self and after are references and must outlive the task,
// while cleanup is copied into the coroutine's frame.
engine::Task CancelItself(engine::TimerHandle& self, std::shared_ptr<int> cleanup, int& after) {
    // Counts its own destruction, so the test can tell that the coroutine's locals were destroyed
    // once, neither leaked nor released twice.
    struct Guard {
        std::shared_ptr<int> counter;
        ~Guard() { ++*counter; }
    } guard{cleanup};
    co_await engine::NextFrame{};
    self.Cancel();
    ++after;  // the frame is still ours until the step returns
    // The cancelled task is never resumed from here, so after stays at 1.
    co_await engine::NextFrame{};
    ++after;
}

}  // namespace

TEST_F(SchedulerTest, CallbacksMayEndTheirOwnWorkWhileItRuns) {
    // Each callback ends its own work, then still uses what it captured (freed memory if the scheduler
    // let go of it during the call).
    struct Case {
        const char* name;
        bool repeat;
        bool destroyOwner;
    };
    for (const Case c : {Case{"repeating, cancels", true, false}, Case{"once, cancels", false, false},
                         Case{"repeating, destroys its owner", true, true}}) {
        auto* n = world->SceneRoot().CreateChild("n");
        engine::TimerHandle handle;
        std::vector<std::string> seen;
        // label, c and n are copied into the callback itself, and 64 characters are too many for
        // the string's inline storage, so reading label after the cancel touches heap memory that
        // the callback owns.
        auto action = [&, label = std::string(64, 'x'), c, n] {
            if (c.destroyOwner)
                n->Destroy();
            else
                handle.Cancel();
            seen.push_back(label);
        };
        handle = c.repeat ? world->Timers().Every(*n, 0.1, action) : world->Timers().After(*n, 0.1, action);
        // Long enough for several ticks of a 0.1 repeat, so a single entry shows that the work
        // ended on its first call.
        Advance(0.5);
        EXPECT_EQ(seen.size(), 1u) << c.name;
        EXPECT_FALSE(handle.Pending()) << c.name;
        if (!c.destroyOwner) n->Destroy();
        Frames(1);
    }

    auto cleanup = std::make_shared<int>(0);
    int after = 0;
    engine::TimerHandle task;
    // The coroutine gets a reference to task before task is assigned. That works because it waits
    // for a frame before it uses the handle.
    task = world->Timers().Start(*owner, CancelItself(task, cleanup, after));
    Frames(3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(*cleanup, 1);
    EXPECT_FALSE(task.Pending());
}

TEST_F(SchedulerTest, WorkBoundToAComponentEndsWithIt) {
    auto* n = world->SceneRoot().CreateChild("n");
    auto* counter = n->AddComponent<Counter>();
    int counterRan = 0;
    // Holds a raw pointer to the component, so running it after the component is gone would touch
    // a dead object. counterRan lives outside and can be read either way.
    auto bump = [counter, &counterRan] {
        ++counterRan;
        counter->Bump();
    };
    world->Timers().After(*counter, 0.2, bump);
    world->Timers().Every(*counter, 0.1, bump);
    auto* other = n->AddComponent<Counter>();
    int otherRan = 0;
    world->Timers().After(*other, 0.2, [&] { ++otherRan; });
    // Only the component goes. The node and its second component stay, so the work bound to other
    // has to fire as usual.
    n->DestroyComponent(counter);
    Advance(0.5);
    EXPECT_EQ(counterRan, 0);
    EXPECT_EQ(otherRan, 1);
    // Both entries of counter were dropped and other's single action has fired, so nothing is left
    // waiting, not even the repeat.
    EXPECT_EQ(world->Timers().PendingCount(), 0u);

    // Bound to a component, the work still follows its node's activity.
    world->Timers().After(*other, 0.2, [&] { ++otherRan; });
    n->SetActive(false);
    Advance(0.5);
    EXPECT_EQ(otherRan, 1);
}
