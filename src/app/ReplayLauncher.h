#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace Tavrin {

/// Plays a recording in a program of its own (the game itself started with --replay), so that the game
/// in play stays as it is: in a window of its own beside the game, or, from a headless run, headless with
/// its dump and notes written to a file.
class ReplayLauncher {
  public:
    struct Setup {
        /// The game's own program.
        std::string program;
        bool headless = false;
        /// Where a headless playback writes its dump, and its notes and log.
        std::string outputFile;
        std::string logFile;
        /// Passed on to the playback as they are (the window's size, the assets folder).
        std::vector<std::string> extraArguments;
    };

    explicit ReplayLauncher(Setup setup);
    ~ReplayLauncher();
    ReplayLauncher(const ReplayLauncher&) = delete;
    ReplayLauncher& operator=(const ReplayLauncher&) = delete;

    /// Starts the playback of `recording`; false (logged) when it could not start.
    bool Watch(const std::string& recording);
    /// The game's program (empty: none is known, nothing can be watched).
    const std::string& Program() const { return setup_.program; }
    /// The playback started last (0: none yet).
    pid_t LastPlayback() const { return last_; }

  private:
    /// Collects the playbacks that have ended.
    void Reap();

    Setup setup_;
    std::vector<pid_t> running_;
    pid_t last_ = 0;
};

}  // namespace Tavrin
