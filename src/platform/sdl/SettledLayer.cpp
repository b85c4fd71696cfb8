#include "platform/sdl/SettledLayer.h"

#include <algorithm>

namespace sdl {

std::vector<uint64_t> SettledLayer::UniqueKeys(std::span<const Piece> pieces) const {
    // The same picture drawn twice alike (a backdrop under a backdrop) is two commands.
    std::unordered_map<uint64_t, uint64_t> seen;
    std::vector<uint64_t> keys;
    keys.reserve(pieces.size());
    for (const Piece& p : pieces) {
        const uint64_t n = seen[p.key]++;
        keys.push_back(n == 0 ? p.key : (p.key ^ (n * 0x9E3779B97F4A7C15ull)) * 1099511628211ull);
    }
    return keys;
}

void SettledLayer::Forget() {
    layer_.clear();
}

void SettledLayer::Plan(std::span<const Piece> pieces) {
    const std::vector<uint64_t> keys = UniqueKeys(pieces);
    std::unordered_map<uint64_t, int> age;
    age.reserve(keys.size());
    for (uint64_t k : keys) {
        const auto it = age_.find(k);
        age[k] = std::min(kSettleFrames, (it == age_.end() ? 0 : it->second) + 1);
    }
    age_ = std::move(age);

    // The kept picture still holds: its commands are all here, in its order, none under a command left out.
    std::unordered_map<uint64_t, size_t> place;
    for (size_t i = 0; i < layer_.size(); ++i) place[layer_[i]] = i;
    kept_.assign(pieces.size(), false);
    bool holds = true;
    size_t next = 0;
    std::vector<Bounds> leftOut;
    for (size_t i = 0; i < pieces.size() && holds; ++i) {
        const auto it = place.find(keys[i]);
        if (it == place.end()) {
            leftOut.push_back(pieces[i].bounds);
            continue;
        }
        holds = it->second == next++ && std::none_of(leftOut.begin(), leftOut.end(), [&](const Bounds& b) {
                    return b.Overlaps(pieces[i].bounds);
                });
        kept_[i] = true;
    }
    holds = holds && next == layer_.size();

    // What the picture could hold now: every settled command that nothing earlier and left out covers.
    std::vector<bool> wanted(pieces.size(), false);
    size_t wantedCount = 0;
    leftOut.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        wanted[i] = age_[keys[i]] >= kSettleFrames &&
                    std::none_of(leftOut.begin(), leftOut.end(),
                                 [&](const Bounds& b) { return b.Overlaps(pieces[i].bounds); });
        if (wanted[i])
            ++wantedCount;
        else
            leftOut.push_back(pieces[i].bounds);
    }

    // A picture that holds takes in what has settled since (it holds a part of what is wanted).
    redraw_ = !(holds && wantedCount == layer_.size()) && (wantedCount > 0 || !layer_.empty());
    if (!redraw_) {
        if (!holds) kept_.assign(pieces.size(), false);
        return;
    }
    kept_ = wanted;
    layer_.clear();
    for (size_t i = 0; i < pieces.size(); ++i)
        if (wanted[i]) layer_.push_back(keys[i]);
    redraw_ = !layer_.empty();
}

}  // namespace sdl
