/*
 * Plays a component's clip through AudioManager on each enable, and registers the component so
 * that its clip name can be read from JSON.
 */
#include "orvane/audio/AudioPlayer.h"

#include "engine/ComponentRegistry.h"
#include "orvane/audio/AudioManager.h"

namespace Tavrin {

void AudioPlayer::OnEnable() {
    // Without a manager the clip is dropped, not queued.
    if (AudioManager* manager = AudioManager::Instance()) manager->PlaySound(audioClip);
}

void RegisterAudioComponents() {
    engine::ComponentRegistry::Register<AudioPlayer>(
        "AudioPlayer", [](AudioPlayer& player, const nlohmann::json& fields) {
            engine::ReadField(fields, "audioClip", player.audioClip);
        });
}

}  // namespace Tavrin
