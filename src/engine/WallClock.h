#pragma once
#include <memory>

#include "engine/DateTime.h"

namespace engine {

/// Where "now" comes from. The game never reads the system clock directly, so days, months and day
/// changes can be tested and scripted.
class Clock {
public:
    virtual ~Clock() = default;
    /// Local wall time.
    virtual DateTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    DateTime Now() const override;
};

/// A clock that moves only when told to (tests, the automation driver, headless runs).
class ManualClock : public Clock {
public:
    explicit ManualClock(DateTime start) : now_(start) {}
    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;
};

/// The process-wide clock; the system clock until another is installed.
class WallClock {
public:
    static DateTime Now() { return Get().Now(); }
    static DateTime Today() { return Get().Now().Date(); }
    static Clock& Get();
    static void Install(std::shared_ptr<Clock> clock);
    /// The installed clock when it is a manual one, else null.
    static ManualClock* Manual();
};

}  // namespace engine
