#pragma once
#include <string>

#include "common/MonoSingleton.h"
#include "engine/Event.h"

namespace Tavrin {

/// Loops the background music and follows the music switch: paused (not stopped) when it goes off,
/// resumed from where it was when it comes back. Starts the music 1 s after it starts itself.
class BGMManager : public MonoSingleton<BGMManager> {
  public:
    const char* TypeName() const override { return "BGMManager"; }

    std::string bgmAudioClip;

    /// Sets the music, looping; starts it when music is on and it is not already playing.
    void StartBGMusic();
    void PauseBGMusic();
    void ResumeBGMusic();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr double kStartDelay = 1.0;

  private:
    engine::Connection musicListener_;
};

}  // namespace Tavrin
