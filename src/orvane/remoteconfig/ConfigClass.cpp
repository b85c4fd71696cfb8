/*
 * Places the current wall-clock time before or inside a theme event's window, for theme types 1 to
 * 3 only.
 */
#include "orvane/remoteconfig/ConfigClass.h"

#include "engine/WallClock.h"

namespace Orvane::Toolkits {

namespace {
bool IsThemeEvent(int themeType) {
    return themeType >= 1 && themeType <= 3;
}
}  // namespace

bool ThemeOPTS::IsOpen() const {
    const engine::DateTime now = engine::WallClock::Now();
    return IsThemeEvent(themeType) && beginTime <= now && now <= endTime;
}

bool ThemeOPTS::IsComing() const {
    // False from beginTime on, the first instant IsOpen can hold.
    return IsThemeEvent(themeType) && engine::WallClock::Now() < beginTime;
}

}  // namespace Orvane::Toolkits
