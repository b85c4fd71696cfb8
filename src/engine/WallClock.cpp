/*
 * Reads local wall time from the system and holds the one clock the process asks, which a caller
 * can swap for another.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    // Seconds and milliseconds are both cut from this one reading, so they belong together.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec, static_cast<int>(ms % 1000));
}

namespace {
std::shared_ptr<Clock>& CurrentClock() {
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
}  // namespace

Clock& WallClock::Get() {
    return *CurrentClock();
}

void WallClock::Install(std::shared_ptr<Clock> clock) {
    // Null brings back the system clock. Replacing the old clock may free it, so don't keep a
    // reference from Get across this call.
    CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

ManualClock* WallClock::Manual() {
    return dynamic_cast<ManualClock*>(CurrentClock().get());
}

}  // namespace engine
