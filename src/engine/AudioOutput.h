#pragma once
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Where sounds go: the SDL mixer in the game, a recorder in tests, silence otherwise.
///
/// Effects are one-shots that may overlap; each play answers an id (0 when nothing could be played).
/// Music is a single channel: playing a new piece replaces the current one; pausing keeps its position
/// and resuming goes on from there. Sounds are named as Resources::SoundPath names them ("btnClick").
/// Volumes run from 0 to 1. Main thread only; a back end never throws and logs what it can't play.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;

    virtual int PlayEffect(const std::string& name, float volume = 1.0f) = 0;
    /// Stops one effect early; an id that is over or unknown is ignored.
    virtual void StopEffect(int id) = 0;

    virtual void PlayMusic(const std::string& name, float volume = 1.0f, bool loop = true) = 0;
    /// Pauses a playing piece where it is.
    virtual void PauseMusic() = 0;
    /// Goes on with a paused piece; a stopped (or finished) one starts again from its beginning.
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    /// A piece is set and playing (not paused, not stopped, not over).
    virtual bool IsMusicPlaying() const = 0;
    virtual bool IsMusicPaused() const = 0;
    /// The piece set on the music channel ("" when none).
    virtual std::string MusicName() const = 0;

    /// Stops every effect and the music.
    virtual void StopAll() = 0;

    /// Lets the sound device rest while nothing sounds (see AudioDeviceGate); the next sound takes it
    /// back. The window's loop asks after every frame, and again after the seconds answered (nullopt:
    /// only a sound or the music can change anything). An output without a device answers nullopt.
    virtual std::optional<double> RestWhenQuiet() { return std::nullopt; }
};

/// Keeps track of the music channel's state and plays nothing. The default output, until the app
/// installs a real one.
class SilentAudioOutput : public AudioOutput {
  public:
    int PlayEffect(const std::string& name, float volume = 1.0f) override;
    void StopEffect(int) override {}
    void PlayMusic(const std::string& name, float volume = 1.0f, bool loop = true) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    bool IsMusicPlaying() const override { return !music_.empty() && playing_ && !paused_; }
    bool IsMusicPaused() const override { return !music_.empty() && paused_; }
    std::string MusicName() const override { return music_; }
    void StopAll() override { StopMusic(); }

  protected:
    std::string music_;
    float musicVolume_ = 1.0f;
    bool musicLoop_ = true;
    bool playing_ = false;
    bool paused_ = false;
    int nextId_ = 1;
};

/// The process-wide audio output.
class Audio {
  public:
    /// The installed output (a SilentAudioOutput until Install). Don't keep the reference across an Install.
    static AudioOutput& Output();
    /// Replaces the output; null restores the silent one. The old output is stopped and destroyed.
    static void Install(std::unique_ptr<AudioOutput> output);
};

}  // namespace engine
