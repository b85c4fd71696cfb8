/*
 * Plays named effects and one piece of music through SDL_mixer, closing the mixer while nothing
 * sounds and reopening it on demand. Play calls first ask the gate for the device, then fetch the
 * sound from a cache by name, start it and tell the gate what is sounding; the gate calls back
 * into OpenDevice and CloseDevice. Effects stay loaded across a rest, while music is freed and
 * only its name, volume, loop flag and paused position are remembered.
 */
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
// Clamps the caller's volume to 0..1 before applying the mix level, then rounds to the mixer's
// scale of 0 to 128. A volume of 0.5 at a level of 1 gives 64.
int MixVolume(float volume, float level) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * level * MIX_MAX_VOLUME));
}

// Called by the mixer on its audio thread for each finished block, so the limiter must stay alive
// while this is registered. A frame is two 4-byte floats: 8192 bytes are 1024 frames.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    // Stereo float frames: the mixer adds its sounds up without clamping them in this format.
    static_cast<engine::SoundLimiter*>(limiter)->Process(reinterpret_cast<float*>(stream),
                                                         size_t(bytes) / (2 * sizeof(float)), 2);
}
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error, std::function<double()> now) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    if (!audio->OpenMixer(error)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (!now) now = [] { return double(SDL_GetTicks64()) / 1000.0; };
    // Device is a private base, so the conversion has to happen here, inside the class;
    // make_unique could not do it.
    engine::AudioDeviceGate::Device& device = *audio;
    audio->gate_ = std::make_unique<engine::AudioDeviceGate>(device, std::move(now));
    return audio;
}

bool SdlMixerAudio::OpenMixer(std::string& error) {
    // Mixed in floats, so that sounds playing together can pass full scale on the way and the limiter
    // brings them back under it; SDL converts to what the device takes.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        return false;
    }
    Mix_AllocateChannels(kChannels);
    // A newly opened mixer plays nothing, so ids handed out before must no longer match a channel.
    std::fill(std::begin(channelIds_), std::end(channelIds_), 0);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The mixer may have opened with other values than those asked for, so the real ones decide
    // what follows.
    Mix_QuerySpec(&rate, &format, &channels);
    // On the first opening `rate_` is still 0 and there is nothing to compare. Later, chunks kept
    // over a rest are usable only if the format is unchanged, since they were converted to it on
    // loading.
    if (rate_ && (rate != rate_ || format != format_ || channels != channels_)) {
        // The device came back in another format (another device, say): sounds are loaded anew in it.
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        chunks_.clear();
    }
    rate_ = rate, channels_ = channels, format_ = format;
    if (format == AUDIO_F32SYS && channels == 2) {
        limiter_ = std::make_unique<engine::SoundLimiter>(rate);
        Mix_SetPostMix(LimitMix, limiter_.get());
    } else {
        limiter_.reset();
        engine::Log::Warning("[Audio] the mixer did not take float stereo; playing without the limiter");
    }
    return true;
}

bool SdlMixerAudio::OpenDevice() {
    std::string error;
    if (OpenMixer(error)) return true;
    engine::Log::Warning("[Audio] the sound device cannot be opened again (" + error + ")");
    return false;
}

void SdlMixerAudio::CloseDevice() {
    // Only silence is playing: closing now cannot click. Paused music keeps its place for later.
    restingMusicAt_.reset();
    if (auto it = music_.find(musicName_); it != music_.end() && it->second && Mix_PausedMusic()) {
        // A piece that cannot tell its place starts again from its beginning.
        restingMusicAt_ = std::max(0.0, Mix_GetMusicPosition(it->second));
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // The hook goes before the limiter is destroyed below; otherwise the audio thread could call
    // into freed memory.
    Mix_SetPostMix(nullptr, nullptr);
    // The pieces are opened for the mixer's format; they are loaded again when next played.
    for (auto& [name, music] : music_)
        if (music) Mix_FreeMusic(music);
    music_.clear();
    Mix_CloseAudio();
    limiter_.reset();
}

SdlMixerAudio::~SdlMixerAudio() {
    if (DeviceOpen()) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Effects outlive a resting device, so they are freed whether it is open or not; `music_` was
    // already emptied when it closed.
    for (auto& [name, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [name, music] : music_) {
        if (music) Mix_FreeMusic(music);
    }
    if (DeviceOpen()) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<double> SdlMixerAudio::RestWhenQuiet() {
    if (!gate_) return std::nullopt;
    // Music that ended by itself leaves the device quiet too.
    if (gate_->Open()) gate_->MusicPlaying(Mix_PlayingMusic() && !Mix_PausedMusic());
    return gate_->RestWhenQuiet();
}

void SdlMixerAudio::Missing(const std::string& name) {
    // insert reports whether the name is new, so each unknown name is logged once, for effects and
    // music together.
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
    // A failed load is stored as null too, so it is neither retried nor logged at every play.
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
    // Null is kept here as well, but only until the device rests: CloseDevice empties this map,
    // and the name is then tried again.
    music_[name] = music;
    return music;
}

int SdlMixerAudio::PlayEffect(const std::string& name, float volume) {
    // The device is taken before the chunk is looked up: reopening may free every cached chunk,
    // and a pointer fetched earlier would dangle. An id of 0 means nothing was started.
    if (name.empty() || !gate_->Take()) return 0;
    Mix_Chunk* chunk = Chunk(name);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    // Every channel busy: a sound in a crowd of sounds is not missed.
    if (channel < 0 || channel >= kChannels) return 0;
    Mix_Volume(channel, MixVolume(volume, engine::MixLevels::kEffects));
    const int frameBytes = channels_ * int(SDL_AUDIO_BITSIZE(format_) / 8);
    // Length in bytes over bytes per second: in float stereo at 44100 Hz a frame is 8 bytes, so
    // 705600 bytes last 2 seconds.
    if (rate_ > 0 && frameBytes > 0) gate_->EffectStarted(double(chunk->alen) / double(frameBytes * rate_));
    const int id = nextId_++;
    // Replaces the id of the effect that used this channel before, so stopping that old id cannot
    // cut off the new sound.
    channelIds_[channel] = id;
    return id;
}

void SdlMixerAudio::StopEffect(int id) {
    // Unused channels hold 0, so an id of 0 must not get as far as the comparison.
    if (id <= 0) return;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channelIds_[channel] == id) {
            if (DeviceOpen() && Mix_Playing(channel)) Mix_HaltChannel(channel);
            channelIds_[channel] = 0;
        }
    }
}

void SdlMixerAudio::PlayMusic(const std::string& name, float volume, bool loop) {
    if (DeviceOpen()) Mix_HaltMusic();
    restingMusicAt_.reset();
    gate_->MusicPlaying(false);
    // Remembered before the device is asked for, so that ResumeMusic can still start this piece if
    // it does not play now. An empty name stops the music and leaves nothing to resume.
    musicName_ = name;
    musicLoop_ = loop;
    musicVolume_ = volume;
    if (name.empty() || !gate_->Take()) return;
    if (Mix_Music* music = Music(name)) {
        Mix_VolumeMusic(MixVolume(volume, engine::MixLevels::kMusic));
        if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
            engine::Log::Warning("[Audio] cannot play '" + name + "': " + Mix_GetError());
        else
            gate_->MusicPlaying(true);
    }
}

void SdlMixerAudio::PauseMusic() {
    // The mixer counts paused music as playing, hence the separate paused check.
    if (!DeviceOpen() || !Mix_PlayingMusic() || Mix_PausedMusic()) return;
    Mix_PauseMusic();
    // To the gate paused music is silence, so the device may go to rest during a long pause.
    gate_->MusicPlaying(false);
}

// Handles three cases in order: music paused before the device rested is reloaded at its saved
// place, music paused on an open device simply continues, and otherwise the last named piece
// starts from its beginning.
void SdlMixerAudio::ResumeMusic() {
    if (!DeviceOpen() && restingMusicAt_) {
        // Paused when the device went to rest: it goes on from there (from the whole second: this
        // mixer places a WAV piece no finer).
        const double at = *restingMusicAt_;
        // The place is used up here, after being copied; if this attempt fails, the next call
        // starts the piece from its beginning.
        restingMusicAt_.reset();
        if (musicName_.empty() || !gate_->Take()) return;
        if (Mix_Music* music = Music(musicName_)) {
            Mix_VolumeMusic(MixVolume(musicVolume_, engine::MixLevels::kMusic));
            if (Mix_FadeInMusicPos(music, musicLoop_ ? -1 : 1, 0, at) != 0)
                engine::Log::Warning("[Audio] cannot play '" + musicName_ + "': " + Mix_GetError());
            else
                gate_->MusicPlaying(true);
        }
        return;
    }
    if (DeviceOpen() && Mix_PlayingMusic() && Mix_PausedMusic()) {
        Mix_ResumeMusic();
        gate_->MusicPlaying(true);
        return;
    }
    if (!IsMusicPlaying() && !musicName_.empty()) PlayMusic(musicName_, musicVolume_, musicLoop_);
}

// Keeps the name, volume and loop flag, so a later ResumeMusic plays the piece again from the
// start.
void SdlMixerAudio::StopMusic() {
    if (DeviceOpen()) Mix_HaltMusic();
    restingMusicAt_.reset();
    gate_->MusicPlaying(false);
}

void SdlMixerAudio::SetMusicVolume(float volume) {
    // Kept for the next start as well, since music reloaded after a rest takes its volume from
    // here.
    musicVolume_ = volume;
    Mix_VolumeMusic(MixVolume(volume, engine::MixLevels::kMusic));
}

bool SdlMixerAudio::IsMusicPlaying() const {
    return !musicName_.empty() && DeviceOpen() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SdlMixerAudio::IsMusicPaused() const {
    if (musicName_.empty()) return false;
    // With the mixer closed, the saved place is the only sign that music is paused rather than
    // stopped.
    if (!DeviceOpen()) return restingMusicAt_.has_value();
    return Mix_PlayingMusic() && Mix_PausedMusic();
}

void SdlMixerAudio::StopAll() {
    if (DeviceOpen()) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    restingMusicAt_.reset();
    gate_->MusicPlaying(false);
    // Forgets every running effect, but `nextId_` keeps counting, so an old id cannot match a
    // later sound.
    std::fill(std::begin(channelIds_), std::end(channelIds_), 0);
}

}  // namespace sdl
