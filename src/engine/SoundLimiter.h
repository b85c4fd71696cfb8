#pragma once
#include <cstddef>

namespace engine {

/// How loud the mix plays each kind of sound before the limiter: headroom, so that a few sounds at
/// once (music, the drop, a clear and its grade word) rarely reach the limiter at all.
struct MixLevels {
    static constexpr float kMusic = 0.7f;
    static constexpr float kEffects = 0.8f;
};

/// Keeps the finished mix below full scale, so that no combination of sounds clips: a peak limiter
/// with an instant attack (a sample over the ceiling is turned down in the same frame) and a smooth
/// release (the gain comes back up over `releaseSeconds`). Below the ceiling it leaves the samples
/// untouched.
class SoundLimiter {
  public:
    static constexpr float kCeiling = 0.94f;

    explicit SoundLimiter(int sampleRate, float releaseSeconds = 0.25f, float ceiling = kCeiling);

    /// Limits `frames` frames of interleaved float samples (`channels` a frame) in place.
    void Process(float* samples, size_t frames, int channels);
    /// The gain the last frame got (1 when the limiter is idle).
    float Gain() const { return gain_; }

  private:
    float ceiling_;
    /// The share of the way back to unity gain made each frame.
    float release_;
    float gain_ = 1.0f;
};

}  // namespace engine
