#pragma once
#include <string>

#include "common/MonoSingleton.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/OwnedEvent.h"

namespace engine {
class World;
}

namespace Tavrin {

/// Sound effects and the two player switches, "sound" and "music", both kept in the preference store
/// ("isSoundEnabled", "isMusicEnabled": 1 = on, the default). One instance for the whole run, on a
/// persistent node (CreatePersistent), beside the BGMManager. Effects share one player and may overlap.
class AudioManager : public MonoSingleton<AudioManager> {
  public:
    const char* TypeName() const override { return "AudioManager"; }

    bool isSoundEnabled = true;
    bool isMusicEnabled = true;
    /// The button click clip.
    std::string clickSound;
    engine::DateTime lastShowClearTime;
    int nowClearIndex = 0;

    /// Told the new switch value; listeners may come and go at any time.
    static inline engine::OwnedEvent<AudioManager, bool> OnSoundStatusChangedEvent;
    static inline engine::OwnedEvent<AudioManager, bool> OnMusicStatusChangedEvent;

    /// Plays `clip` once when sound is on and the clip exists (a non-empty name).
    void PlaySound(const std::string& clip);
    void PlayButtonClickSound();
    /// The clear sounds rise within a combo: the next one of the catalogue's `clears` each time, back to
    /// the first after more than 5 s without one.
    void PlayClearSound();
    void ToggleSoundStatus();
    void ToggleMusicStatus();

    /// Reads the switches; an off switch is announced to the listeners.
    void Start() override;

    /// The music switch as the instance holds it, or as stored when there is none.
    static bool MusicEnabled();
    /// Makes "[AudioManager]" under the world's persistent root with an AudioManager (click sound from the
    /// catalogue) and a BGMManager (the catalogue's BGM), unless an AudioManager exists already.
    static AudioManager* CreatePersistent(engine::World& world);

    static constexpr const char* kSoundKey = "isSoundEnabled";
    static constexpr const char* kMusicKey = "isMusicEnabled";
    /// Seconds without a clear sound after which the combo's sounds start again from the first.
    static constexpr double kClearComboSeconds = 5.0;

  protected:
    void HandleAwake() override;

  private:
    void ReadSwitches();
};

}  // namespace Tavrin
