#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/ParticleEffect.h"

namespace sdl {

/// One particle as it is drawn: in the effect node's own layout units, around its pivot.
struct Particle {
    engine::Vec2 position;
    float size = 0.0f;
    /// Degrees.
    float rotation = 0.0f;
    engine::Color color;
};

/// The particles of an effect `elapsed` seconds into its play. Nothing here is random at run time: each
/// particle's direction, speed, size and spin come from `seed` (the node and the play number), so the
/// same play always looks the same and screenshots can be compared.
///
/// A play emits `count` particles: a burst at once when the effect lasts no longer than a particle
/// lives, otherwise spread evenly over the part of the play that leaves every particle time to finish.
/// A looping effect emits evenly over each pass and keeps going.
void SimulateParticles(const engine::ParticleEffect& effect, uint64_t seed, double elapsed,
                       std::vector<Particle>& out);

/// The seed of a play: the node's identity (its path) mixed with the play number.
uint64_t ParticleSeed(uint64_t nodeHash, int playCount);

/// A well-mixed 64-bit hash step (for seeds and signatures).
uint64_t Mix64(uint64_t x);

}  // namespace sdl
