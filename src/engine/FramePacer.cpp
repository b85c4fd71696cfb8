/*
 * Paces the window's loop in a cycle: WaitForFrame carries out the planned sleep and measures the
 * time covered, the frame runs, and FrameDone plans the next sleep. frameStart_ links them,
 * serving both that measurement and the rest of a busy period.
 */
#include "engine/FramePacer.h"

#include <algorithm>

#include "engine/InputSystem.h"
#include "engine/Scheduler.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"

namespace engine {

namespace {
std::optional<double> Soonest(std::optional<double> a, std::optional<double> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}
}  // namespace

void FramePacer::SetFramesPerSecond(int framesPerSecond) {
    period_ = 1.0 / double(std::max(1, framesPerSecond));
}

void FramePacer::Restart() {
    busy_ = true;
    sleep_ = 0.0;
    frameStart_.reset();
}

double FramePacer::WaitForFrame() {
    if (!sleep_ || *sleep_ > 0.0) clock_.Sleep(sleep_, !busy_);
    if (!busy_) ++stats_.idleSleeps;
    const double now = clock_.Now();
    double seconds = period_;
    if (frameStart_) {
        // After a planned sleep of 2 s, a wake at 5 s counts as 2.25 s.
        seconds = std::max(0.0, now - *frameStart_);
        // Planned sleeps pass in full; only what a stall adds beyond them is cut.
        if (sleep_) seconds = std::min(seconds, std::max(period_, *sleep_) + kStallAllowance);
    }
    frameStart_ = now;
    ++stats_.frames;
    return seconds;
}

void FramePacer::FrameDone(World& w, bool busy, std::optional<double> otherDue) {
    const std::optional<double> due = Soonest(w.Timers().SecondsUntilNextDue(), otherDue);
    busy_ = busy || w.Tweens().ActiveCount() > 0 || w.Input().PendingEvents() > 0 || w.IsLoadingScene() ||
            w.FramesRequested() || (due && *due <= period_);
    if (busy_) {
        const double spent = frameStart_ ? clock_.Now() - *frameStart_ : 0.0;
        // At 60 frames per second, a frame that took 10 ms leaves about 6.7 ms; one that overran
        // leaves 0.
        sleep_ = std::max(0.0, period_ - spent);
    } else {
        sleep_ = due;
    }
}

}  // namespace engine
