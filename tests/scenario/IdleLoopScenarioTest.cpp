#include "scenario/ScenarioFixture.h"
#include "support/VirtualLoopClock.h"

namespace scenario {
namespace {

using testing_support::RunPaced;
using testing_support::VirtualLoopClock;

/// The classic play screen under the window's loop, on a virtual clock: the loop sleeps until due work.
class IdleLoopScenario : public ClassicScenario {
  protected:
    void SetUp() override {
        ClassicScenario::SetUp();
        Open(7);
        // Past the start-up's own work (services, the first sweep): only the play screen waits.
        Paced(5000, [this] { return Now() > startedAt + 10.0 && !Game()->scanLighting; });
    }
    void Paced(int frames, const std::function<bool()>& until = {}) {
        RunPaced(
            pacer, clock, app->World(), [this](double s) { app->Step(s); }, frames, until);
    }
    /// A finger comes down (or up) while the loop sleeps, and the frame that wakes for it handles it.
    void TouchFrame(bool down, engine::Vec2 at) {
        if (down)
            app->World().Input().QueuePointerDown(0, ToScreen(at));
        else
            app->World().Input().QueuePointerUp(0, ToScreen(at));
        clock.nextEvent = clock.now;
        Paced(1);
    }
    VirtualLoopClock clock;
    engine::FramePacer pacer{clock};
};

TEST_F(IdleLoopScenario, TheScanLightStartsExactlyItsIdleTimeAfterTheLastTouchWithOneSleepBetween) {
    TouchFrame(true, CellCentre(3, 3));
    const double touchedAt = Now();
    const double idleTime = Game()->scanLight_IdleTime;
    TouchFrame(false, CellCentre(3, 3));
    const size_t sleepsBefore = clock.sleeps.size();
    Paced(100, [this] { return Game()->scanLighting; });
    ASSERT_TRUE(Game()->scanLighting);
    EXPECT_NEAR(Now(), touchedAt + idleTime, 1e-6);
    // One sleep from the release straight to the sweep: no wake on the way.
    ASSERT_EQ(clock.sleeps.size(), sleepsBefore + 1);
    EXPECT_TRUE(clock.sleeps.back().untilEvent);
    EXPECT_EQ(clock.sleptForGood, 0);
}

TEST_F(IdleLoopScenario, ASweepOverBlocksRunsFrameByFrameAndTheNextOneComesAtTheNextIdleTime) {
    Paint({"11", "", "", "", "", "", "", "2"});
    Paced(100, [this] { return Game()->scanLighting; });
    const double sweptAt = Now();
    const double nextIdle = Game()->scanLight_IdleTime;
    const size_t sleepsBefore = clock.sleeps.size();
    Paced(200, [this] { return !Game()->scanLighting; });
    // The sweep's second is drawn at the full rate: one period per frame, no idle sleep.
    const size_t sweepFrames = clock.sleeps.size() - sleepsBefore;
    EXPECT_NEAR(double(sweepFrames), Game()->scanLight_ScanTime / pacer.Period(), 1.0);
    for (size_t i = sleepsBefore; i < clock.sleeps.size(); ++i) EXPECT_FALSE(clock.sleeps[i].untilEvent);
    Paced(100, [this] { return Game()->scanLighting; });
    EXPECT_NEAR(Now(), sweptAt + nextIdle, 1e-6);
}

TEST_F(IdleLoopScenario, ASweepOverAnEmptyBoardShowsNothingAndTheLoopSleepsThroughIt) {
    Paced(100, [this] { return Game()->scanLighting; });
    ASSERT_TRUE(Game()->scanLighting);
    const double sweptAt = Now();
    const size_t sleepsBefore = clock.sleeps.size();
    Paced(100, [this] { return !Game()->scanLighting; });
    EXPECT_NEAR(Now(), sweptAt + Game()->scanLight_ScanTime, 1e-6) << "it still lasts its time";
    EXPECT_LE(clock.sleeps.size() - sleepsBefore, 2u);
    EXPECT_EQ(Game()->scanLightMat->GetFloat("_Progress"), 0.0f);
}

TEST_F(IdleLoopScenario, AHeldShapeStopsTheIdleTimerAndTheLoopSleepsForGoodMeanwhile) {
    HoldAt(0, CellCentre(4, 4));
    Paced(300);
    EXPECT_FALSE(Game()->scanLighting);
    EXPECT_EQ(clock.sleptForGood, 1) << "nothing is due while a shape is held still";
}

}  // namespace
}  // namespace scenario
