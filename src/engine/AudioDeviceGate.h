#pragma once
#include <functional>
#include <optional>

namespace engine {

/// When the sound device may rest. It is taken before any sound starts and let go once nothing has
/// sounded for `kQuietBeforeRest` seconds: no effect playing, the music stopped or paused. A resting
/// device (and its mixing thread) costs nothing; taking it back costs the next sound one opening of the
/// device, which the quiet time keeps to the first sound after a pause in play.
class AudioDeviceGate {
  public:
    /// The device under the gate: the mixer in the game, a fake in tests.
    class Device {
      public:
        virtual ~Device() = default;
        /// Opens the device; false (having logged why) when it cannot.
        virtual bool OpenDevice() = 0;
        virtual void CloseDevice() = 0;
    };

    static constexpr double kQuietBeforeRest = 2.0;

    /// `now` answers seconds on a steady clock. The device starts open (it was opened to find out
    /// whether there is one), quiet from now.
    AudioDeviceGate(Device& device, std::function<double()> now);

    /// Before a sound starts: opens a resting device. False when it cannot be opened.
    bool Take();
    /// An effect of `seconds` started now: the device stays until it has ended and been quiet since.
    void EffectStarted(double seconds);
    /// The music plays (true), or stopped or paused (false, and the quiet begins now).
    void MusicPlaying(bool playing);
    /// Lets the device rest once it has been quiet long enough. Answers the seconds until it should be
    /// asked again, or nullopt when only a sound or the music can change anything (it rests, or the music
    /// holds it).
    std::optional<double> RestWhenQuiet();
    bool Open() const { return open_; }

  private:
    Device& device_;
    std::function<double()> now_;
    bool open_ = true;
    bool music_ = false;
    /// Nothing has sounded since this moment (a moment ahead while an effect plays).
    double quietFrom_ = 0.0;
};

}  // namespace engine
