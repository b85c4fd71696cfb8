/*
 * Turns the argument list into AppOptions and supplies the help and version texts. Plain switches
 * are matched directly, while options with a value are looked up in a table of setters that check
 * the text and store it. Parsing stops at the first problem and leaves its message in the result's
 * error. Nothing is acted on here, not even help or version: they only set flags for the caller.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

#include "engine/DateTime.h"

namespace Tavrin {

namespace {

// Accepts the text only when the number fills it completely: "12" passes, while "12x" stops at the
// x and fails. Empty text, a leading plus or space, and values too large for T fail as well.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// std::stod throws when there is no number or it is out of range, and the catch turns that into
// false. Comparing the used length refuses trailing text: "1.5s" uses 3 of 4 characters. A NaN
// fails the comparison with zero. The output may already be overwritten when the answer is false.
bool ParseSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= 0.0;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::string UsageText() {
    return R"(Usage: tavrin [options]

Plays Tavrin in a window, or headless with a virtual clock.

  --headless              no window and no sound; time is virtual
  --frames N              stop after N frames
  --seconds S             stop after S seconds of game time
  --script FILE           play the commands of FILE (see docs/automation.md)
  --skip-home             go from the loading screen straight into a classic game
  --replay FILE           watch a recorded game in the window (Space: pause, Right: next move,
                          1 2 3: 1x 2x 4x); with --headless at full speed, then the dump
  --replay-until S        the playback pauses after S seconds of the game; --script then runs there
  --seed N                seed the game's random sources (replayable runs)
  --now "YYYY-MM-DD HH:MM:SS"
                          start the wall clock at that local time
  --data-dir DIR          keep saves and logs in DIR (default: $XDG_DATA_HOME/tavrin)
  --assets DIR            read the game's assets from DIR
  --remote-config FILE    serve remote configuration values from FILE (JSON)
  --log-file FILE         write the engine log to FILE
  --ad-fill P             simulated ad network: chance 0..1 that a request fills
  --ad-latency S          simulated ad network: seconds until a request answers
  --frame-time S          frame length of headless runs (default 1/60 s)
  --colour-blind on|off   marks on the block colours for this run (default: the stored setting)
  --window-size WxH       open the window at W x H screen points (default 540x960,
                          at least 360x640)
  --startup-times         in the window: print when the first frame and the first usable screen
                          (home, or the guided game) are shown, in microseconds since 1970, then end
  --version               show the version
  --help                  show this text
)";
}

std::string VersionText() {
    return std::string("tavrin ") + TAVRIN_VERSION + "\n";
}

// Options set before an error stay in the result, so callers have to look at the error first. A
// repeated option overwrites its earlier value, and a bad argument after --help is still an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions& o = result.options;
    using Setter = std::function<bool(const std::string&)>;
    // The setters hold a reference to this call's own result, so the table must not outlive the
    // call. Those taking a path refuse an empty value, then use a comma expression to assign it
    // and answer true.
    const std::map<std::string, Setter> valued = {
        {"--frames",
         [&](const std::string& v) {
             long n = 0;
             // Zero is accepted and differs from leaving the option out, which keeps the optional
             // unset.
             if (!ParseNumber(v, n) || n < 0) return false;
             o.frames = n;
             return true;
         }},
        {"--seconds",
         [&](const std::string& v) {
             double s = 0;
             if (!ParseSeconds(v, s)) return false;
             o.seconds = s;
             return true;
         }},
        {"--frame-time",
         [&](const std::string& v) { return ParseSeconds(v, o.frameTime) && o.frameTime > 0; }},
        {"--seed",
         [&](const std::string& v) {
             uint64_t n = 0;
             // The target is unsigned, so a minus sign is refused rather than wrapped to a huge
             // seed.
             if (!ParseNumber(v, n)) return false;
             o.seed = n;
             return true;
         }},
        {"--now",
         [&](const std::string& v) {
             // The parsed date serves only as a check; the text itself is stored.
             if (!engine::DateTime::Parse(v)) return false;
             o.now = v;
             return true;
         }},
        {"--ad-fill",
         [&](const std::string& v) {
             double p = 0;
             // The seconds parser already refuses negative numbers, so only the upper bound is
             // left to test: 1 passes, 1.5 fails.
             if (!ParseSeconds(v, p) || p > 1.0) return false;
             o.adFill = p;
             return true;
         }},
        {"--ad-latency",
         [&](const std::string& v) {
             double s = 0;
             if (!ParseSeconds(v, s)) return false;
             o.adLatency = s;
             return true;
         }},
        {"--data-dir", [&](const std::string& v) { return !v.empty() && (o.dataDir = v, true); }},
        {"--assets", [&](const std::string& v) { return !v.empty() && (o.assetsDir = v, true); }},
        {"--script", [&](const std::string& v) { return !v.empty() && (o.script = v, true); }},
        {"--replay", [&](const std::string& v) { return !v.empty() && (o.replay = v, true); }},
        {"--replay-until",
         [&](const std::string& v) {
             double s = 0;
             if (!ParseSeconds(v, s)) return false;
             o.replayUntil = s;
             return true;
         }},
        {"--remote-config", [&](const std::string& v) { return !v.empty() && (o.remoteConfig = v, true); }},
        {"--log-file", [&](const std::string& v) { return !v.empty() && (o.logFile = v, true); }},
        {"--colour-blind",
         [&](const std::string& v) {
             if (v != "on" && v != "off") return false;
             // "off" stores false, which is not the same as unset: it overrides the stored setting
             // for the run.
             o.colourBlind = v == "on";
             return true;
         }},
        {"--window-size",
         [&](const std::string& v) {
             // For "540x960" the x is at 3, giving "540" and "960". A missing x is tested first,
             // before the position is used to cut the text. "540x" fails on its empty height and
             // "540x960x2" on the text left after 960. The minimum size is not checked at this
             // point.
             const size_t x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                 !ParseNumber(v.substr(x + 1), h) || w <= 0 || h <= 0)
                 return false;
             o.windowSize = std::pair{w, h};
             return true;
         }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--skip-home") {
            o.skipHome = true;
        } else if (arg == "--startup-times") {
            o.startupTimes = true;
        } else if (auto it = valued.find(arg); it != valued.end()) {
            // Tested before the index moves on, so an option in last place never reads past the
            // end.
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return result;
            }
            // The next argument is taken as the value even if it looks like an option: "--script
            // --headless" names a script called "--headless". The index has moved by the time the
            // message is built, so it quotes the value.
            if (!it->second(args[++i])) {
                result.error = "bad value for " + arg + ": '" + args[i] + "'";
                return result;
            }
        } else {
            // Names are matched whole, so "--seed=5" ends up here.
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    return result;
}

}  // namespace Tavrin
