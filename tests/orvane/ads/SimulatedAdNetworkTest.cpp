/*
 * Checks the simulated ad network from three sides: the full-screen panel the player sees, the
 * loads behind it and the settings that tune it. Panel and load tests call StartAds(), ask for an
 * ad through AdManager or Channel(), move time on with Go() and read the outcome from sim, results
 * or log. Configuration overrides and a zero fill rate are put in place before StartAds(). The
 * settings tests leave StartAds() out and point the resource root at a folder instead, then call
 * SimulatedAdNetworkSettings::Load().
 */
#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "orvane/ads/AdTest.h"

namespace ads_test {
namespace {

std::string TextOf(engine::Node* panel, const char* child) {
    engine::Node* node = panel ? panel->FindChild(child) : nullptr;
    auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : std::string("<none>");
}

class AdPanelTest : public AdTest {
  protected:
    // Filled by the reward callback, one entry per answer. Comparing the whole vector therefore
    // also catches a second, unwanted answer.
    std::vector<RewardedResult> results;
};

TEST_F(AdPanelTest, RewardedVideoIsAFullScreenPanelWithCountdownAndClose) {
    StartAds();
    ASSERT_TRUE(AdManager::ShowRewardedVideo("revive", [this](RewardedResult r) { results.push_back(r); }));
    engine::Node* panel = sim->PanelNode();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Parent(), &world->PersistentRoot());
    EXPECT_FLOAT_EQ(panel->Size().x, 1080.0f);
    EXPECT_FLOAT_EQ(panel->Size().y, 1920.0f);
    EXPECT_EQ(TextOf(panel, "Countdown"), "Reward in 15 s");
    // 15 s minus 5 s leaves 10 s; the text on the panel and CountdownLeft() must agree on it.
    Go(5.0);
    EXPECT_EQ(TextOf(panel, "Countdown"), "Reward in 10 s");
    EXPECT_DOUBLE_EQ(sim->CountdownLeft(), 10.0);

    // The player gives up: the close button ends the video without reward.
    engine::Node* close = panel->FindChild("BtnClose");
    ASSERT_NE(close, nullptr);
    auto* button = close->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->onClick.Raise();
    // The answer and the removal of the panel are read one frame after the click, not inside it.
    Go(kFrame);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Closed});
    EXPECT_EQ(sim->PanelNode(), nullptr);
    EXPECT_FALSE(sim->IsShowing());
}

TEST_F(AdPanelTest, CountdownEndGrantsTheRewardBeforeTheClose) {
    StartAds();
    ASSERT_TRUE(AdManager::ShowRewardedVideo("revive", [this](RewardedResult r) { results.push_back(r); }));
    Go(kFrame);
    EXPECT_TRUE(sim->PanelNode()->FindChild("Reward")->ActiveSelf()) << "asks to watch to the end";
    // Together with the frame above, this takes the elapsed time just past the 15 s countdown, so
    // the grant does not hang on the last frame landing exactly on zero.
    Go(15.0);
    EXPECT_EQ(TextOf(sim->PanelNode(), "Countdown"), "Reward granted");
    EXPECT_FALSE(sim->PanelNode()->FindChild("Reward")->ActiveSelf()) << "one state at a time";
    // The reward is answered while the panel is still up; it does not wait for the player to press
    // close.
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Rewarded});
    EXPECT_TRUE(sim->IsShowing());
}

TEST_F(AdPanelTest, PanelStaysAboveEverythingAddedLater) {
    StartAds();
    ASSERT_TRUE(ShowStart());
    engine::Node* panel = sim->PanelNode();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel, "Countdown"), "Ad ends in 5 s");
    world->PersistentRoot().CreateChild("LatePopup");
    Go(kFrame);
    // The popup joined the same parent after the panel. One frame later the panel must hold the
    // last index, ChildCount() - 1, or the popup would be drawn over the ad.
    EXPECT_EQ(panel->SiblingIndex(), static_cast<int>(world->PersistentRoot().ChildCount()) - 1);
    Go(5.0);
    EXPECT_EQ(TextOf(panel, "Countdown"), "You can close the ad");
}

TEST_F(AdPanelTest, SecondShowWhileOneIsOnScreenFailsToDisplay) {
    // Working on a copy of the current configuration changes enabledDebug alone and keeps the ad
    // unit ids that the log check below looks for.
    auto config = std::make_unique<AdConfig_Max>(AdConfig_Max::Instance());
    config->enabledDebug = true;
    AdConfig_Max::Override(std::move(config));
    StartAds();
    ASSERT_TRUE(ShowStart());
    // The second request goes straight to the channel, so the outcome does not depend on what
    // AdManager does with a request while an ad is up.
    Channel().ShowRewardVideo("revive");
    Go(kFrame);
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::Interstitial);
    EXPECT_TRUE(
        log->HasPart("RewardedVideoOnAdDisplayedFailed. adUnitId:reward-unit Error:[ErrorInfo code: "
                     "FullscreenAdAlreadyShowing"));
}

// --- loads ---

TEST_F(AdTest, LoadAnswersAfterTheLatency) {
    // Starting with a single frame and then stepping until the channel is initialized lets the
    // load below be requested at a known moment, from which its latency is measured.
    StartAds(kFrame);
    while (!Channel().initialized) Go(kFrame);
    Channel().LoadInterstitial();
    // The latency is 1 s: one frame short of it the ad is not ready, and the next frame makes it
    // ready.
    Go(1.0 - kFrame);
    EXPECT_FALSE(sim->IsReady(AdFormat::Interstitial));
    Go(kFrame);
    EXPECT_TRUE(sim->IsReady(AdFormat::Interstitial));
}

TEST_F(AdTest, OfflineLoadsFailWithNoNetwork) {
    auto config = std::make_unique<AdConfig_Max>(AdConfig_Max::Instance());
    config->enabledDebug = true;
    AdConfig_Max::Override(std::move(config));
    StartAds(1.0);
    // The network goes away only after the first second of start-up; the following 6 s give the
    // loads time to answer with the error.
    network->reachable = false;
    Go(6.0);
    EXPECT_FALSE(sim->IsReady(AdFormat::Interstitial));
    EXPECT_TRUE(
        log->HasPart("InterstitialAdLoadFailed. adUnitId:inter-unit Error:[ErrorInfo code: NoNetwork"));
}

TEST_F(AdTest, ZeroFillMeansNoAd) {
    // With a fill rate of 0 no load brings an ad: the rewarded video is not ready, the
    // interstitial request shows nothing, and a reload is announced after 2 s.
    sim->SetFillRate(0.0);
    StartAds();
    EXPECT_FALSE(AdManager::IsRewardedVideoReady(true));
    AdManager::ShowInterstitial("game_start", -1, false);
    EXPECT_FALSE(sim->IsShowing());
    EXPECT_TRUE(log->Has("[ApplovinMax] ReLoad InterstitialAd After 2s ..."));
}

// --- settings ---

class SimulatedSettingsTest : public AdTest {
  protected:
    void TearDown() override {
        // The tests here move the resource root, which would otherwise stay in place for whatever
        // test runs next.
        engine::Resources::Reset();
        AdTest::TearDown();
    }
};

TEST_F(SimulatedSettingsTest, ShippedAssetsAreRead) {
    engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
    const SimulatedAdNetworkSettings settings = SimulatedAdNetworkSettings::Load();
    EXPECT_EQ(settings.networkName, "Simulated");
    EXPECT_DOUBLE_EQ(settings.fillRate, 1.0);
    EXPECT_FLOAT_EQ(settings.bannerHeight, 168.0f);
    // Drops the configuration held so far, so that the next Instance() reads the shipped asset
    // under the root set above.
    AdConfig_Max::Unload();
    EXPECT_EQ(AdConfig_Max::Instance().Id_Reward(), "sim-reward-android");
    EXPECT_FALSE(AdConfig_Max::Instance().Id_AppOpen().empty());
    EXPECT_FALSE(log->HasPart("using default values"));
}

TEST_F(SimulatedSettingsTest, MissingAssetGivesTheDefaultsWithAWarning) {
    engine::Resources::SetRoot(TempDir());
    const SimulatedAdNetworkSettings settings = SimulatedAdNetworkSettings::Load();
    // Compared with a default-constructed object, so the test holds no second copy of the default
    // value.
    EXPECT_EQ(settings.latency, SimulatedAdNetworkSettings{}.latency);
    EXPECT_TRUE(log->Has("No instance of SimulatedAdNetwork found, using default values"));
}

TEST_F(SimulatedSettingsTest, CommandLineWinsOverTheAssetAndIsClamped) {
    engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
    struct Case {
        std::optional<double> fill, latency;
        double expectFill, expectLatency;
    };
    // Row one passes through as given. Row two is clamped: a fill of 7.0 becomes 1.0 and a latency
    // of -3.0 becomes 0.0. Row three gives no fill, so the asset's 1.0 stays while the latency is
    // still replaced.
    const Case cases[] = {{0.0, 2.5, 0.0, 2.5}, {7.0, -3.0, 1.0, 0.0}, {std::nullopt, 0.25, 1.0, 0.25}};
    for (const Case& c : cases) {
        SimulatedAdNetworkSettings::SetCommandLineOverrides(c.fill, c.latency);
        const SimulatedAdNetworkSettings settings = SimulatedAdNetworkSettings::Load();
        EXPECT_DOUBLE_EQ(settings.fillRate, c.expectFill);
        EXPECT_DOUBLE_EQ(settings.latency, c.expectLatency);
        // The network in use follows at once.
        EXPECT_DOUBLE_EQ(sim->Settings().fillRate, c.expectFill);
        EXPECT_DOUBLE_EQ(sim->Settings().latency, c.expectLatency);
    }
}

}  // namespace
}  // namespace ads_test
