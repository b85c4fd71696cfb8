#include "Simulation.h"

#include <algorithm>
#include <array>

#include "engine/Random.h"

namespace balance {

namespace {

using Tavrin::rules::BoardBits;
using Tavrin::rules::BoardMasks;
using Tavrin::rules::CatalogueShape;
using Tavrin::rules::CountBits;
using Tavrin::rules::Shape;

// Colours the game deals per shape kind; only the cells' identifiers see them, never the score.
constexpr int kColours = 9;

using Slots = std::array<const CatalogueShape*, kSlots>;

struct Move {
    int slot = -1;
    int anchor = 0;
};

/// How good a board is after a drop, for the bots: more lines, then fewer isolated holes, then (on a
/// tie) the more compact board, with fewer edges between empty and filled cells.
struct Grade {
    int lines = 0;
    int holes = 0;
    int ragged = 0;
    bool BetterThan(const Grade& other) const {
        if (lines != other.lines) return lines > other.lines;
        if (holes != other.holes) return holes < other.holes;
        return ragged < other.ragged;
    }
};

/// The occupancy after completed lines break; a cell under an obstacle stays (the bots do not count
/// the layers).
BoardBits Settle(int side, BoardBits occupied, BoardBits layered, int& lines) {
    const BoardMasks& m = BoardMasks::Of(side);
    BoardBits cleared = 0;
    lines = 0;
    for (int i = 0; i < side; ++i) {
        if ((occupied & m.rows[i]) == m.rows[i]) {
            cleared |= m.rows[i];
            ++lines;
        }
        if ((occupied & m.columns[i]) == m.columns[i]) {
            cleared |= m.columns[i];
            ++lines;
        }
    }
    return (occupied & ~cleared) | (cleared & layered);
}

/// Empty cells whose four neighbours are all filled or off the board.
int IsolatedHoles(int side, BoardBits occupied) {
    const BoardMasks& m = BoardMasks::Of(side);
    const BoardBits left = m.columns[0];
    const BoardBits right = m.columns[side - 1];
    const BoardBits above = (occupied << side) | m.rows[0];
    const BoardBits below = (occupied >> side) | m.rows[side - 1];
    const BoardBits west = ((occupied << 1) & ~left) | left;
    const BoardBits east = ((occupied >> 1) & ~right) | right;
    return CountBits(~occupied & m.all & above & below & west & east);
}

/// Edges between an empty cell and a filled cell or the board's rim.
int Raggedness(int side, BoardBits occupied) {
    const BoardMasks& m = BoardMasks::Of(side);
    const BoardBits empty = ~occupied & m.all;
    const BoardBits right = m.columns[side - 1];
    const BoardBits bottom = m.rows[side - 1];
    // Pairs of neighbours of which exactly one is empty, then empty cells on the rim.
    const BoardBits across = (empty ^ (empty >> 1)) & ~right & m.all;
    const BoardBits down = (empty ^ (empty >> side)) & ~bottom & m.all;
    return CountBits(across) + CountBits(down) + CountBits(empty & m.columns[0]) + CountBits(empty & right) +
           CountBits(empty & m.rows[0]) + CountBits(empty & bottom);
}

struct Position {
    int side;
    BoardBits occupied;
    BoardBits layered;
};

/// The best drop of one shape by grade (the first one found on a tie), and the board after it.
bool BestDrop(const Position& at, const Shape& shape, int& anchor, Grade& grade, BoardBits& after) {
    const BoardBits anchors = Tavrin::rules::Anchors(at.side, at.occupied, shape);
    if (!anchors) return false;
    bool found = false;
    Tavrin::rules::ForEachBit(anchors, [&](int a) {
        Grade g;
        const BoardBits settled =
            Settle(at.side, at.occupied | shape.CoveredBits(at.side, a), at.layered, g.lines);
        g.holes = IsolatedHoles(at.side, settled);
        g.ragged = Raggedness(at.side, settled);
        if (!found || g.BetterThan(grade)) {
            found = true;
            grade = g;
            anchor = a;
            after = settled;
        }
    });
    return true;
}

Move ChooseRandom(const Position& at, const Slots& slots, engine::RandomGenerator& random) {
    std::vector<Move> moves;
    for (int s = 0; s < kSlots; ++s)
        if (slots[size_t(s)])
            Tavrin::rules::ForEachBit(
                Tavrin::rules::Anchors(at.side, at.occupied, slots[size_t(s)]->orientations.front()),
                [&](int a) {
                    moves.push_back({s, a});
                });
    return moves[size_t(random.Range(0, static_cast<int>(moves.size())))];
}

Move ChooseGreedy(const Position& at, const Slots& slots) {
    Move best;
    Grade bestGrade;
    for (int s = 0; s < kSlots; ++s) {
        if (!slots[size_t(s)]) continue;
        int anchor = 0;
        Grade grade;
        BoardBits after = 0;
        if (!BestDrop(at, slots[size_t(s)]->orientations.front(), anchor, grade, after)) continue;
        if (best.slot < 0 || grade.BetterThan(bestGrade)) {
            best = {s, anchor};
            bestGrade = grade;
        }
    }
    return best;
}

/// Every order of the shapes left in the slots, each played greedily to the end of the hand; the
/// order that places the most shapes, then clears the most lines, then leaves the fewest holes wins,
/// and its first drop is played.
Move ChooseLookahead(const Position& at, const Slots& slots) {
    std::vector<int> order;
    for (int s = 0; s < kSlots; ++s)
        if (slots[size_t(s)]) order.push_back(s);
    Move best;
    int bestPlaced = -1;
    Grade bestGrade;
    do {
        Position now = at;
        int placed = 0;
        Grade total;
        Move first;
        for (int s : order) {
            int anchor = 0;
            Grade grade;
            BoardBits after = 0;
            if (!BestDrop(now, slots[size_t(s)]->orientations.front(), anchor, grade, after)) break;
            if (placed == 0) first = {s, anchor};
            ++placed;
            total.lines += grade.lines;
            total.holes = grade.holes;
            total.ragged = grade.ragged;
            now.occupied = after;
        }
        if (placed == 0) continue;
        if (placed > bestPlaced || (placed == bestPlaced && total.BetterThan(bestGrade))) {
            best = first;
            bestPlaced = placed;
            bestGrade = total;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
}

BoardBits LayeredCells(const Tavrin::rules::Board& board) {
    BoardBits layered = 0;
    Tavrin::rules::ForEachBit(board.Filled(), [&](int i) {
        if (board.Cell(i).iceLevel > 0) layered |= Tavrin::rules::Bit(i);
    });
    return layered;
}

}  // namespace

std::optional<Strategy> StrategyFromName(const std::string& name) {
    if (name == "random") return Strategy::Random;
    if (name == "greedy") return Strategy::Greedy;
    if (name == "lookahead") return Strategy::Lookahead;
    return std::nullopt;
}

const char* StrategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Random:
            return "random";
        case Strategy::Greedy:
            return "greedy";
        case Strategy::Lookahead:
            return "lookahead";
    }
    return "?";
}

GameResult PlayGame(const GameSetup& setup, const SharedRules& shared, Strategy strategy, bool revive,
                    uint64_t seed) {
    GameResult result;
    result.seed = seed;
    const Tavrin::rules::Catalogue& catalogue = *shared.catalogue;
    Tavrin::rules::Board board = setup.board;
    Tavrin::rules::ShapeSupply supply(setup.supply, catalogue.Entries(), shared.shapeRule, seed);
    supply.Restart();
    if (!setup.firstShapes.empty()) supply.StartWith(setup.firstShapes);
    // The random bot draws from its own stream, so that the supply deals the same shapes to every bot.
    engine::RandomGenerator botRandom(seed ^ 0x9E3779B97F4A7C15ull);

    const auto shapeOf = [&catalogue](int id) -> const CatalogueShape* {
        const CatalogueShape* shape = catalogue.Find(id);
        return shape && !shape->orientations.empty() ? shape : nullptr;
    };
    Slots slots{};
    const auto fill = [&] {
        for (auto& slot : slots) {
            const std::optional<int> id = supply.Next(result.score);
            slot = id ? shapeOf(*id) : nullptr;
        }
    };
    const auto empty = [&slots] {
        return std::all_of(slots.begin(), slots.end(), [](const CatalogueShape* s) { return !s; });
    };

    std::vector<int> collected(setup.target.items.size(), 0);
    const auto itemsDone = [&] {
        for (size_t i = 0; i < collected.size(); ++i)
            if (collected[i] < setup.target.items[i].second) return false;
        return !collected.empty();
    };
    const auto scoreWins = [&] {
        return setup.target.kind == Target::Kind::Score && result.score >= setup.target.score;
    };

    fill();
    bool reviveUsed = false;
    Tavrin::rules::DropOutcome outcome;
    while (true) {
        if (empty()) fill();
        if (empty()) break;  // the supply has nothing the catalogue knows
        const Position at{board.Side(), board.Filled(), LayeredCells(board)};
        bool fits = false;
        for (const CatalogueShape* slot : slots)
            if (slot && Tavrin::rules::Anchors(at.side, at.occupied, slot->orientations.front())) fits = true;
        if (!fits) {
            if (!revive || reviveUsed) break;
            reviveUsed = result.revived = true;
            for (const CatalogueShape* slot : slots)
                if (slot && shared.reviveLevel > 0)
                    supply.GiveBack(slot->entry.blockID, shared.reviveLevel > 1);
            for (size_t i = 0; i < slots.size(); ++i)
                slots[i] = i < shared.reviveShapes.size() ? shapeOf(shared.reviveShapes[i]) : nullptr;
            continue;
        }
        if (result.moves >= shared.maxMoves) {
            result.capped = true;
            break;
        }

        Move move;
        switch (strategy) {
            case Strategy::Random:
                move = ChooseRandom(at, slots, botRandom);
                break;
            case Strategy::Greedy:
                move = ChooseGreedy(at, slots);
                break;
            case Strategy::Lookahead:
                move = ChooseLookahead(at, slots);
                break;
        }
        const CatalogueShape* dropped = slots[size_t(move.slot)];
        slots[size_t(move.slot)] = nullptr;
        board.Drop(dropped->orientations.front(), move.anchor, 1 + dropped->entry.blockID % kColours,
                   setup.scoring, outcome);
        ++result.moves;
        // The slots refill before the drop's points count, as on the play screen.
        if (empty()) fill();
        result.score += outcome.placementPoints;
        if (scoreWins()) {
            result.won = true;
            break;
        }
        result.lines += outcome.LineCount();
        if (outcome.LineCount() >= 2) ++result.multiLineClears;
        result.score += outcome.linePoints;
        for (int item : outcome.reportedItems)
            for (size_t i = 0; i < collected.size(); ++i)
                if (setup.target.items[i].first == item) {
                    if (collected[i] < setup.target.items[i].second) ++collected[i];
                    break;
                }
        if (scoreWins() || (setup.target.kind == Target::Kind::Items && itemsDone())) {
            result.won = true;
            break;
        }
    }
    return result;
}

}  // namespace balance
