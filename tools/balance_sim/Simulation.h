#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/Catalogue.h"
#include "game/rules/ShapeSupply.h"

namespace Tavrin {
struct ShapeRandomRule;
}

namespace balance {

/// Shapes dealt at a time, as the play screen's three slots.
inline constexpr int kSlots = 3;

enum class Strategy { Random, Greedy, Lookahead };

/// "random", "greedy", "lookahead"; none for another name.
std::optional<Strategy> StrategyFromName(const std::string& name);
const char* StrategyName(Strategy strategy);

/// What wins a game.
struct Target {
    enum class Kind { None, Score, Items };
    Kind kind = Kind::None;
    int score = 0;
    /// (item identifier, count needed)
    std::vector<std::pair<int, int>> items;
};

/// One kind of game to play: a mode, its level (0 for classic play), its starting board, its supply and
/// what wins it.
struct GameSetup {
    std::string mode;
    int levelId = 0;
    Tavrin::rules::Board board{8};
    Tavrin::rules::SupplyKind supply = Tavrin::rules::SupplyKind::ScoreBag;
    /// Shapes the level deals first.
    std::vector<int> firstShapes;
    Tavrin::rules::ScoreRule scoring = Tavrin::rules::ScoreRule::Triangular;
    Target target;
};

/// What every game shares: the catalogue, the daily shape rule and the revive supply.
struct SharedRules {
    const Tavrin::rules::Catalogue* catalogue = nullptr;
    const Tavrin::ShapeRandomRule* shapeRule = nullptr;
    /// The shapes a revive puts into the slots, slot by slot.
    std::vector<int> reviveShapes;
    /// How the revive gives the slots' shapes back: 0 dropped, 1 at the end of the pool, above 1 at
    /// its front.
    int reviveLevel = 0;
    /// A game that is still going after this many drops stops there (counted as capped).
    int maxMoves = 20000;
};

struct GameResult {
    uint64_t seed = 0;
    int score = 0;
    int moves = 0;
    int lines = 0;
    /// Drops that completed two or more lines.
    int multiLineClears = 0;
    bool won = false;
    bool revived = false;
    bool capped = false;
};

/// Plays one game to its end as the play screen would: slots refilled when all three are used, the
/// game over when no slot shape fits (one revive when `revive`), a win ending it at once. The same seed
/// gives the same game.
GameResult PlayGame(const GameSetup& setup, const SharedRules& shared, Strategy strategy, bool revive,
                    uint64_t seed);

}  // namespace balance
