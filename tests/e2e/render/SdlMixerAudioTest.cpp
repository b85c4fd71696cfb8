#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/AudioDeviceGate.h"
#include "engine/Resources.h"
#include "platform/sdl/SdlMixerAudio.h"

namespace {

constexpr double kQuiet = engine::AudioDeviceGate::kQuietBeforeRest;

bool MixerOpen() {
    int rate = 0;
    return Mix_QuerySpec(&rate, nullptr, nullptr) != 0;
}

// The real mixer on SDL's dummy device (its mixing thread runs as a sound card's would); the gate's
// clock is the test's.
class SdlMixerAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Resources::SetRoot(TAVRIN_SOURCE_ASSETS);
        std::string error;
        audio = sdl::SdlMixerAudio::Open(error, [this] { return now; });
        if (!audio) GTEST_SKIP() << "no sound device: " << error;
    }
    void Rest() {
        now += kQuiet;
        audio->RestWhenQuiet();
    }
    double now = 10.0;
    std::unique_ptr<sdl::SdlMixerAudio> audio;
};

TEST_F(SdlMixerAudioTest, TheMixerClosesWhenQuietAndTheNextEffectOpensItAndPlays) {
    EXPECT_TRUE(audio->DeviceOpen());
    EXPECT_EQ(audio->RestWhenQuiet(), std::optional<double>(kQuiet));
    Rest();
    EXPECT_FALSE(audio->DeviceOpen());
    EXPECT_FALSE(MixerOpen()) << "the mixer, and with it SDL's mixing thread, is closed";

    EXPECT_GT(audio->PlayEffect("shapeDrop"), 0);
    EXPECT_TRUE(MixerOpen());
    EXPECT_GT(Mix_Playing(-1), 0) << "the effect that woke the device is not lost";
    // The device stays while the effect sounds and for the quiet time after it.
    const std::optional<double> due = audio->RestWhenQuiet();
    ASSERT_TRUE(due);
    EXPECT_GT(*due, kQuiet);
    now += *due;
    EXPECT_EQ(audio->RestWhenQuiet(), std::nullopt);
    EXPECT_FALSE(MixerOpen());
}

TEST_F(SdlMixerAudioTest, PlayingMusicHoldsTheDeviceAndPausedMusicGoesOnFromItsPlaceAfterARest) {
    audio->PlayMusic("bgm");
    now += 600.0;
    EXPECT_EQ(audio->RestWhenQuiet(), std::nullopt);
    EXPECT_TRUE(audio->DeviceOpen());
    SDL_Delay(1200);
    audio->PauseMusic();
    const double at = Mix_GetMusicPosition(nullptr);
    ASSERT_GT(at, 1.0);
    Rest();
    EXPECT_FALSE(MixerOpen());
    EXPECT_TRUE(audio->IsMusicPaused());
    EXPECT_FALSE(audio->IsMusicPlaying());

    audio->ResumeMusic();
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_TRUE(audio->DeviceOpen());
    // This mixer places a WAV piece at whole seconds: it goes on from the second it was paused in.
    EXPECT_LE(Mix_GetMusicPosition(nullptr), at + 0.05);
    EXPECT_GT(Mix_GetMusicPosition(nullptr), at - 1.0);
}

}  // namespace
