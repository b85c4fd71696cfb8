#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/FramePacer.h"
#include "engine/Scheduler.h"
#include "engine/TweenRunner.h"
#include "support/TestWorld.h"
#include "support/VirtualLoopClock.h"

using testing_support::RunPaced;
using testing_support::VirtualLoopClock;
using testing_support::WorldTest;

class FramePacerTest : public WorldTest {
  protected:
    void Paced(int frames, const std::function<bool()>& until = {}) {
        RunPaced(
            pacer, clock, *world, [this](double s) { world->Tick(s); }, frames, until);
    }
    size_t IdleSleeps() const {
        size_t n = 0;
        for (const auto& s : clock.sleeps) n += s.untilEvent ? 1 : 0;
        return n;
    }
    VirtualLoopClock clock;
    engine::FramePacer pacer{clock};
};

TEST_F(FramePacerTest, TimersDueAtTheirMomentRunThenAfterOneSleepEach) {
    // Odd moments, one due while another is still waiting, one repeating.
    std::vector<double> ranAt;
    auto& owner = world->SceneRoot();
    for (double at : {3.25, 0.7, 10.0 / 3.0})
        world->Timers().After(owner, at, [&] { ranAt.push_back(world->Time()); });
    world->Timers().Every(owner, 2.0, [&] { ranAt.push_back(world->Time()); });
    const double start = world->Time();
    Paced(50, [&] { return ranAt.size() == 5; });
    ASSERT_EQ(ranAt.size(), 5u);
    const std::vector<double> expected{0.7, 2.0, 3.25, 10.0 / 3.0, 4.0};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(ranAt[i] - start, expected[i], 1e-9) << i;
    // The first frame, then one frame per moment: every sleep ended at due work.
    EXPECT_EQ(clock.sleeps.size(), 5u);
    EXPECT_EQ(IdleSleeps(), 5u);
}

TEST_F(FramePacerTest, NothingDueMeansOneSleepUntilTheNextEventWithoutAWakeOfItsOwn) {
    Paced(3);
    EXPECT_EQ(clock.sleptForGood, 1) << "nothing due: the loop sleeps until an event, however long";
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_FALSE(clock.sleeps[0].seconds.has_value());

    // An event 100 s later: one wake, and the frame covers the whole wait.
    clock.nextEvent = clock.now + 100.0;
    const double before = world->Time();
    Paced(1);
    EXPECT_EQ(clock.sleeps.size(), 2u);
    EXPECT_NEAR(world->Time() - before, 100.0, 1e-9);
}

TEST_F(FramePacerTest, RunningWorkKeepsFramesAtTheFullRateAndThenTheLoopSleeps) {
    struct Case {
        const char* what;
        std::function<void()> start;
    };
    engine::Node* dot = world->SceneRoot().CreateChild("dot");
    engine::FrameRequest request;
    const std::vector<Case> cases{
        {"a tween", [&] { world->Tweens().Scale(*dot, 2.0f, 0.5f); }},
        {"frames requested",
         [&] {
             request = world->RequestFrames();
             world->Timers().After(*dot, 0.5, [&] { request.Release(); });
         }},
        {"a task waiting frame by frame",
         [&] {
             world->Timers().Start(*dot, [](engine::World* w, double until) -> engine::Task {
                 while (w->Time() + 1e-9 < until) co_await engine::NextFrame{};
             }(world.get(), world->Time() + 0.5));
         }},
    };
    for (const Case& c : cases) {
        clock.sleeps.clear();
        clock.nextEvent = clock.now;  // whatever starts it comes with an event
        c.start();
        Paced(100, [&] { return !pacer.Busy(); });
        // Half a second of frames one period apart (the busy frames sleep out their period).
        size_t busy = 0;
        for (const auto& s : clock.sleeps) {
            if (s.untilEvent) continue;
            ++busy;
            EXPECT_NEAR(s.to - s.from, pacer.Period(), 1e-9) << c.what;
        }
        EXPECT_NEAR(double(busy), 0.5 / pacer.Period(), 1.5) << c.what;
        Paced(2);
        EXPECT_EQ(clock.sleptForGood, 1) << c.what << ": then nothing is due";
        clock.sleptForGood = 0;
    }
}

TEST_F(FramePacerTest, AStallCountsAsAQuarterOfASecondBeyondThePlannedSleep) {
    world->Timers().After(world->SceneRoot(), 1.0, [] {});
    Paced(1);
    const double planned = 1.0 - pacer.Period();
    const double before = world->Time();
    clock.now += 5.0;  // the machine stops on the way to the timer (a debugger)
    Paced(1);
    EXPECT_NEAR(world->Time() - before, planned + engine::FramePacer::kStallAllowance, 1e-9);
}

TEST_F(FramePacerTest, WorkOutsideTheWorldIsDueToo) {
    // The sound device's rest, say: the loop wakes for it, not before.
    Paced(1);
    pacer.FrameDone(*world, false, 2.5);
    const double before = world->Time();
    Paced(1);
    EXPECT_NEAR(world->Time() - before, 2.5, 1e-9);
    EXPECT_TRUE(clock.sleeps.back().untilEvent);
}
