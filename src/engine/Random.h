#pragma once
#include <cstdint>

namespace engine {

/// The engine's global generator. Integer ranges exclude the upper bound; float ranges include both.
/// Seeded from the clock at start-up; tests and the driver seed it for replayable runs. The stream is
/// our own (xoshiro128**) so a seed gives the same game on every compiler and library.
class Random {
public:
    static void Seed(uint64_t seed);
    static void SeedFromClock();
    /// [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// [0, 1].
    static float Value();
    static uint32_t NextUInt();
};

}  // namespace engine
