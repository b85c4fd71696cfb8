/*
 * Works out where the particles of an effect are at a given moment straight from the elapsed time,
 * so no state is kept between frames and a frame can be skipped or repeated. ParticleSeed turns a
 * node's hash and a play number into a seed; SimulateParticles mixes that with the pass and the
 * particle's index and draws four numbers from it for angle, speed, size and spin. Mix64 is the
 * hash under both.
 */
#include "platform/sdl/ParticleField.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sdl {

uint64_t Mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t ParticleSeed(uint64_t nodeHash, int playCount) {
    return Mix64(nodeHash ^ Mix64(uint64_t(playCount)));
}

namespace {
float Unit(uint64_t& state) {
    state = Mix64(state);
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(state >> 40) / float(1ull << 24);
}
}  // namespace

void SimulateParticles(const engine::ParticleEffect& e, uint64_t seed, double elapsed,
                       std::vector<Particle>& out) {
    out.clear();
    const int count = std::max(0, e.count);
    const double lifetime = std::max(0.01, double(e.lifetime));
    const double duration = std::max(0.01, double(e.duration));
    if (count == 0 || elapsed < 0) return;

    // Which passes can still have live particles: the current one and those a lifetime back.
    const double window = e.loop ? duration : std::max(0.0, duration - lifetime);
    const bool burst = !e.loop && window < 0.05;
    const int lastPass = e.loop ? int(elapsed / duration) : 0;
    // With elapsed 5, duration 2 and lifetime 3, passes 1 and 2 are walked: the particles of pass
    // 0 were born before second 2 and are gone.
    const int firstPass = e.loop ? std::max(0, int((elapsed - lifetime) / duration)) : 0;

    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (int i = 0; i < count; ++i) {
            const double born = double(pass) * duration + (burst ? 0.0 : window * double(i) / double(count));
            const double age = elapsed - born;
            if (age < 0.0 || age >= lifetime) continue;
            uint64_t state = seed ^ Mix64(uint64_t(pass) * 1000003ull + uint64_t(i));
            const float r1 = Unit(state), r2 = Unit(state), r3 = Unit(state), r4 = Unit(state);
            const float angle = (e.direction + e.spread * (r1 - 0.5f)) * std::numbers::pi_v<float> / 180.0f;
            const float speed = e.speed * (0.55f + 0.45f * r2);
            const float t = float(age / lifetime);
            const float a = float(age);
            Particle p;
            p.position = {std::cos(angle) * speed * a,
                          std::sin(angle) * speed * a - 0.5f * e.gravity * a * a};
            p.size = e.size * (0.7f + 0.6f * r3) * (1.0f - 0.45f * t);
            p.rotation = (r4 - 0.5f) * 540.0f * t;
            p.color = engine::Color::Lerp(e.color, e.endColor, t);
            out.push_back(p);
        }
    }
}

}  // namespace sdl
