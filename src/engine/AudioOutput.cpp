/*
 * Holds the process-wide output and the silent one, which follows the music state without playing.
 */
#include "engine/AudioOutput.h"

namespace engine {

int SilentAudioOutput::PlayEffect(const std::string& name, float /*volume*/) {
    return name.empty() ? 0 : nextId_++;
}

void SilentAudioOutput::PlayMusic(const std::string& name, float volume, bool loop) {
    music_ = name;
    musicVolume_ = volume;
    musicLoop_ = loop;
    playing_ = !name.empty();
    paused_ = false;
}

void SilentAudioOutput::PauseMusic() {
    if (playing_) paused_ = true;
}

void SilentAudioOutput::ResumeMusic() {
    // StopMusic keeps the name, so a stopped piece can be resumed.
    playing_ = !music_.empty();
    paused_ = false;
}

void SilentAudioOutput::StopMusic() {
    playing_ = false;
    paused_ = false;
}

namespace {
std::unique_ptr<AudioOutput>& InstalledOutput() {
    // Built at first use, so Output has an object to answer even before any Install.
    static std::unique_ptr<AudioOutput> output = std::make_unique<SilentAudioOutput>();
    return output;
}
}  // namespace

AudioOutput& Audio::Output() {
    return *InstalledOutput();
}

void Audio::Install(std::unique_ptr<AudioOutput> output) {
    auto& current = InstalledOutput();
    // Stopped before the assignment below destroys it.
    if (current) current->StopAll();
    current = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

}  // namespace engine
