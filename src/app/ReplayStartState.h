#pragma once
#include <string>

namespace Tavrin {

/// What a recorded game began from besides the random state: the player's counters (best score, props
/// held, games played…) and, when it went on from a save, the saved game itself. Kept in a recording's
/// header as one line of JSON.
namespace replay {

/// The state at the start of the game of the current mode; `resumed`: it goes on from the saved game.
std::string CaptureStartState(bool resumed, const std::string& runStart);
/// The player's counters and funnel step as the store holds them when the run starts (only those it
/// holds), before anything of the run changed them: the recording's start state keeps them as "boot".
std::string CaptureRunStart();
/// Before the playback's first frame: the "boot" values of `state` go into its store, so that the app's
/// start finds the player the recorded run began with (a damaged state, or a key of another kind, is
/// left out).
void StoreRunStart(const std::string& state);
/// Puts the captured state back, on the playback's own store, before its game starts. Answers what is
/// wrong with `state` (empty when it was applied).
std::string ApplyStartState(const std::string& state, bool resumed);

}  // namespace replay
}  // namespace Tavrin
