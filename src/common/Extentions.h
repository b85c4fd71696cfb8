#pragma once
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/Scheduler.h"

namespace Tavrin {

/// Small helpers the screens share.
class Extentions {
  public:
    /// Runs `action` after `delayTime` seconds of game time, unless `owner` is deactivated or destroyed
    /// first. Answers a handle that can cancel it (an empty one when there is nothing to run). With a
    /// component as owner the wait also ends when that component is destroyed while its node lives on.
    static engine::TimerHandle DelayDoAction(engine::Node& owner, double delayTime,
                                             std::function<void()> action);
    static engine::TimerHandle DelayDoAction(engine::Component& owner, double delayTime,
                                             std::function<void()> action);

    /// Fisher–Yates with a fresh generator "from the clock" (replayable under a seeded run).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        if (list.size() < 2) return;
        engine::RandomGenerator random(engine::Random::FreshSeed());
        Shuffle(list, random);
    }
    /// Fisher–Yates drawing from `random` (a simulator's own seeded source).
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::RandomGenerator& random) {
        for (size_t n = list.size(); n >= 2; --n) {
            const size_t i = static_cast<size_t>(random.Range(0, static_cast<int>(n)));
            std::swap(list[i], list[n - 1]);
        }
    }

    /// A decimal integer with optional surrounding white space and sign, within 32 bits; otherwise
    /// `defaultResult`.
    static int TryParseInt(std::string_view text, int defaultResult);
};

}  // namespace Tavrin
