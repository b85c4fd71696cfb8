#include "engine/SoundLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoundLimiter::SoundLimiter(int sampleRate, float releaseSeconds, float ceiling)
    : ceiling_(std::clamp(ceiling, 0.01f, 1.0f)) {
    const float frames = std::max(1.0f, std::max(0.0f, releaseSeconds) * float(std::max(1, sampleRate)));
    // Closes about 99% of the gap to unity over the release time.
    release_ = 1.0f - std::pow(0.01f, 1.0f / frames);
}

void SoundLimiter::Process(float* samples, size_t frames, int channels) {
    if (!samples || channels <= 0) return;
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * size_t(channels);
        float peak = 0.0f;
        bool finite = true;
        for (int c = 0; c < channels; ++c) {
            finite = finite && std::isfinite(frame[c]);
            peak = std::max(peak, std::fabs(frame[c]));
        }
        // Not a number would poison the gain for good: such a frame is silenced instead.
        if (!finite) {
            std::fill(frame, frame + channels, 0.0f);
            continue;
        }
        gain_ += (1.0f - gain_) * release_;
        if (gain_ > 0.9999f) gain_ = 1.0f;
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        if (gain_ >= 1.0f) {
            gain_ = 1.0f;
            continue;
        }
        for (int c = 0; c < channels; ++c) frame[c] *= gain_;
    }
}

}  // namespace engine
