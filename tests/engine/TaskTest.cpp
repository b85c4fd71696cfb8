/*
 * Checks coroutine tasks that are started on a node through the world's timers: when each step
 * runs, what ends a task early, and where an exception goes. Task bodies write named steps with
 * the world time into a recorder, the tests move time forward, then compare what was recorded.
 * Starting a task runs none of its body; the first step waits for the next frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Scheduler.h"
#include "support/TestWorld.h"

using testing_support::WorldTest;

namespace {

struct StepRecorder {
    std::vector<std::pair<std::string, double>> steps;
    engine::World* world = nullptr;
    void Mark(const std::string& step) { steps.emplace_back(step, world->Time()); }
};

engine::Task Inner(StepRecorder& r) {
    r.Mark("inner start");
    co_await engine::Wait{0.2};
    r.Mark("inner end");
}

engine::Task Sequence(StepRecorder& r, std::shared_ptr<int> cleanup) {
    // Counts how often the coroutine's locals are destroyed. The test shares the counter, so it
    // can still read it once the task is gone; 1 means cleaned up exactly once.
    struct Guard {
        std::shared_ptr<int> counter;
        ~Guard() { ++*counter; }
    } guard{cleanup};
    r.Mark("start");
    co_await engine::Wait{0.5};
    r.Mark("after 0.5");
    co_await Inner(r);
    r.Mark("after inner");
    co_await engine::NextFrame{};
    r.Mark("next frame");
}

}  // namespace

class TaskTest : public WorldTest {};

TEST_F(TaskTest, StepsRunAtTheirMoments) {
    StepRecorder r{{}, world.get()};
    auto cleanup = std::make_shared<int>(0);
    auto* owner = world->SceneRoot().CreateChild("owner");
    world->Timers().Start(*owner, Sequence(r, cleanup));
    const double frame = 0.05;
    Advance(2.0, frame);
    ASSERT_EQ(r.steps.size(), 6u);
    // The first frame ends at 0.05 and runs the first step; 0.05 + 0.5 = 0.55, 0.55 + 0.2 = 0.75,
    // and one more frame gives 0.80. The repeated times show that entering and leaving the inner
    // task costs no frame.
    const double expected[] = {0.05, 0.55, 0.55, 0.75, 0.75, 0.80};
    for (size_t i = 0; i < r.steps.size(); ++i)
        EXPECT_NEAR(r.steps[i].second, expected[i], 1e-9) << r.steps[i].first;
    EXPECT_EQ(*cleanup, 1);
}

TEST_F(TaskTest, StopsWhereItStandsWhenTheOwnerGoesAwayAndCleansUp) {
    for (bool destroy : {false, true}) {
        StepRecorder r{{}, world.get()};
        auto cleanup = std::make_shared<int>(0);
        auto* owner = world->SceneRoot().CreateChild("owner");
        auto handle = world->Timers().Start(*owner, Sequence(r, cleanup));
        Advance(0.6);  // inside the inner step
        if (destroy)
            owner->Destroy();
        else
            owner->SetActive(false);
        Advance(1.0);
        EXPECT_EQ(r.steps.back().first, "inner start") << destroy;
        EXPECT_EQ(*cleanup, 1) << destroy;
        EXPECT_FALSE(handle.Pending());
        handle.Cancel();
        if (!destroy) owner->Destroy();  // a destroyed owner is gone by now
        Frames(1);
    }
}

TEST_F(TaskTest, WaitUntilChecksFromTheNextFrame) {
    // The flag is true from the start, so a check made in the frame that suspends would already
    // leave done at 1.
    bool flag = true;
    int done = 0;
    auto* owner = world->SceneRoot().CreateChild("owner");
    auto task = [](bool& f, int& d) -> engine::Task {
        co_await engine::WaitUntil{[&f] { return f; }};
        ++d;
    };
    world->Timers().Start(*owner, task(flag, done));
    Frames(1);  // first step runs, suspends
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(TaskTest, ExceptionInsideATaskIsLoggedNotThrown) {
    auto* owner = world->SceneRoot().CreateChild("owner");
    auto task = []() -> engine::Task {
        co_await engine::NextFrame{};
        throw std::runtime_error("boom");
    };
    world->Timers().Start(*owner, task());
    // The throw comes in the second frame; the third shows that the world still ticks after it.
    EXPECT_NO_THROW(Frames(3));
    EXPECT_TRUE(log->HasPart("boom"));
}
