#pragma once
#include <string>

namespace Tavrin {

/// What a recorded game began from besides the random state: the player's counters (best score, props
/// held, games played…), the remote-configuration values, the journey record of a journey level and,
/// when it went on from a save, the saved game itself. Kept in a recording's header as one line of JSON.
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
/// Before the playback's first frame: the remote-configuration values the recorded game began with take
/// the place of the defaults, read as the values a run saved are (a value of the wrong kind is logged
/// and its default stays).
void ApplyRemoteValues(const std::string& state);
/// Before the recorded mode's start, which reads them: the mode's records (the journey record, whose
/// counters choose the level's shape supply and whose unfinished level a resumed level goes on from).
/// Answers what is wrong with `state` (empty when it was applied).
std::string ApplyModeRecords(const std::string& state);
/// Puts the captured state back, on the playback's own store, before its game starts. Answers what is
/// wrong with `state` (empty when it was applied).
std::string ApplyStartState(const std::string& state, bool resumed);

}  // namespace replay
}  // namespace Tavrin
