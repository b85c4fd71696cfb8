#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Random.h"

namespace Tavrin {

/// A recorded game as text, one line each: the header, then "FRAME WHAT ..." per player action, the
/// frame counted from the game's start, and "FRAME end SCORE" when the game ended for good.
namespace replay {

inline constexpr int kFormatVersion = 1;
inline constexpr const char* kMagic = "tavrin-replay";

struct Action {
    enum class Kind { Pick, Drop, Back, Revive, Restart };
    Kind kind = Kind::Pick;
    uint64_t frame = 0;
    int slot = 0, row = 0, column = 0;
    bool revived = false;
    /// The random state the restarted game began from.
    engine::Random::Snapshot random;
};

struct Header {
    int format = 0;
    std::string gameVersion;
    std::string mode;
    /// Wall clock at the start, "YYYY-MM-DD HH:MM:SS".
    std::string started;
    /// The game continued a saved one (playback cannot rebuild the saved board).
    bool resumed = false;
    engine::Random::Snapshot random;
};

struct Ending {
    uint64_t frame = 0;
    int score = 0;
};

struct Recording {
    Header header;
    std::vector<Action> actions;
    std::optional<Ending> ending;
    /// Why reading stopped before the end of the text ("line N: …"); empty when it was read whole.
    std::string problem;
};

std::string HeaderText(const Header& header);
std::string ActionLine(const Action& action);
std::string EndingLine(const Ending& ending);

/// Reads as far as the text is sound: a damaged line, or a last line without its line end (a cut
/// file), ends the reading there with `problem` saying so.
Recording Parse(std::string_view text);

}  // namespace replay
}  // namespace Tavrin
