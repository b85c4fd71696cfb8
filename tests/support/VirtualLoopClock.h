#pragma once
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/FramePacer.h"
#include "engine/World.h"

namespace testing_support {

/// The window loop's clock on virtual time: a sleep moves the clock by what was asked, or to the next
/// event when that comes first. Each sleep is noted, so tests count the loop's wakes.
class VirtualLoopClock : public engine::LoopClock {
  public:
    struct Sleep {
        std::optional<double> seconds;
        bool untilEvent = false;
        /// When the sleep began and ended.
        double from = 0.0, to = 0.0;
    };

    double now = 0.0;
    /// When the next event arrives (input, a window change); it ends the first sleep that waits for
    /// events and reaches it.
    std::optional<double> nextEvent;
    std::vector<Sleep> sleeps;
    /// Sleeps without end that no event ended: the loop would have slept for good.
    int sleptForGood = 0;

    double Now() override { return now; }
    void Sleep(std::optional<double> seconds, bool untilEvent) override {
        double end = seconds ? now + *seconds : std::numeric_limits<double>::infinity();
        if (untilEvent && nextEvent && *nextEvent <= end) {
            end = std::max(now, *nextEvent);
            nextEvent.reset();
        }
        if (std::isinf(end)) ++sleptForGood;
        sleeps.push_back({seconds, untilEvent, now, std::isinf(end) ? now : end});
        if (!std::isinf(end)) now = end;
    }
};

/// Frames of the window's loop on virtual time: wait as paced, `step` the frame's seconds, tell the
/// pacer what is left. Stops after `frames` frames, once `until` answers true, or when the loop would
/// sleep for good.
inline void RunPaced(engine::FramePacer& pacer, VirtualLoopClock& clock, engine::World& world,
                     const std::function<void(double)>& step, int frames,
                     const std::function<bool()>& until = {}) {
    for (int i = 0; i < frames; ++i) {
        const int endless = clock.sleptForGood;
        const double seconds = pacer.WaitForFrame();
        if (clock.sleptForGood != endless) return;
        step(seconds);
        pacer.FrameDone(world, false);
        if (until && until()) return;
    }
}

}  // namespace testing_support
