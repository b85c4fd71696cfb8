/*
 * Gates sound effects behind a stored on/off switch, steps through the clear sounds of a combo,
 * and announces changes of the sound and music switches. The click and clear sounds both go
 * through PlaySound, which holds the one check of the sound switch. The music switch is only held,
 * stored and announced here; BGMManager listens to its event and does the playing.
 */
#include "orvane/audio/AudioManager.h"

#include "engine/AudioOutput.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "orvane/audio/AudiosConfig.h"
#include "orvane/audio/BGMManager.h"

namespace Tavrin {

namespace {

bool StoredSwitch(const char* key) {
    // A key that was never stored reads as 1, so it counts as on; a stored value other than 1
    // counts as off.
    return engine::Preferences::Get().GetInt(key, 1) == 1;
}

void StoreSwitch(const char* key, bool on) {
    auto& store = engine::Preferences::Get();
    store.SetInt(key, on ? 1 : 0);
    store.Flush();
}

}  // namespace

void AudioManager::HandleAwake() {
    ReadSwitches();
}

void AudioManager::ReadSwitches() {
    isSoundEnabled = StoredSwitch(kSoundKey);
    isMusicEnabled = StoredSwitch(kMusicKey);
}

void AudioManager::Start() {
    lastShowClearTime = engine::WallClock::Now();
    ReadSwitches();
    // Only an off switch is announced, so a listener gets no call from here when the switch is on.
    if (!isSoundEnabled) OnSoundStatusChangedEvent.Raise(false);
    if (!isMusicEnabled) OnMusicStatusChangedEvent.Raise(false);
}

void AudioManager::PlaySound(const std::string& clip) {
    if (!isSoundEnabled || clip.empty()) return;
    engine::Audio::Output().PlayEffect(clip);
}

void AudioManager::PlayButtonClickSound() {
    PlaySound(clickSound);
}

void AudioManager::PlayClearSound() {
    const engine::DateTime now = engine::WallClock::Now();
    // The gap must exceed the limit: after exactly 5.0 s the combo goes on, after 5.1 s it
    // restarts at index 0.
    if (now.SecondsSince(lastShowClearTime) > kClearComboSeconds) nowClearIndex = 0;
    lastShowClearTime = now;
    const std::vector<std::string>& clears = AudiosConfig::Instance().clears;
    if (clears.empty()) return;
    // The catalogue may have shrunk since the index was last moved.
    if (nowClearIndex < 0 || nowClearIndex >= static_cast<int>(clears.size())) nowClearIndex = 0;
    PlaySound(clears[static_cast<size_t>(nowClearIndex)]);
    // With three clips the indices run 0, 1, 2, 0. The step is taken even when PlaySound stayed
    // silent because sound is off.
    nowClearIndex += 1;
    if (nowClearIndex >= static_cast<int>(clears.size())) nowClearIndex = 0;
}

void AudioManager::ToggleSoundStatus() {
    isSoundEnabled = !isSoundEnabled;
    StoreSwitch(kSoundKey, isSoundEnabled);
    OnSoundStatusChangedEvent.Raise(isSoundEnabled);
}

void AudioManager::ToggleMusicStatus() {
    isMusicEnabled = !isMusicEnabled;
    // Stored before the event is raised, so a listener that calls MusicEnabled gets the new value
    // with or without an instance.
    StoreSwitch(kMusicKey, isMusicEnabled);
    OnMusicStatusChangedEvent.Raise(isMusicEnabled);
}

bool AudioManager::MusicEnabled() {
    if (IsInited()) return Instance()->isMusicEnabled;
    return StoredSwitch(kMusicKey);
}

AudioManager* AudioManager::CreatePersistent(engine::World& world) {
    if (AudioManager* existing = world.Root().GetComponentInChildren<AudioManager>()) return existing;
    const AudiosConfig& config = AudiosConfig::Instance();
    engine::Node* node = world.PersistentRoot().CreateChild("[AudioManager]");
    auto* manager = node->AddComponent<AudioManager>();
    manager->clickSound = config.btnClick;
    auto* bgm = node->AddComponent<BGMManager>();
    bgm->bgmAudioClip = config.BGM;
    return manager;
}

}  // namespace Tavrin
