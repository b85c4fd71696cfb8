#pragma once
#include <string>

#include "game/core/GameGloble.h"

namespace Tavrin::replay {

/// How recordings know each game mode: its name in the header, which level or day a game of it plays,
/// whether a start goes on from a save, and how a playback starts one. A mode without an entry is not
/// recorded.
struct ModeEntry {
    GameMode mode;
    const char* name;
    /// The level or day of the game starting now, as the header keeps it (empty: nothing to say).
    std::string (*level)();
    /// Whether the game starting now (not a restart) goes on from the mode's saved game.
    bool (*resumes)();
    /// Starts a game of this mode on `level` in a playback whose app shows its first classic game; null
    /// when that first game is the one. Answers false when there is no such level here.
    bool (*start)(const std::string& level);
};

const ModeEntry* ModeOf(GameMode mode);
const ModeEntry* ModeNamed(const std::string& name);

}  // namespace Tavrin::replay
