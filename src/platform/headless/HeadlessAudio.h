#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioOutput.h"

namespace headless {

enum class AudioRecordKind {
    Effect,
    StopEffect,
    Music,
    PauseMusic,
    ResumeMusic,
    StopMusic,
    MusicVolume,
    StopAll
};

/// One call made on the output, stamped with the current world's frame and time (0 without a world).
struct AudioRecord {
    AudioRecordKind kind;
    std::string name;
    float volume = 1.0f;
    bool loop = false;
    /// The effect's id (Effect, StopEffect).
    int id = 0;
    uint64_t frame = 0;
    double time = 0.0;
};

/// The audio output of headless runs: plays nothing, remembers every call so that tests (and the
/// automation driver's dump) can read what would have been heard.
class HeadlessAudio : public engine::SilentAudioOutput {
  public:
    /// Makes one, installs it as the process's output and answers it.
    static HeadlessAudio& Install();

    int PlayEffect(const std::string& name, float volume = 1.0f) override;
    void StopEffect(int id) override;
    void PlayMusic(const std::string& name, float volume = 1.0f, bool loop = true) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    void StopAll() override;

    const std::vector<AudioRecord>& Records() const { return records_; }
    /// The names of the effects played, in order.
    std::vector<std::string> Effects() const;
    size_t EffectCount(std::string_view name) const;
    float MusicVolume() const { return musicVolume_; }
    bool MusicLoops() const { return musicLoop_; }
    void Clear() { records_.clear(); }

  private:
    void Record(AudioRecordKind kind, std::string name = {}, float volume = 1.0f, bool loop = false,
                int id = 0);
    std::vector<AudioRecord> records_;
};

}  // namespace headless
