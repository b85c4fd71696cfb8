/*
 * Keeps the background music in step with the music switch. Start schedules the first play, while
 * the listener held between OnEnable and OnDisable pauses or resumes on each change. Both paths
 * look at the output's current track and playing state first, so they can run in either order
 * without restarting music that is already playing.
 */
#include "orvane/audio/BGMManager.h"

#include "common/Extentions.h"
#include "engine/AudioOutput.h"
#include "orvane/audio/AudioManager.h"

namespace Tavrin {

void BGMManager::Start() {
    Extentions::DelayDoAction(*this, kStartDelay, [this] { StartBGMusic(); });
}

void BGMManager::OnEnable() {
    musicListener_ = AudioManager::OnMusicStatusChangedEvent.Connect([this](bool on) {
        if (on)
            ResumeBGMusic();
        else
            PauseBGMusic();
    });
}

void BGMManager::OnDisable() {
    musicListener_.Disconnect();
}

void BGMManager::StartBGMusic() {
    // The switch is checked when the delay fires, so turning music off during the first second
    // keeps it from starting.
    if (bgmAudioClip.empty() || !AudioManager::MusicEnabled()) return;
    engine::AudioOutput& output = engine::Audio::Output();
    if (output.MusicName() == bgmAudioClip && output.IsMusicPlaying()) return;
    output.PlayMusic(bgmAudioClip, 1.0f, true);
}

void BGMManager::PauseBGMusic() {
    engine::AudioOutput& output = engine::Audio::Output();
    if (output.IsMusicPlaying()) output.PauseMusic();
}

void BGMManager::ResumeBGMusic() {
    engine::AudioOutput& output = engine::Audio::Output();
    if (output.IsMusicPlaying()) return;
    // Never started (music was off when its delay fired): start it now; otherwise go on where it paused.
    if (output.MusicName() != bgmAudioClip) {
        if (!bgmAudioClip.empty()) output.PlayMusic(bgmAudioClip, 1.0f, true);
        return;
    }
    output.ResumeMusic();
}

}  // namespace Tavrin
