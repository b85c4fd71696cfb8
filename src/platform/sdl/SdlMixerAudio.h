#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/AudioOutput.h"
#include "engine/SoundLimiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

/// The game's sound through SDL2_mixer: effects on a pool of mixing channels (so they overlap), music on
/// the mixer's one music stream. Sounds are loaded by name (Resources::SoundPath) on first use and kept.
/// Music and effects play at the mix levels of MixLevels, and the finished mix goes through the
/// SoundLimiter, so that nothing the game plays at once clips.
class SdlMixerAudio : public engine::AudioOutput {
  public:
    /// Opens the audio device; null (with the reason in `error`) when there is none.
    static std::unique_ptr<SdlMixerAudio> Open(std::string& error);
    ~SdlMixerAudio() override;

    int PlayEffect(const std::string& name, float volume = 1.0f) override;
    void StopEffect(int id) override;
    void PlayMusic(const std::string& name, float volume = 1.0f, bool loop = true) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    bool IsMusicPlaying() const override;
    bool IsMusicPaused() const override;
    std::string MusicName() const override { return musicName_; }
    void StopAll() override;

    /// Mixing channels for effects.
    static constexpr int kChannels = 24;

  private:
    SdlMixerAudio() = default;
    Mix_Chunk* Chunk(const std::string& name);
    Mix_Music* Music(const std::string& name);
    void Missing(const std::string& name);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::set<std::string> missing_;
    int channelIds_[kChannels] = {};
    int nextId_ = 1;
    /// Null when the mixer could not mix in floats.
    std::unique_ptr<engine::SoundLimiter> limiter_;
    std::string musicName_;
    bool musicLoop_ = true;
    float musicVolume_ = 1.0f;
};

}  // namespace sdl
