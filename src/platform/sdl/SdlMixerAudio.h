#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/AudioDeviceGate.h"
#include "engine/AudioOutput.h"
#include "engine/SoundLimiter.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

/// The game's sound through SDL2_mixer: effects on a pool of mixing channels (so they overlap), music on
/// the mixer's one music stream. Sounds are loaded by name (Resources::SoundPath) on first use and kept.
/// Music and effects play at the mix levels of MixLevels, and the finished mix goes through the
/// SoundLimiter, so that nothing the game plays at once clips.
///
/// While nothing sounds the device rests (AudioDeviceGate): the mixer is closed, which ends SDL's mixing
/// thread (SDL2 keeps a paused device's thread running, and this mixer cannot pause its device), and
/// opened again before the next sound. Paused music goes on from where it was.
class SdlMixerAudio : public engine::AudioOutput, private engine::AudioDeviceGate::Device {
  public:
    /// Opens the audio device; null (with the reason in `error`) when there is none. `now` is the
    /// gate's clock (seconds; tests set it), SDL's by default.
    static std::unique_ptr<SdlMixerAudio> Open(std::string& error, std::function<double()> now = {});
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
    std::optional<double> RestWhenQuiet() override;
    /// The mixer is open (not resting).
    bool DeviceOpen() const { return gate_ && gate_->Open(); }

    /// Mixing channels for effects.
    static constexpr int kChannels = 24;

  private:
    SdlMixerAudio() = default;
    bool OpenDevice() override;
    void CloseDevice() override;
    /// Opens the mixer in the game's format; false with the reason in `error`.
    bool OpenMixer(std::string& error);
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
    /// Where paused music stood when the device went to rest.
    std::optional<double> restingMusicAt_;
    /// The mixer's format when it was last open: sounds loaded in another are loaded again.
    int rate_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    std::unique_ptr<engine::AudioDeviceGate> gate_;
};

}  // namespace sdl
