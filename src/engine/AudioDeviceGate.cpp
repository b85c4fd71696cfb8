/*
 * Opens the device on demand and closes it after a quiet spell, measured from quietFrom_, which
 * effects and the music push forward.
 */
#include "engine/AudioDeviceGate.h"

#include <algorithm>

namespace engine {

AudioDeviceGate::AudioDeviceGate(Device& device, std::function<double()> now)
    : device_(device), now_(std::move(now)), quietFrom_(now_()) {}

bool AudioDeviceGate::Take() {
    if (!open_) {
        open_ = device_.OpenDevice();
        // A device that could not open is tried again at the next sound; meanwhile nothing plays.
        if (open_) quietFrom_ = now_();
    }
    return open_;
}

void AudioDeviceGate::EffectStarted(double seconds) {
    // The later end wins: after a 3 s effect started at 10, a 1 s one at 11 leaves 13, and the
    // device may close at 15.
    quietFrom_ = std::max(quietFrom_, now_() + std::max(0.0, seconds));
}

void AudioDeviceGate::MusicPlaying(bool playing) {
    if (music_ && !playing) quietFrom_ = std::max(quietFrom_, now_());
    music_ = playing;
}

std::optional<double> AudioDeviceGate::RestWhenQuiet() {
    if (!open_ || music_) return std::nullopt;
    const double left = quietFrom_ + kQuietBeforeRest - now_();
    if (left > 0.0) return left;
    device_.CloseDevice();
    open_ = false;
    return std::nullopt;
}

}  // namespace engine
