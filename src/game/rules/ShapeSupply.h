#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Random.h"
#include "game/rules/Catalogue.h"

namespace Tavrin {
struct ShapeRandomRule;
}

namespace Tavrin::rules {

/// How a refill of the supply pool is made.
enum class SupplyKind {
    /// Classic play: every shape whose joinScore (≥ 0) the score has reached, once, shuffled.
    ScoreBag,
    /// A journey's bag (and any other mode): every shape with joinScore ≥ 0, once, shuffled.
    FullBag,
    /// The daily challenge (and journeys that ask for it): three picks of the shape rule's waves.
    RuleDraw,
};

/// The wave of the next refill: a refill at score 0 starts a game's count again at 1.
constexpr int NextWave(int waveCount, int nowScore) {
    return nowScore == 0 ? 1 : waveCount + 1;
}

/// The shapes of one bag refill (ScoreBag or FullBag), in catalogue order, before the shuffle.
std::vector<int> BagOf(SupplyKind kind, const std::vector<CatalogueEntry>& entries, int nowScore);

/// One game's shape supply with its own seeded random source: the pool, its refills and its waves.
class ShapeSupply {
  public:
    ShapeSupply(SupplyKind kind, std::vector<CatalogueEntry> entries, const ShapeRandomRule* rule,
                uint64_t seed);

    /// A new game: the pool emptied and refilled at score 0.
    void Restart();
    /// The pool becomes exactly these shapes, in order (a level that lists its shapes).
    void StartWith(const std::vector<int>& ids);
    /// The next shape, refilling at `nowScore` first when the pool is empty; none when even a refill
    /// brings nothing.
    std::optional<int> Next(int nowScore);
    /// A shape given back (the revive): at the end of the pool, or at its front.
    void GiveBack(int id, bool atFront);
    /// The shapes still to come, front first.
    std::vector<int> Remaining() const {
        return {pool_.begin() + static_cast<std::ptrdiff_t>(front_), pool_.end()};
    }
    int Wave() const { return wave_; }

  private:
    void Refill(int nowScore);

    SupplyKind kind_;
    std::vector<CatalogueEntry> entries_;
    const ShapeRandomRule* rule_;
    engine::RandomGenerator random_;
    std::optional<std::size_t> stage_;
    std::vector<int> pool_;
    std::size_t front_ = 0;
    int wave_ = 0;
};

}  // namespace Tavrin::rules
