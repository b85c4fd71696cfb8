#pragma once
#include <array>
#include <cstdint>

namespace engine {

/// A generator of our own (xoshiro128**), so a seed gives the same game on every compiler and library.
/// Integer ranges exclude the upper bound; float ranges include both.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    /// [minInclusive, maxExclusive); answers minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// [0, 1].
    float Value();
    uint32_t NextUInt();
    /// The whole state, to carry on exactly where it stood (a recorded game's start).
    std::array<uint32_t, 4> State() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void SetState(const std::array<uint32_t, 4>& state) {
        for (std::size_t i = 0; i < 4; ++i) s_[i] = state[i];
    }

private:
    uint32_t s_[4] = {};
};

/// The engine's global generator. Seeded from the clock at start-up; tests and the driver seed it for
/// replayable runs.
class Random {
public:
    static void Seed(uint64_t seed);
    static void SeedFromClock();
    static int Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }
    static float Value() { return Global().Value(); }
    static uint32_t NextUInt() { return Global().NextUInt(); }

    /// A seed for a fresh generator "seeded from the clock". After an explicit Seed() these come from a
    /// stream derived from that seed instead, so that scripted runs replay exactly; they never draw from
    /// the global generator.
    static uint64_t FreshSeed();
    static RandomGenerator& Global();

    /// Everything random from here on: the global generator and the stream of fresh seeds.
    struct Snapshot {
        std::array<uint32_t, 4> global{};
        uint64_t fresh = 0;
    };
    static Snapshot Save();
    /// Carries on exactly as after the Save that answered `snapshot`.
    static void Restore(const Snapshot& snapshot);
};

}  // namespace engine
