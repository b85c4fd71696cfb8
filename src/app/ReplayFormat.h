#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Random.h"
#include "engine/World.h"

namespace Tavrin {

/// A recorded game as text, one line each: the header, then "FRAME[@PHASE] WHAT ..." per player action
/// (the frame counted from the game's start, the phase of that frame it happened in, none between
/// frames), "FRAME frames LENGTH[xCOUNT] ..." for the lengths of the frames from FRAME on, and
/// "FRAME end SCORE" when the game ended for good.
namespace replay {

inline constexpr int kFormatVersion = 2;
inline constexpr const char* kMagic = "tavrin-replay";
/// More frames than this in one recording (about 46 hours at 60 a second) is a damaged file.
inline constexpr uint64_t kMaxFrames = 10'000'000;

struct Action {
    enum class Kind { Pick, Over, Drop, Back, Turn, Prop, Grant, Pause, Resume, Revive, Restart };
    enum class Prop { Rotate, OneBlock };
    Kind kind = Kind::Pick;
    uint64_t frame = 0;
    engine::FramePhase phase = engine::FramePhase::Between;
    /// Over: row -1 is off the board.
    int slot = 0, row = 0, column = 0;
    /// Revive: whether the player revived. Prop: whether it was switched on.
    bool yes = false;
    Prop prop = Prop::Rotate;
    /// The random state the restarted game began from.
    engine::Random::Snapshot random;
};

/// A run of frames of one length.
struct FrameRun {
    uint64_t first = 0;
    uint64_t count = 0;
    double seconds = 0.0;
};

struct Header {
    int format = 0;
    std::string gameVersion;
    /// "Normal", "DailyChallenge" or "ThemeJourney", and the day ("YYYY-MM-DD") or the level it played.
    std::string mode;
    std::string level;
    /// Wall clock at the start, "YYYY-MM-DD HH:MM:SS".
    std::string started;
    /// The app's frame count, its time and the wall clock (Unix milliseconds) at the game's start.
    uint64_t appFrame = 0;
    double appTime = 0.0;
    int64_t clockMs = 0;
    /// The game continued a saved one, held in `state`.
    bool resumed = false;
    engine::Random::Snapshot random;
    /// The player's counters and, for a resumed game, the saved game: a JSON object on one line.
    std::string state;
};

struct Ending {
    uint64_t frame = 0;
    int score = 0;
};

struct Recording {
    Header header;
    std::vector<Action> actions;
    std::vector<FrameRun> frames;
    std::optional<Ending> ending;
    /// Why reading stopped before the end of the text ("line N: …"); empty when it was read whole.
    std::string problem;
};

std::string HeaderText(const Header& header);
std::string ActionLine(const Action& action);
/// The lengths of `runs`, which follow each other from runs.front().first on; empty for no runs.
std::string FramesLine(const std::vector<FrameRun>& runs);
std::string EndingLine(const Ending& ending);
/// The name of a frame phase as a recording writes it after "@" (empty for Between).
const char* PhaseName(engine::FramePhase phase);

/// Reads as far as the text is sound: a damaged line, or a last line without its line end (a cut
/// file), ends the reading there with `problem` saying so.
Recording Parse(std::string_view text);

}  // namespace replay
}  // namespace Tavrin
