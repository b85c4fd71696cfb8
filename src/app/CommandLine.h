#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tavrin {

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    /// Marks on the block colours for this run (--colour-blind on|off); unset: the stored setting.
    std::optional<bool> colourBlind;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::string> script;
    /// A recorded game to play back (docs/automation.md, "Recordings").
    std::optional<std::string> replay;
    /// In the window: the playback pauses once this many seconds of the recorded game have played.
    std::optional<double> replayUntil;
    std::optional<uint64_t> seed;
    /// "YYYY-MM-DD HH:MM:SS": the wall clock starts there and moves with game time.
    std::optional<std::string> now;
    std::optional<std::string> remoteConfig;
    std::optional<std::string> logFile;
    /// Simulated ad network: chance 0…1 that a request fills, seconds until it answers.
    std::optional<double> adFill;
    std::optional<double> adLatency;
    /// The window's size in screen points at start ("WxH"); it is never made smaller than the minimum.
    std::optional<std::pair<int, int>> windowSize;
    /// The loading scene hands over straight to a classic game instead of the home screen, as the home
    /// screen's Play button would (--skip-home: scripts and tests about play).
    bool skipHome = false;
    /// In the window: tell when the first frame and the first usable screen are shown, then end
    /// (bench/startup_times.sh).
    bool startupTimes = false;
    /// The game's own program, in which the game-over screen's "watch again" plays the game that just
    /// ended (main sets it; without it the button is left out).
    std::optional<std::string> program;
    /// Keeps the store in memory only (in-process tests).
    bool inMemoryStore = false;
    /// Fixed frame length of headless runs, in seconds.
    double frameTime = 1.0 / 60.0;
};

struct ParseResult {
    AppOptions options;
    /// Empty when the command line was understood.
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
/// "tavrin <version>", one line.
std::string VersionText();

}  // namespace Tavrin
