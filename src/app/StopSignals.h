#pragma once

namespace Tavrin {

/// SIGTERM and SIGINT end a headless run the way "quit" does: the run stops between two frames, saves
/// and exits with 0. The window leaves these signals to SDL, which turns them into a close request.
void InstallStopSignals();
/// Whether one of the signals has arrived since InstallStopSignals.
bool StopSignalled();

}  // namespace Tavrin
