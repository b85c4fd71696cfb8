#pragma once
#include <string>

namespace Tavrin {

/// What a recorded game began from besides the random state: the player's counters (best score, props
/// held, games played…) and, when it went on from a save, the saved game itself. Kept in a recording's
/// header as one line of JSON.
namespace replay {

/// The state at the start of the game of the current mode; `resumed`: it goes on from the saved game.
std::string CaptureStartState(bool resumed);
/// Puts the captured state back, on the playback's own store, before its game starts. Answers what is
/// wrong with `state` (empty when it was applied).
std::string ApplyStartState(const std::string& state, bool resumed);

}  // namespace replay
}  // namespace Tavrin
