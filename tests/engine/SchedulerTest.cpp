#include <gtest/gtest.h>

#include "engine/Scheduler.h"
#include "support/TestWorld.h"

using testing_support::WorldTest;

class SchedulerTest : public WorldTest {};

TEST_F(SchedulerTest, DelayedActionFiresAtItsTimeAndNotAFrameBefore) {
    auto* owner = world->SceneRoot().CreateChild("owner");
    int fired = 0;
    world->Timers().After(*owner, 0.5, [&] { ++fired; });
    Advance(0.49);
    EXPECT_EQ(fired, 0);
    Advance(0.01);
    EXPECT_EQ(fired, 1);
    Advance(1.0);
    EXPECT_EQ(fired, 1);
}
