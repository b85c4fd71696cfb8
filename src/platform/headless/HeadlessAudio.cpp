/*
 * Turns the calls made on the audio output into records in one growing list, which the query
 * methods scan. Apart from StopEffect, each override calls the silent base first and records
 * afterwards, so the records of pausing, resuming and stopping carry the music name and volume as
 * the base leaves them.
 */
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <memory>

#include "engine/World.h"

namespace headless {

HeadlessAudio& HeadlessAudio::Install() {
    auto output = std::make_unique<HeadlessAudio>();
    // Taken before ownership moves away; the object keeps its address, so the reference holds
    // while this output stays installed.
    HeadlessAudio& ref = *output;
    engine::Audio::Install(std::move(output));
    return ref;
}

void HeadlessAudio::Record(AudioRecordKind kind, std::string name, float volume, bool loop, int id) {
    AudioRecord r{kind, std::move(name), volume, loop, id, 0, 0.0};
    if (engine::World* world = engine::World::Current()) {
        r.frame = world->FrameCount();
        r.time = world->Time();
    }
    records_.push_back(std::move(r));
}

int HeadlessAudio::PlayEffect(const std::string& name, float volume) {
    const int id = SilentAudioOutput::PlayEffect(name, volume);
    Record(AudioRecordKind::Effect, name, volume, false, id);
    return id;
}

void HeadlessAudio::StopEffect(int id) {
    // Only the id is known here: the name is empty and the volume is a placeholder 1, not the
    // effect's own.
    Record(AudioRecordKind::StopEffect, {}, 1.0f, false, id);
}

void HeadlessAudio::PlayMusic(const std::string& name, float volume, bool loop) {
    SilentAudioOutput::PlayMusic(name, volume, loop);
    Record(AudioRecordKind::Music, name, volume, loop);
}

void HeadlessAudio::PauseMusic() {
    SilentAudioOutput::PauseMusic();
    Record(AudioRecordKind::PauseMusic, music_, musicVolume_);
}

void HeadlessAudio::ResumeMusic() {
    SilentAudioOutput::ResumeMusic();
    Record(AudioRecordKind::ResumeMusic, music_, musicVolume_);
}

void HeadlessAudio::StopMusic() {
    SilentAudioOutput::StopMusic();
    Record(AudioRecordKind::StopMusic, music_, musicVolume_);
}

void HeadlessAudio::SetMusicVolume(float volume) {
    SilentAudioOutput::SetMusicVolume(volume);
    Record(AudioRecordKind::MusicVolume, music_, volume);
}

void HeadlessAudio::StopAll() {
    // The qualified base call avoids this class's StopMusic, which would add a second record
    // beside StopAll.
    SilentAudioOutput::StopMusic();
    Record(AudioRecordKind::StopAll);
}

std::vector<std::string> HeadlessAudio::Effects() const {
    std::vector<std::string> names;
    for (const auto& r : records_)
        if (r.kind == AudioRecordKind::Effect) names.push_back(r.name);
    return names;
}

size_t HeadlessAudio::EffectCount(std::string_view name) const {
    // Counts starts with exactly this name, including effects stopped later.
    return static_cast<size_t>(std::count_if(records_.begin(), records_.end(), [&](const AudioRecord& r) {
        return r.kind == AudioRecordKind::Effect && r.name == name;
    }));
}

}  // namespace headless
