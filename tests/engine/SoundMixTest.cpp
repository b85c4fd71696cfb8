// The loudest moment of play, mixed offline from the shipped sounds as the mixer mixes them: the music
// at its loudest, the drop, the clear and the "excellent" of a four-line clear, all at once, at the
// game's mix levels, then through the limiter. Nothing may reach full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/SoundLimiter.h"

namespace {

using engine::MixLevels;
using engine::SoundLimiter;

constexpr int kRate = 22050;

/// A 16-bit PCM mono WAV file as samples of -1 … 1; empty when it is not one.
std::vector<float> ReadWav(const std::string& name) {
    std::ifstream in(std::string(TAVRIN_SOURCE_ASSETS) + "/audio/" + name + ".wav", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v = 0;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return {};
    bool pcm16mono = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = u32(at + 4);
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0)
            pcm16mono = u16(at + 8) == 1 && u16(at + 10) == 1 && u32(at + 12) == kRate && u16(at + 22) == 16;
        if (std::memcmp(bytes.data() + at, "data", 4) == 0 && pcm16mono) {
            std::vector<float> samples(size / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = float(int16_t(u16(at + 8 + 2 * i))) / 32768.0f;
            return samples;
        }
        at += 8 + size + (size & 1);
    }
    return {};
}

size_t LoudestAt(const std::vector<float>& s) {
    size_t at = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > std::fabs(s[at])) at = i;
    return at;
}

float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(SoundMix, TheLoudestCombinationStaysBelowFullScale) {
    const std::vector<float> music = ReadWav("bgm");
    ASSERT_GT(music.size(), size_t(kRate)) << "assets/audio/bgm.wav";
    std::vector<std::vector<float>> effects;
    for (const char* name : {"shapeDrop", "clear1", "clear2", "clear3", "excellent"}) {
        effects.push_back(ReadWav(name));
        ASSERT_FALSE(effects.back().empty()) << name;
    }
    // The clear sounds take turns; the loudest of them plays.
    std::vector<float> clear = effects[1];
    for (size_t i = 2; i <= 3; ++i)
        if (Peak(effects[i]) > Peak(clear)) clear = effects[i];
    const std::vector<std::vector<float>> together = {effects[0], clear, effects[4]};

    // Every effect starts at once (the worst case); the music is lined up so that its loudest sample
    // falls on each effect's loudest one in turn.
    size_t length = 0;
    for (const auto& e : together) length = std::max(length, e.size());
    const size_t musicPeak = LoudestAt(music);
    float rawPeak = 0.0f, limitedPeak = 0.0f;
    for (const auto& lineUp : together) {
        const size_t offset = (musicPeak + music.size() - LoudestAt(lineUp)) % music.size();
        std::vector<float> mix(length);
        for (size_t i = 0; i < length; ++i) {
            float v = music[(offset + i) % music.size()] * MixLevels::kMusic;
            for (const auto& e : together)
                if (i < e.size()) v += e[i] * MixLevels::kEffects;
            mix[i] = v;
        }
        rawPeak = std::max(rawPeak, Peak(mix));
        SoundLimiter limiter(kRate);
        limiter.Process(mix.data(), mix.size(), 1);
        limitedPeak = std::max(limitedPeak, Peak(mix));
    }
    EXPECT_GT(rawPeak, 1.0f) << "this combination is loud enough to clip without the limiter";
    EXPECT_LT(limitedPeak, 1.0f);
    EXPECT_LE(limitedPeak, SoundLimiter::kCeiling + 1e-6f);
}

TEST(SoundMix, TheLimiterLeavesQuietSoundAloneAndRecoversAfterALoudOne) {
    SoundLimiter limiter(kRate, 0.25f);
    std::vector<float> stereo;
    auto tone = [&](float amplitude, double seconds) {
        const size_t from = stereo.size() / 2, frames = size_t(seconds * kRate);
        for (size_t f = from; f < from + frames; ++f) {
            const float v = amplitude * float(std::sin(2.0 * 3.14159265358979 * 440.0 * double(f) / kRate));
            stereo.push_back(v);
            stereo.push_back(-v);
        }
    };
    tone(0.5f, 0.1);
    const std::vector<float> quiet = stereo;
    limiter.Process(stereo.data(), stereo.size() / 2, 2);
    EXPECT_EQ(stereo, quiet) << "below the ceiling nothing changes";

    stereo.clear();
    tone(2.0f, 0.1);
    limiter.Process(stereo.data(), stereo.size() / 2, 2);
    EXPECT_LE(Peak(stereo), SoundLimiter::kCeiling + 1e-6f);
    EXPECT_LT(limiter.Gain(), 0.5f);

    stereo.clear();
    tone(0.5f, 0.3);
    limiter.Process(stereo.data(), stereo.size() / 2, 2);
    EXPECT_GT(limiter.Gain(), 0.99f) << "back to full gain over the release time";

    std::vector<float> broken = {NAN, 0.3f, 0.2f, 0.1f};
    limiter.Process(broken.data(), 2, 2);
    EXPECT_EQ(broken[0], 0.0f) << "a frame that is not a number is silenced";
    EXPECT_EQ(broken[1], 0.0f);
    EXPECT_TRUE(std::isfinite(limiter.Gain()));
    EXPECT_NEAR(broken[2], 0.2f, 0.002f);
}

}  // namespace
