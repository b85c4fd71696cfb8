#pragma once
#include <string>

namespace engine {

/// The folder that holds the player's own files (preferences, logs, the local leaderboard …).
///
/// Resolved on each call, in this order: the folder given to `Set` (the app's --data-dir flag), else
/// "$XDG_DATA_HOME/tavrin" when XDG_DATA_HOME is an absolute path, else "$HOME/.local/share/tavrin"
/// (the home folder comes from the account database when HOME is unset). The folder is created when it
/// is first asked for.
class DataDirectory {
  public:
    /// Overrides the folder; an empty path returns to the default resolution.
    static void Set(const std::string& path);
    /// The folder, created if missing; empty when no folder can be named (no home folder at all).
    static std::string Get();
    /// `name` inside the folder. `name` must be a plain file name: one refused (empty, ".", "..", or
    /// holding a path separator or a NUL) is logged and answers an empty path.
    static std::string File(const std::string& name);
    /// The folder for files the game can make again (the drawn pictures): "$XDG_CACHE_HOME/tavrin" when
    /// XDG_CACHE_HOME is an absolute path, else "$HOME/.cache/tavrin"; empty when there is no home
    /// folder. Not created here.
    static std::string CacheFolder();
};

}  // namespace engine
