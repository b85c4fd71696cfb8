#pragma once
#include <string>

#include "engine/Node.h"
#include "orvane/audio/AudioManager.h"

namespace Tavrin {

// Small steps every screen takes. Screens are also built in tests without a sound manager or with
// parts of their template missing, so each step checks first.

/// Shows or hides a node that may be gone already.
inline void SetShown(const engine::NodeRef& ref, bool shown) {
    if (engine::Node* n = ref.Get()) n->SetActive(shown);
}

/// The sound manager, or null while the app has not made one.
inline AudioManager* ReadyAudio() {
    return AudioManager::IsInited() ? AudioManager::Instance() : nullptr;
}

inline void PlayClick() {
    if (AudioManager* audio = ReadyAudio()) audio->PlayButtonClickSound();
}

inline void PlayScreenSound(const std::string& clip) {
    if (AudioManager* audio = ReadyAudio()) audio->PlaySound(clip);
}

}  // namespace Tavrin
