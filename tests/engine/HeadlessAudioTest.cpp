/*
 * Checks the audio output that records its calls, together with the process-wide slot it is
 * installed in. The fixture installs it for each test and removes it afterwards; the tests play
 * through engine::Audio::Output and read the effects, states and records back from the installed
 * object.
 */
#include "platform/headless/HeadlessAudio.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using headless::AudioRecordKind;
using headless::HeadlessAudio;

class HeadlessAudioTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        audio = &HeadlessAudio::Install();
    }
    void TearDown() override {
        // Clears the process-wide output, so that no later test records into this one.
        engine::Audio::Install(nullptr);
        WorldTest::TearDown();
    }
    HeadlessAudio* audio = nullptr;
};

TEST_F(HeadlessAudioTest, InstalledOutputRecordsOverlappingEffectsWithTheirMoment) {
    ASSERT_EQ(&engine::Audio::Output(), audio);
    Advance(0.5);
    const int a = engine::Audio::Output().PlayEffect("clear1", 1.0f);
    const int b = engine::Audio::Output().PlayEffect("good", 0.5f);
    // One frame parts c from a and b, which is what the frame numbers below rely on.
    Frames(1);
    const int c = engine::Audio::Output().PlayEffect("clear1");
    EXPECT_EQ((std::set<int>{a, b, c}).size(), 3u) << "each one-shot has its own id";
    EXPECT_EQ(audio->Effects(), (std::vector<std::string>{"clear1", "good", "clear1"}));
    EXPECT_EQ(audio->EffectCount("clear1"), 2u);
    const auto& r = audio->Records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_FLOAT_EQ(r[1].volume, 0.5f);
    EXPECT_EQ(r[0].frame, r[1].frame);
    EXPECT_EQ(r[2].frame, r[0].frame + 1);
    EXPECT_NEAR(r[0].time, 0.5, 1e-9);
}

TEST_F(HeadlessAudioTest, MusicChannelPausesWhereItIsAndResumes) {
    auto& out = engine::Audio::Output();
    EXPECT_FALSE(out.IsMusicPlaying());
    out.PlayMusic("BGM", 0.8f, true);
    EXPECT_TRUE(out.IsMusicPlaying());
    EXPECT_EQ(out.MusicName(), "BGM");
    out.PauseMusic();
    EXPECT_FALSE(out.IsMusicPlaying());
    EXPECT_TRUE(out.IsMusicPaused());
    out.ResumeMusic();
    EXPECT_TRUE(out.IsMusicPlaying());
    out.SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.25f);
    // Stopping clears the paused state as well but keeps the piece, so the resume below can start
    // it again.
    out.StopAll();
    EXPECT_FALSE(out.IsMusicPlaying());
    EXPECT_FALSE(out.IsMusicPaused());
    out.ResumeMusic();
    EXPECT_TRUE(out.IsMusicPlaying()) << "a stopped piece starts again";

    std::vector<AudioRecordKind> kinds;
    // The queries in between leave no records; just the six calls that change the music do.
    for (const auto& rec : audio->Records()) kinds.push_back(rec.kind);
    EXPECT_EQ(kinds, (std::vector<AudioRecordKind>{AudioRecordKind::Music, AudioRecordKind::PauseMusic,
                                                   AudioRecordKind::ResumeMusic, AudioRecordKind::MusicVolume,
                                                   AudioRecordKind::StopAll, AudioRecordKind::ResumeMusic}));
    EXPECT_TRUE(audio->Records()[0].loop);
}

TEST_F(HeadlessAudioTest, UninstallingFallsBackToSilence) {
    engine::Audio::Install(nullptr);
    auto& out = engine::Audio::Output();
    EXPECT_EQ(dynamic_cast<HeadlessAudio*>(&out), nullptr);
    // The fallback still hands out positive ids and tracks the paused state, so callers need no
    // check for a missing output.
    EXPECT_GT(out.PlayEffect("btnClick"), 0);
    out.PlayMusic("BGM");
    out.PauseMusic();
    EXPECT_TRUE(out.IsMusicPaused());
}
