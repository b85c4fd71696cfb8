/*
 * Checks the sound and music managers against a recording audio output. A test first arranges the
 * store, then calls Start(), since the managers take their switches from stored values as they
 * start. Two clocks are in play: Go() moves frame time, which drives the delayed music start,
 * while the manual wall clock decides whether clear sounds belong to one combo. Results are read
 * from the recorded output, the store and the two status event lists.
 */
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/audio/AudioPlayer.h"
#include "orvane/audio/AudiosConfig.h"
#include "orvane/audio/BGMManager.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/TestWorld.h"

namespace audio_test {
namespace {

using Tavrin::AudioManager;
using Tavrin::BGMManager;

/// A recording audio output, a manual wall clock, a catalogue with three clear sounds, and the audio
/// managers made as the app makes them (after the test has arranged the store).
class AudioTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        audio = &headless::HeadlessAudio::Install();
        clock = std::make_shared<engine::ManualClock>(engine::DateTime::FromParts(2024, 4, 10, 10, 0, 0));
        engine::WallClock::Install(clock);
        auto config = std::make_unique<Tavrin::AudiosConfig>();
        config->BGM = "bgm";
        config->btnClick = "btnClick";
        config->clears = {"clear1", "clear2", "clear3"};
        config->good = "good";
        Tavrin::AudiosConfig::Override(std::move(config));
        // Connected before Start(), because a switch stored as off is announced while the manager
        // starts and would otherwise be missed.
        soundListener =
            AudioManager::OnSoundStatusChangedEvent.Connect([this](bool on) { soundEvents.push_back(on); });
        musicListener =
            AudioManager::OnMusicStatusChangedEvent.Connect([this](bool on) { musicEvents.push_back(on); });
    }
    void TearDown() override {
        // Both callbacks capture this fixture, so they are cut off before anything else is taken
        // down.
        soundListener.Disconnect();
        musicListener.Disconnect();
        // The world goes first, while the catalogue, the audio output and the clock its components
        // use are still installed.
        world.reset();
        Tavrin::AudiosConfig::Unload();
        engine::Audio::Install(nullptr);
        engine::WallClock::Install(nullptr);
        WorldTest::TearDown();
    }

    /// Frames of 1/8 s, which the frame clock adds up exactly.
    static constexpr double kFrame = 0.125;
    void Go(double seconds) { Advance(seconds, kFrame); }

    // Runs one frame after creating the manager, so its start-up is over when the test goes on.
    // Stored values have to be set before this call.
    AudioManager& Start() {
        manager = AudioManager::CreatePersistent(*world);
        Frames(1, kFrame);
        return *manager;
    }

    // Counts the records of one kind since the last Clear() of the output, or since set-up if
    // there was none.
    size_t MusicCalls(headless::AudioRecordKind kind) const {
        size_t n = 0;
        for (const auto& r : audio->Records()) n += r.kind == kind ? 1 : 0;
        return n;
    }

    headless::HeadlessAudio* audio = nullptr;
    std::shared_ptr<engine::ManualClock> clock;
    // Belongs to the world and must not be used once the world is reset.
    AudioManager* manager = nullptr;
    std::vector<bool> soundEvents, musicEvents;
    engine::Connection soundListener, musicListener;
};

TEST_F(AudioTest, ClearSoundsRiseWithinACombo) {
    AudioManager& m = Start();
    struct Step {
        double gap;
        const char* sound;
    };
    // Exactly 5 s is still the same combo; more than 5 s starts again.
    const Step steps[] = {{0, "clear1"}, {2, "clear2"}, {2, "clear3"},  {2, "clear1"},
                          {6, "clear1"}, {5, "clear2"}, {5.5, "clear1"}};
    std::vector<std::string> expected;
    for (const Step& s : steps) {
        // Only the wall clock moves here; no frame runs between the sounds. With three clips, the
        // fourth call comes back to clear1. Later a gap of 6 s gives clear1, exactly 5 s goes on
        // to clear2, and 5.5 s gives clear1 again.
        clock->Advance(s.gap);
        m.PlayClearSound();
        expected.push_back(s.sound);
    }
    EXPECT_EQ(audio->Effects(), expected);
}

TEST_F(AudioTest, SoundOffPlaysNothingAndLeavesTheMusic) {
    AudioManager& m = Start();
    Go(1.0);
    ASSERT_TRUE(audio->IsMusicPlaying());
    // Forgets the start of the music, so the checks below see only what the sound switch causes.
    audio->Clear();

    m.ToggleSoundStatus();
    EXPECT_FALSE(m.isSoundEnabled);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->GetInt("isSoundEnabled", -1), 0);
    EXPECT_EQ(soundEvents, std::vector<bool>{false});
    m.PlaySound("good");
    m.PlayClearSound();
    m.PlayButtonClickSound();
    EXPECT_TRUE(audio->Effects().empty());
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(MusicCalls(headless::AudioRecordKind::PauseMusic), 0u);

    m.ToggleSoundStatus();
    m.PlayButtonClickSound();
    m.PlaySound("");  // a missing clip
    EXPECT_EQ(audio->Effects(), std::vector<std::string>{"btnClick"});
}

TEST_F(AudioTest, MusicStartsOneSecondAfterTheManager) {
    Start();
    // Start() has already run one frame of 0.125 s, so 1.0 s have passed since creation after this
    // step and the music is still silent. The delay counts from the end of that first frame.
    Go(1.0 - kFrame);
    EXPECT_EQ(MusicCalls(headless::AudioRecordKind::Music), 0u);
    Go(kFrame);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicName(), "bgm");
    EXPECT_TRUE(audio->MusicLoops());
    // Music that is on from the start is not announced; only a stored off or a later toggle raises
    // the event.
    EXPECT_TRUE(musicEvents.empty());
}

TEST_F(AudioTest, StoredMusicOffKeepsTheMusicSilentWhenItsDelayFires) {
    store->SetInt("isMusicEnabled", 0);
    AudioManager& m = Start();
    EXPECT_FALSE(m.isMusicEnabled);
    // The stored off is announced during start-up. The sound switch has no stored value, stays on
    // and raises nothing.
    EXPECT_EQ(musicEvents, std::vector<bool>{false});
    EXPECT_TRUE(soundEvents.empty());
    // Goes well past the 1 s delay, so the silence comes from the switch and not from a timer
    // still running.
    Go(2.0);
    EXPECT_EQ(MusicCalls(headless::AudioRecordKind::Music), 0u);
    EXPECT_FALSE(audio->IsMusicPlaying());

    // Switching it on starts the music that never started.
    m.ToggleMusicStatus();
    EXPECT_EQ(store->GetInt("isMusicEnabled", -1), 1);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicName(), "bgm");
}

TEST_F(AudioTest, MusicSwitchPausesAndResumesWhereItWas) {
    AudioManager& m = Start();
    Go(1.0);
    m.ToggleMusicStatus();
    EXPECT_TRUE(audio->IsMusicPaused());
    m.ToggleMusicStatus();
    EXPECT_TRUE(audio->IsMusicPlaying());
    // One start and one resume show that switching back on continues the paused track and does not
    // begin it again.
    EXPECT_EQ(MusicCalls(headless::AudioRecordKind::Music), 1u);
    EXPECT_EQ(MusicCalls(headless::AudioRecordKind::ResumeMusic), 1u);
    EXPECT_EQ(musicEvents, (std::vector<bool>{false, true}));
}

TEST_F(AudioTest, StoredValueOtherThanOneIsOff) {
    // Only 1 is read as on. A missing key also counts as on, as the music switch shows below.
    store->SetInt("isSoundEnabled", 2);
    AudioManager& m = Start();
    EXPECT_FALSE(m.isSoundEnabled);
    EXPECT_TRUE(m.isMusicEnabled);
    EXPECT_EQ(soundEvents, std::vector<bool>{false});
}

TEST_F(AudioTest, MusicManagerStopsListeningWhenDeactivated) {
    Start();
    Go(1.0);
    BGMManager* bgm = BGMManager::Instance();
    ASSERT_NE(bgm, nullptr);
    // With its node inactive the music manager no longer hears the status event, so the toggle
    // below changes the switch but does not pause the track.
    bgm->GetNode()->SetActive(false);
    manager->ToggleMusicStatus();
    EXPECT_TRUE(audio->IsMusicPlaying());
}

TEST_F(AudioTest, AudioPlayerPlaysEachTimeItsObjectBecomesActive) {
    Start();
    Tavrin::RegisterAudioComponents();
    EXPECT_TRUE(engine::ComponentRegistry::Has("AudioPlayer"));
    engine::Node* node = world->SceneRoot().CreateChild("Dialog");
    // Deactivated before the component is added, so that the clip name is set by the time the
    // object first becomes active.
    node->SetActive(false);
    node->AddComponent<Tavrin::AudioPlayer>()->audioClip = "yeah";
    EXPECT_TRUE(audio->Effects().empty());
    node->SetActive(true);
    node->SetActive(false);
    node->SetActive(true);
    // Two activations make two plays; adding the component to an inactive object and deactivating
    // it play nothing.
    EXPECT_EQ(audio->EffectCount("yeah"), 2u);
}

TEST(AudiosConfigTest, ShippedCatalogueAssignsEveryClip) {
    engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
    // Drops a catalogue loaded or overridden earlier, so Instance() has to read the shipped one.
    Tavrin::AudiosConfig::Unload();
    const Tavrin::AudiosConfig& config = Tavrin::AudiosConfig::Instance();
    EXPECT_EQ(config.clears.size(), 3u);
    const auto json = Orvane::Toolkits::ToJson(config);
    // Going through the JSON form covers a newly added clip field without a change here. Values
    // that are not text, such as the clears array, are skipped; for that one only the size is
    // checked above.
    for (const auto& [name, value] : json.items()) {
        if (!value.is_string()) continue;
        EXPECT_FALSE(value.get<std::string>().empty()) << name;
    }
    // Leaves neither the shipped catalogue nor the changed resource root behind for later tests.
    Tavrin::AudiosConfig::Unload();
    engine::Resources::Reset();
}

}  // namespace
}  // namespace audio_test
