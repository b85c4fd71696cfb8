#pragma once
#include <cstdint>
#include <optional>

namespace engine {

class World;

/// What the window's loop waits on: a clock and the platform's event queue. The window has a real one;
/// tests use one on a virtual clock and count its sleeps.
class LoopClock {
  public:
    virtual ~LoopClock() = default;
    /// Seconds since a fixed moment.
    virtual double Now() = 0;
    /// Sleeps `seconds`, or without end when nullopt; with `untilEvent` the first event (input, a window
    /// change) ends the sleep early. Never sleeps less than asked unless an event ends it.
    virtual void Sleep(std::optional<double> seconds, bool untilEvent) = 0;
};

/// When the window's next frame runs and how much game time it covers.
///
/// A frame that leaves work for the next one (input handled or waiting, a tween running, frames
/// requested, a scene loading, a timer or task due within a period, or `busy` from the window: a picture
/// that changed or an animation it draws) is followed one period after it began, sleeping out the rest
/// whatever arrives. Otherwise the loop sleeps until the earliest due work, waking early for the first
/// event; when nothing is due it sleeps until an event, with no wake of its own.
///
/// A frame covers the real time since the one before, so a timer due at T runs in the frame at T after
/// a sleep. A stall (a debugger, a dragged window) beyond the planned sleep counts as at most a quarter
/// of a second.
class FramePacer {
  public:
    struct Stats {
        uint64_t frames = 0;
        /// Sleeps that waited for due work or an event rather than out a busy frame's period.
        uint64_t idleSleeps = 0;
    };

    explicit FramePacer(LoopClock& clock) : clock_(clock) {}

    void SetFramesPerSecond(int framesPerSecond);
    double Period() const { return period_; }
    /// Waits as the previous frame decided; answers the seconds the coming frame covers.
    double WaitForFrame();
    /// After a frame: decides the next wait from what `world` still has to do, `busy` (the window has
    /// more to show) and `otherDue` (seconds until work outside the world is due).
    void FrameDone(World& world, bool busy, std::optional<double> otherDue = std::nullopt);
    /// The next frame follows at once and covers one period (a new run of the loop).
    void Restart();
    /// Whether the last frame left work for the next one.
    bool Busy() const { return busy_; }
    const Stats& GetStats() const { return stats_; }

    /// Seconds of stall a frame may cover beyond its planned sleep.
    static constexpr double kStallAllowance = 0.25;

  private:
    LoopClock& clock_;
    double period_ = 1.0 / 60.0;
    bool busy_ = true;
    /// The planned sleep: seconds, or nullopt for one without end.
    std::optional<double> sleep_ = 0.0;
    std::optional<double> frameStart_;
    Stats stats_;
};

}  // namespace engine
