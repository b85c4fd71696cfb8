#pragma once

namespace Tavrin {

/// Forgets what a previous run of the game left in process-wide state (services, records, switches), so
/// that a new App in the same process starts like a fresh launch: the automation driver and the
/// scenario tests run many games in one process.
void ResetProcessState();

}  // namespace Tavrin
