/*
 * Drives the mediation channel against the simulated network and checks when it asks for loads,
 * what it reports and what it logs. Most tests script load results or hold them back first, then
 * call StartAds and move time on with Go. The load request counter and the log lines then show
 * what the channel did. The back-off tests run once per ad format, because the formats retry under
 * different log names but share one delay rule.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "orvane/ads/AdTest.h"

namespace ads_test {
namespace {

// Collects the retry delays in the order they were logged, for one ad kind. A line counts only if
// it begins with the head, and std::stoi stops at the first non-digit, so "[ApplovinMax] ReLoad
// InterstitialAd After 2s ..." yields 2.
std::vector<int> ReloadDelaysLogged(const engine::CaptureLogSink& log, const std::string& what) {
    std::vector<int> delays;
    const std::string head = "[ApplovinMax] ReLoad " + what + " After ";
    for (const auto& line : log.Lines()) {
        if (line.text.rfind(head, 0) != 0) continue;
        delays.push_back(std::stoi(line.text.substr(head.size())));
    }
    return delays;
}

// The delay is 2 to the power of the failure count, capped at 64 s: 3 failures give 8, 6 give 64,
// and 7 or 20 stay there. These literal values anchor the back-off tests below, which take their
// expectations from ReloadDelay itself.
TEST(AdChannelMaxDelay, DoublesUpToSixtyFourSeconds) {
    const std::vector<std::pair<int, double>> cases = {{1, 2},  {2, 4},  {3, 8},  {4, 16},
                                                       {5, 32}, {6, 64}, {7, 64}, {20, 64}};
    for (const auto& [failures, seconds] : cases)
        EXPECT_EQ(AdChannel_Max::ReloadDelay(failures), seconds) << failures;
}

// --- back-off ---

struct BackOffCase {
    // Suffix of the generated test name, so it may hold only characters that are valid in an
    // identifier.
    const char* name;
    AdFormat format;
    // The ad kind as the retry line spells it, which differs from the test name: InterstitialAd,
    // RewardedVideo, AppOpenAd.
    const char* logName;
    int failures;
};

class BackOffTest : public AdTest, public ::testing::WithParamInterface<BackOffCase> {
  protected:
    /// Loads of the case's format fail `n` times in a row, then fill.
    void FailLoads(int n) {
        // Results are used up in the order queued, one per load, so the closing success is reached
        // by load n + 1. Queue them before the loads they are meant for are requested.
        for (int i = 0; i < n; ++i) sim->QueueLoadResults(GetParam().format, {false});
        sim->QueueLoadResults(GetParam().format, {true});
    }
};

// Seven failures wait 2+4+8+16+32+64+64 = 190 s and ten wait 382 s. With 1 s for each load and the
// start-up time, both chains end well inside the 500 s run.
TEST_P(BackOffTest, RetriesWaitTwoFourEightUpToSixtyFour) {
    const BackOffCase& c = GetParam();
    FailLoads(c.failures);
    StartAds(1.0);  // initialized; the first loads are on their way
    Go(500.0);

    std::vector<int> expected;
    for (int n = 1; n <= c.failures; ++n) expected.push_back(static_cast<int>(AdChannel_Max::ReloadDelay(n)));
    EXPECT_EQ(ReloadDelaysLogged(*log, c.logName), expected);
    EXPECT_TRUE(sim->IsReady(c.format));
    // One request for each failure and one for the load that fills; a higher count would mean that
    // loads overlap or go on after success.
    EXPECT_EQ(sim->LoadRequests(c.format), c.failures + 1);
}

// Three failures bring the delay to 8 s, then a load succeeds. The ad is shown and closed to force
// a reload, and that reload fails. Without a reset on success the next wait would be 16 s instead
// of 2 s.
TEST_P(BackOffTest, SuccessResetsTheDelay) {
    const BackOffCase& c = GetParam();
    FailLoads(3);
    StartAds(1.0);
    Go(60.0);
    ASSERT_TRUE(sim->IsReady(c.format));

    // The next failure waits 2 s again: the retry's request comes exactly then.
    sim->QueueLoadResults(c.format, {false, true});
    if (c.format == AdFormat::Interstitial) {
        ASSERT_TRUE(ShowStart());
    } else if (c.format == AdFormat::Rewarded) {
        ASSERT_TRUE(AdManager::ShowRewardedVideo("revive", [](RewardedResult) {}));
    } else {
        // The result of this call is not checked; if nothing came on screen, CloseShownAd below
        // fails the test.
        Channel().ShowAppOpenAd();
    }
    ASSERT_TRUE(sim->CloseShownAd());
    Go(kFrame);  // hidden: the reload is asked for
    // Taken after the reload has been requested, so the count already includes the load that is
    // about to fail.
    const int requests = sim->LoadRequests(c.format);
    Go(1.0);  // the reload fails
    Go(2.0 - kFrame);
    EXPECT_EQ(sim->LoadRequests(c.format), requests);
    Go(kFrame);
    EXPECT_EQ(sim->LoadRequests(c.format), requests + 1);
    EXPECT_EQ(ReloadDelaysLogged(*log, c.logName), (std::vector<int>{2, 4, 8, 2}));
}

INSTANTIATE_TEST_SUITE_P(Formats, BackOffTest,
                         ::testing::Values(BackOffCase{"Interstitial", AdFormat::Interstitial,
                                                       "InterstitialAd", 7},
                                           BackOffCase{"Rewarded", AdFormat::Rewarded, "RewardedVideo", 10},
                                           BackOffCase{"AppOpen", AdFormat::AppOpen, "AppOpenAd", 7}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- one load at a time ---

TEST_F(AdTest, NoSecondLoadWhileOneIsPending) {
    // A held load stays unanswered until AnswerHeldLoad, which keeps the request pending for as
    // long as the test needs.
    sim->HoldLoads(AdFormat::Rewarded, true);
    StartAds();
    ASSERT_TRUE(sim->HasHeldLoad(AdFormat::Rewarded));
    ASSERT_EQ(sim->LoadRequests(AdFormat::Rewarded), 1);

    // Asking for readiness can itself start a load, as the next test shows, so both queries and
    // the explicit LoadRewardVideo must leave the count at 1 here.
    EXPECT_FALSE(Channel().IsRewardVideoReady());
    EXPECT_FALSE(AdManager::IsRewardedVideoReady(false));
    Channel().LoadRewardVideo();
    EXPECT_EQ(sim->LoadRequests(AdFormat::Rewarded), 1);

    sim->AnswerHeldLoad(AdFormat::Rewarded, true);
    Go(kFrame);
    EXPECT_TRUE(Channel().IsRewardVideoReady());
    EXPECT_DOUBLE_EQ(Channel().rewardAdRevenue, sim->Settings().rewardedRevenue);
}

// The video is requested about 6.5 s in and fails 1 s later, so the 8 s of StartAds end inside the
// 2 s back-off. The query does not wait for the retry but requests a load at once.
TEST_F(AdTest, AskingForANotReadyVideoStartsALoad) {
    sim->QueueLoadResults(AdFormat::Rewarded, {false});
    StartAds();
    ASSERT_FALSE(sim->IsReady(AdFormat::Rewarded));  // failed, retry in 2 s
    const int requests = sim->LoadRequests(AdFormat::Rewarded);
    EXPECT_FALSE(Channel().IsRewardVideoReady());
    EXPECT_EQ(sim->LoadRequests(AdFormat::Rewarded), requests + 1);
}

TEST_F(AdTest, AvailabilityFollowsTheVideoLoads) {
    std::vector<bool> seen;
    auto connection =
        AdManager::onRewardedVideoAvailabilityChanged.Connect([&](bool ready) { seen.push_back(ready); });
    // The first load fails at about 7.5 s and the retry fills about 3 s later, so 12 s cover both
    // changes.
    sim->QueueLoadResults(AdFormat::Rewarded, {false, true});
    StartAds(12.0);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(AdTest, EmptyAppOpenUnitSwitchesAppOpenAdsOff) {
    // Copies the active configuration and clears one id, so the other formats keep their units.
    // The override comes before StartAds because the channel loads during it.
    auto config = std::make_unique<AdConfig_Max>(AdConfig_Max::Instance());
    config->Id_AppOpen_Android.clear();
    AdConfig_Max::Override(std::move(config));
    StartAds();
    EXPECT_EQ(sim->LoadRequests(AdFormat::AppOpen), 0);
    EXPECT_FALSE(Channel().IsAppOpenAdReady());
    Channel().ShowAppOpenAd();
    EXPECT_FALSE(sim->IsShowing());
}

TEST_F(AdTest, AppOpenAdNotReadyLoadsInsteadOfShowing) {
    sim->HoldLoads(AdFormat::AppOpen, true);
    StartAds();
    ASSERT_EQ(sim->LoadRequests(AdFormat::AppOpen), 1);
    // The failure starts a 2 s back-off and only one frame passes, so the second request must come
    // from ShowAppOpenAd and not from the retry.
    sim->AnswerHeldLoad(AdFormat::AppOpen, false);
    Go(kFrame);
    Channel().ShowAppOpenAd();
    EXPECT_FALSE(sim->IsShowing());
    EXPECT_EQ(sim->LoadRequests(AdFormat::AppOpen), 2);
}

// --- impressions ---

TEST_F(AdTest, ImpressionsAreReportedWithTheChannelAsPlatform) {
    StartAds();
    ASSERT_TRUE(ShowStart());
    Go(kFrame);
    ASSERT_EQ(EventCount("ad_impression"), 1u);
    // Relies on ad_impression being the last event of the frame, after InterstitialAdShowed;
    // another event recorded behind it would be inspected instead.
    const auto& e = analytics->events.back();
    bool platform = false;
    for (const auto& p : e.parameters)
        if (p.name == "ad_platform") platform = std::get<std::string>(p.value) == "ApplovinMax";
    EXPECT_TRUE(platform);
    EXPECT_EQ(EventCount("InterstitialAdShowed"), 1u);
}

TEST_F(AdTest, ImplausibleRevenueGoesToTheCrashLogOnly) {
    StartAds();
    // Passes the impression straight to the channel, since the simulated ads pay far less than
    // 12.5 USD. The event must be dropped entirely, not sent with a corrected amount.
    Channel().ImpressionSuccess("Simulated", "sim_inter", "Interstitial", 12.5, "USD", std::nullopt);
    EXPECT_EQ(EventCount("ad_impression"), 0u);
    ASSERT_EQ(analytics->crashLines.size(), 1u);
    EXPECT_EQ(analytics->crashLines[0],
              "ErrorRevenue. USD=12.5 Network:Simulated Unit:sim_inter Type:Interstitial");
}

TEST_F(AdTest, DebugChannelLogsItsCallbacks) {
    auto config = std::make_unique<AdConfig_Max>(AdConfig_Max::Instance());
    config->enabledDebug = true;
    AdConfig_Max::Override(std::move(config));
    StartAds();
    EXPECT_TRUE(sim->CreativeDebuggerEnabled());
    EXPECT_TRUE(sim->VerboseLogging());
    EXPECT_TRUE(log->Has("[ApplovinMax] LoadInterstitial... 0"));
    // Matched in part only, because the ad info that follows the opening bracket is not pinned
    // here.
    EXPECT_TRUE(log->HasPart("[ApplovinMax] InterstitialAdLoad. adUnitId:inter-unit Info:[AdInfo"));
    ASSERT_TRUE(ShowStart());
    Go(kFrame);
    EXPECT_TRUE(log->Has("[ApplovinMax] ShowInterstitial..."));
    EXPECT_TRUE(log->Has(
        "[ApplovinMax] ImpressionSuccess (adNetwork=Simulated, adUnit=sim_inter-unit, adType=Interstitial, "
        "adRevenue=0.012)"));
    Channel().ShowDebuggerUI();
    EXPECT_TRUE(log->Has("ShowDebuggerUI..."));
}

TEST_F(AdTest, QuietChannelLogsOnlyItsStartAndRetries) {
    // One failed load gives the channel both a failure and a retry to log. With debugging off the
    // failure line stays out, while the retry line is written all the same.
    sim->QueueLoadResults(AdFormat::Interstitial, {false});
    StartAds();
    EXPECT_FALSE(log->HasPart("LoadInterstitial..."));
    EXPECT_FALSE(log->HasPart("InterstitialAdLoadFailed"));
    EXPECT_TRUE(log->Has("[ApplovinMax] ReLoad InterstitialAd After 2s ..."));
}

TEST_F(AdTest, FailedInitializationLeavesTheChannelInert) {
    SimulatedAdNetworkSettings settings = sim->Settings();
    settings.initSucceeds = false;
    sim->SetSettings(settings);
    StartAds();
    // The facade counts as started although its channel is not, so code that needs the network
    // must look at the channel's own flag. Later calls such as DisplayBanner then have no effect
    // on the network.
    EXPECT_TRUE(AdManager::initialized);
    EXPECT_FALSE(Channel().initialized);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Interstitial), 0);
    AdManager::DisplayBanner();
    EXPECT_FALSE(sim->BannerCreated());
    EXPECT_EQ(EventCount("adsdk_init_completed"), 0u);
}

}  // namespace
}  // namespace ads_test
