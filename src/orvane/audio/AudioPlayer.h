#pragma once
#include <string>

#include "engine/Component.h"

namespace Tavrin {

/// Plays its clip each time its object becomes active. Templates use it as "AudioPlayer" with the
/// field "audioClip" (RegisterAudioComponents).
class AudioPlayer : public engine::ComponentOf<AudioPlayer> {
  public:
    const char* TypeName() const override { return "AudioPlayer"; }
    std::string audioClip;
    void OnEnable() override;
};

/// Makes "AudioPlayer" known to templates. Once at start-up, before templates are built.
void RegisterAudioComponents();

}  // namespace Tavrin
