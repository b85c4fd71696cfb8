#pragma once

namespace Tavrin {

/// Connects the game's call points to the device and ad services: board sounds and vibrations, the
/// interstitial after a finished game, the finished-games count behind ad protection and the daily
/// counters of the analytics. Call once per run, after the services are installed.
void LinkGameToServices();

}  // namespace Tavrin
