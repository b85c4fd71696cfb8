#include "platform/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SoundLimiter.h"

namespace sdl {

namespace {
int MixVolume(float volume, float level) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * level * MIX_MAX_VOLUME));
}

void LimitMix(void* limiter, Uint8* stream, int bytes) {
    // Stereo float frames: the mixer adds its sounds up without clamping them in this format.
    static_cast<engine::SoundLimiter*>(limiter)->Process(reinterpret_cast<float*>(stream),
                                                         size_t(bytes) / (2 * sizeof(float)), 2);
}
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Mixed in floats, so that sounds playing together can pass full scale on the way and the limiter
    // brings them back under it; SDL converts to what the device takes.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_F32SYS && channels == 2) {
        audio->limiter_ = std::make_unique<engine::SoundLimiter>(rate);
        Mix_SetPostMix(LimitMix, audio->limiter_.get());
    } else {
        engine::Log::Warning("[Audio] the mixer did not take float stereo; playing without the limiter");
    }
    return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [name, music] : music_) {
        if (music) Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudio::Missing(const std::string& name) {
    if (missing_.insert(name).second) engine::Log::Warning("[Audio] no sound named '" + name + "'");
}

Mix_Chunk* SdlMixerAudio::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (auto path = engine::Resources::SoundPath(name)) {
        chunk = Mix_LoadWAV(path->c_str());
        if (!chunk) engine::Log::Warning("[Audio] cannot load '" + *path + "': " + Mix_GetError());
    } else {
        Missing(name);
    }
    chunks_[name] = chunk;
    return chunk;
}

Mix_Music* SdlMixerAudio::Music(const std::string& name) {
    if (auto it = music_.find(name); it != music_.end()) return it->second;
    Mix_Music* music = nullptr;
    if (auto path = engine::Resources::SoundPath(name)) {
        music = Mix_LoadMUS(path->c_str());
        if (!music) engine::Log::Warning("[Audio] cannot load '" + *path + "': " + Mix_GetError());
    } else {
        Missing(name);
    }
    music_[name] = music;
    return music;
}

int SdlMixerAudio::PlayEffect(const std::string& name, float volume) {
    if (name.empty()) return 0;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    // Every channel busy: a sound in a crowd of sounds is not missed.
    if (channel < 0 || channel >= kChannels) return 0;
    Mix_Volume(channel, MixVolume(volume, engine::MixLevels::kEffects));
    const int id = nextId_++;
    channelIds_[channel] = id;
    return id;
}

void SdlMixerAudio::StopEffect(int id) {
    if (id <= 0) return;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channelIds_[channel] == id) {
            if (Mix_Playing(channel)) Mix_HaltChannel(channel);
            channelIds_[channel] = 0;
        }
    }
}

void SdlMixerAudio::PlayMusic(const std::string& name, float volume, bool loop) {
    Mix_HaltMusic();
    musicName_ = name;
    musicLoop_ = loop;
    musicVolume_ = volume;
    if (name.empty()) return;
    if (Mix_Music* music = Music(name)) {
        Mix_VolumeMusic(MixVolume(volume, engine::MixLevels::kMusic));
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
            engine::Log::Warning("[Audio] cannot play '" + name + "': " + Mix_GetError());
    }
}

void SdlMixerAudio::PauseMusic() {
    if (Mix_PlayingMusic() && !Mix_PausedMusic()) Mix_PauseMusic();
}

void SdlMixerAudio::ResumeMusic() {
    if (Mix_PlayingMusic() && Mix_PausedMusic()) {
        Mix_ResumeMusic();
        return;
    }
    if (!Mix_PlayingMusic() && !musicName_.empty()) PlayMusic(musicName_, musicVolume_, musicLoop_);
}

void SdlMixerAudio::StopMusic() {
    Mix_HaltMusic();
}

void SdlMixerAudio::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    Mix_VolumeMusic(MixVolume(volume, engine::MixLevels::kMusic));
}

bool SdlMixerAudio::IsMusicPlaying() const {
    return !musicName_.empty() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SdlMixerAudio::IsMusicPaused() const {
    return !musicName_.empty() && Mix_PlayingMusic() && Mix_PausedMusic();
}

void SdlMixerAudio::StopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    std::fill(std::begin(channelIds_), std::end(channelIds_), 0);
}

}  // namespace sdl
