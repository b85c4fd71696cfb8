/*
 * Deals shape ids one at a time from a pool and refills the pool when it runs dry, either with a
 * shuffled bag or with a rule's picks. Taking a shape only moves front_ forward, so ids before
 * front_ are spent and stay in place until the next refill erases them. Shuffles and rule draws
 * share one generator, so the order of refills affects what later ones bring.
 */
#include "game/rules/ShapeSupply.h"

#include "common/Extentions.h"
#include "configs/ShapeRandomRule.h"

namespace Tavrin::rules {

std::vector<int> BagOf(SupplyKind kind, const std::vector<CatalogueEntry>& entries, int nowScore) {
    std::vector<int> bag;
    for (const CatalogueEntry& entry : entries)
        if (entry.joinScore >= 0 && (kind != SupplyKind::ScoreBag || entry.joinScore <= nowScore))
            bag.push_back(entry.blockID);
    return bag;
}

ShapeSupply::ShapeSupply(SupplyKind kind, std::vector<CatalogueEntry> entries, const ShapeRandomRule* rule,
                         uint64_t seed)
    : kind_(kind), entries_(std::move(entries)), rule_(rule), random_(seed) {}

void ShapeSupply::Restart() {
    pool_.clear();
    front_ = 0;
    Refill(0);
}

void ShapeSupply::StartWith(const std::vector<int>& ids) {
    pool_ = ids;
    front_ = 0;
}

std::optional<int> ShapeSupply::Next(int nowScore) {
    if (front_ >= pool_.size()) Refill(nowScore);
    // Still empty after the refill, for instance when no entry qualified or RuleDraw has no rule.
    if (front_ >= pool_.size()) return std::nullopt;
    return pool_[front_++];
}

// The front is index front_, not 0: with two shapes taken, the id goes in at index 2 and is dealt
// next.
void ShapeSupply::GiveBack(int id, bool atFront) {
    if (atFront)
        pool_.insert(pool_.begin() + static_cast<std::ptrdiff_t>(front_), id);
    else
        pool_.push_back(id);
}

void ShapeSupply::Refill(int nowScore) {
    // Taken shapes are dropped only here, so that taking from the front stays cheap.
    pool_.erase(pool_.begin(), pool_.begin() + static_cast<std::ptrdiff_t>(front_));
    front_ = 0;
    wave_ = NextWave(wave_, nowScore);
    if (kind_ == SupplyKind::RuleDraw) {
        // The rule's picks are already random; they keep their order.
        if (rule_) rule_->GetNextShapes(wave_, pool_, random_, stage_);
        return;
    }
    std::vector<int> bag = BagOf(kind_, entries_, nowScore);
    Extentions::Shuffle(bag, random_);
    pool_.insert(pool_.end(), bag.begin(), bag.end());
}

}  // namespace Tavrin::rules
