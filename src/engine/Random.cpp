/*
 * Turns a seed into a repeatable sequence and keeps two process-wide streams: the global generator
 * and a SplitMix counter for fresh seeds. Seeding sets both, and a snapshot carries both, since
 * replaying one without the other would drift as soon as a fresh seed is asked for.
 */
#include "engine/Random.h"

#include <chrono>

namespace engine {

namespace {
// k must be 1 to 31: at 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Advances x in place, so repeated calls on one variable walk a stream.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t ClockNoise() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

struct FreshSeeds {
    bool seeded = false;
    uint64_t state = 0;
};
FreshSeeds& Fresh() {
    static FreshSeeds fresh;
    return fresh;
}
}  // namespace

// Two successive SplitMix outputs are never both 0, so no seed, not even 0, leaves the all-zero
// state in which NextUInt would return 0 forever.
void RandomGenerator::Seed(uint64_t seed) {
    for (int i = 0; i < 4; i += 2) {
        const uint64_t v = SplitMix(seed);
        s_[i] = static_cast<uint32_t>(v);
        s_[i + 1] = static_cast<uint32_t>(v >> 32);
    }
}

uint32_t RandomGenerator::NextUInt() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the full int range overflows an int. Range(-2, 3) has span 5; a
    // draw of 0x80000000 gives r = 2 and the result 0.
    const uint64_t span = static_cast<uint64_t>(int64_t(maxExclusive) - minInclusive);
    // Multiply-shift keeps the bias below 2^-32 per draw and stays exact across platforms.
    const uint64_t r = (uint64_t(NextUInt()) * span) >> 32;
    return static_cast<int>(int64_t(minInclusive) + static_cast<int64_t>(r));
}

float RandomGenerator::Value() {
    // 24 bits are what a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

RandomGenerator& Random::Global() {
    static RandomGenerator global(ClockNoise());
    return global;
}

void Random::Seed(uint64_t seed) {
    Global().Seed(seed);
    Fresh().seeded = true;
    Fresh().state = seed ^ 0xA5A5A5A5DEADBEEFull;
}

void Random::SeedFromClock() {
    Global().Seed(ClockNoise());
    // The fresh seeds come from a stream of their own even here, so that a recorded game can be
    // played back from a snapshot.
    Fresh().seeded = true;
    Fresh().state = ClockNoise();
}

Random::Snapshot Random::Save() {
    return {Global().State(), Fresh().state};
}

void Random::Restore(const Snapshot& snapshot) {
    Global().SetState(snapshot.global);
    Fresh().seeded = true;
    Fresh().state = snapshot.fresh;
}

uint64_t Random::FreshSeed() {
    auto& fresh = Fresh();
    return fresh.seeded ? SplitMix(fresh.state) : ClockNoise();
}

}  // namespace engine
