#pragma once

namespace Tavrin {

/// Makes the daily challenge's screens usable: the calendar, trophy and daily components in templates,
/// and the daily game's calls into them (the end sequence, the pause menu's daily button).
void InstallDailyScreens();

}  // namespace Tavrin
