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
        void (*act)(engine::Node&);
    };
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
        Advance(1.0);
        EXPECT_EQ(fired, 0) << c.name;
        parent->Destroy();
        Frames(1);
    }
}

TEST_F(SchedulerTest, CancelIsIdempotentAndRepeatsKeepTheirPace) {
    int ticks = 0;
    auto every = world->Timers().Every(*owner, 0.25, [&] { ++ticks; });
    Advance(1.0);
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
