/*
 * Exercises the ad facade from start-up to the return from the background: which requests it lets
 * through, which ad it picks, and what the caller's callback receives. Tests publish remote values
 * or change settings first, start the facade with StartAds, and then ask for ads while Go moves
 * the time. The simulated network tells what is on screen. The facade's public state, such as
 * inAdViewScene, rewardCallBack and interstitialChance, shows whether each request was closed off
 * properly.
 */
#include <gtest/gtest.h>

#include "orvane/ads/AdTest.h"

namespace ads_test {
namespace {

// --- start-up ---

TEST_F(AdTest, StartsThroughTheDispatcherAndLoadsEveryFormat) {
    StartAds();

    EXPECT_TRUE(AdManager::initialized);
    EXPECT_TRUE(Channel().initialized);
    // One channel object serves both banners and full-screen ads in this setup.
    EXPECT_EQ(AdManager::bannerChannel.ThisRun(), AdManager::adChannel.ThisRun());
    EXPECT_TRUE(log->Has("[AdManager] Initialize..."));
    EXPECT_TRUE(log->Has("[ApplovinMax] Initialize..."));
    EXPECT_TRUE(log->Has("[ApplovinMax] InitializationCompleted."));
    EXPECT_EQ(EventCount("adsdk_init_completed"), 1u);
    // The formats are ready because StartAds runs 8 s: the last load, the video's, is requested
    // about 6.5 s in and takes 1 s.
    EXPECT_TRUE(sim->IsReady(AdFormat::Interstitial));
    EXPECT_TRUE(sim->IsReady(AdFormat::Rewarded));
    EXPECT_TRUE(sim->IsReady(AdFormat::AppOpen));
    // The privacy rule is not accepted: no consent flags are sent.
    EXPECT_FALSE(sim->HasUserConsent());
    // Only the length of the user id is pinned, not its value.
    EXPECT_EQ(sim->UserId().size(), 32u);
}

TEST_F(AdTest, InterstitialAndVideoLoadFourAndSixSecondsAfterInitialization) {
    StartAds(kFrame);  // the dispatcher starts the facade in its first frame
    ASSERT_TRUE(AdManager::initialized);
    while (!Channel().initialized) Go(kFrame);
    // The loop above stops in the very frame that initialized the channel, so the delays are
    // counted from there: nothing after 3.875 s, the interstitial at 4 s and the video at 6 s.
    Go(4.0 - kFrame);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Interstitial), 0);
    Go(kFrame);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Interstitial), 1);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Rewarded), 0);
    Go(2.0);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Rewarded), 1);
}

// StartAds is deliberately not called. Requests that arrive this early must be refused quietly,
// with false where there is a result to return.
TEST_F(AdTest, NothingIsShownBeforeTheFacadeStarts) {
    AdManager::ShowInterstitial("game_start", -1, false);
    EXPECT_FALSE(AdManager::ShowRewardedVideo("revive", [](RewardedResult) {}));
    EXPECT_FALSE(AdManager::IsRewardedVideoReady(true));
    EXPECT_FALSE(sim->IsShowing());
}

TEST_F(AdTest, ConsentIsSentWhenThePrivacyRuleIsAccepted) {
    // Accepted before the start, since the consent flag goes to the network while the facade
    // initializes.
    Dispatcher::SetAcceptGdprRule(true);
    StartAds();
    EXPECT_TRUE(sim->HasUserConsent());
    EXPECT_FALSE(sim->DoNotSell());
}

// --- interstitial pacing ---

struct ProtectionCase {
    // Compared with the remote is_safe_level, 3 in this test: 2 is withheld and 3 is already
    // enough. The value -1 skips the comparison, which is how ShowStart gets past it.
    int protectionValue;
    bool shown;
};

class ProtectionTest : public AdTest, public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(ProtectionTest, NewPlayersAreProtected) {
    remote->published["is_safe_level"] = "3";
    StartAds();
    AdManager::ShowInterstitial("game_over", GetParam().protectionValue, true);
    EXPECT_EQ(sim->IsShowing(), GetParam().shown);
    // The log line must appear exactly when the ad is withheld, so a refusal for some other reason
    // would fail here.
    EXPECT_EQ(log->Has("[AdManager] Interstitial In Protection."), !GetParam().shown);
    // Every occasion past the first gate is counted, protected or not.
    EXPECT_EQ(EventCount("interstitial_chance"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pacing, ProtectionTest,
                         ::testing::Values(ProtectionCase{2, false}, ProtectionCase{3, true},
                                           ProtectionCase{-1, true}));

// The limit is inclusive: with is_time at 30 a start is refused 10 s after the last ad and allowed
// at exactly 30 s. GoUntilSinceLastAd allows for the 1.5 s that CloseAd has already used.
TEST_F(AdTest, CoolDownWithholdsStartsButNotAtItsEnd) {
    remote->published["is_time"] = "30";
    StartAds();
    ASSERT_TRUE(ShowStart());
    EXPECT_EQ(sim->ShowingPlacement(), "game_start");
    EXPECT_TRUE(AdManager::inAdViewScene);
    CloseAd();
    EXPECT_FALSE(AdManager::inAdViewScene);

    GoUntilSinceLastAd(10.0);
    EXPECT_FALSE(ShowStart());
    GoUntilSinceLastAd(30.0);
    EXPECT_TRUE(ShowStart("game_restart"));
    // Only shown interstitials count towards the day's number, so the refused start leaves it at 2
    // after three requests. The number is also written to the store.
    EXPECT_EQ(AdManager::interstitialTodayNum().value(), 2);
    EXPECT_EQ(store->GetInt("interstitialTodayNum", 0), 2);
}

// With is_level at 3 the first two level ends are withheld and raise the counter to 1 and 2; the
// third shows an ad and sets it back to 0. No frame runs between the calls, so it is the count and
// not the elapsed time that lets the third one through.
TEST_F(AdTest, PassLevelChancesBreakTheCoolDown) {
    remote->published["is_level"] = "3";
    StartAds();
    ASSERT_TRUE(ShowStart());
    CloseAd();

    AdManager::ShowInterstitial("game_over", -1, true);
    AdManager::ShowInterstitial("game_over", -1, true);
    EXPECT_FALSE(sim->IsShowing());
    EXPECT_EQ(AdManager::interstitialChance, 2);
    AdManager::ShowInterstitial("game_over", -1, true);
    EXPECT_TRUE(sim->IsShowing());
    EXPECT_EQ(AdManager::interstitialChance, 0);
}

TEST_F(AdTest, ChanceCounterKeepsItsValueWhenNoInterstitialIsReady) {
    remote->published["is_level"] = "2";
    StartAds();
    ASSERT_TRUE(ShowStart());
    // Set before the close, because closing the ad is what triggers the reload that has to stay
    // unanswered.
    sim->HoldLoads(AdFormat::Interstitial, true);  // the reload after the close never arrives
    CloseAd();

    AdManager::ShowInterstitial("game_over", -1, true);
    AdManager::ShowInterstitial("game_over", -1, true);
    EXPECT_FALSE(sim->IsShowing());
    // The second chance reaches the limit of 2 but finds no ad. The counter is not reset, so the
    // next request after the load arrives shows one without collecting chances again.
    EXPECT_EQ(AdManager::interstitialChance, 2);
    sim->AnswerHeldLoad(AdFormat::Interstitial, true);
    Go(kFrame);
    AdManager::ShowInterstitial("game_over", -1, true);
    EXPECT_TRUE(sim->IsShowing());
}

// A request made over a visible ad is dropped before the first gate: it sends no
// interstitial_chance event, adds nothing to the chance counter and leaves the running ad in
// place.
TEST_F(AdTest, RequestWhileAnAdIsOnScreenIsNotEvenCounted) {
    StartAds();
    ASSERT_TRUE(ShowStart());
    Go(kFrame);
    const size_t chances = EventCount("interstitial_chance");

    AdManager::ShowInterstitial("game_over", -1, true);
    Go(kFrame);
    EXPECT_EQ(EventCount("interstitial_chance"), chances);
    EXPECT_EQ(AdManager::interstitialChance, 0);
    EXPECT_EQ(sim->ShowingPlacement(), "game_start");
}

TEST_F(AdTest, SwitchedOffFormatsAreRefusedWithTheirLines) {
    // Switched off before StartAds, so that the settings also govern the initial loads.
    Settings().adSettingInfo.enableInterstitial = false;
    Settings().adSettingInfo.enableRewardVideo = false;
    StartAds();
    AdManager::ShowInterstitial("game_start", -1, false);
    EXPECT_TRUE(log->Has("[AdManager] Interstitial Not Enable."));
    EXPECT_FALSE(AdManager::ShowRewardedVideo("revive", [](RewardedResult) {}));
    EXPECT_TRUE(log->Has("[AdManager] RewardVideo Not Enable."));
    // Neither was even loaded.
    EXPECT_EQ(sim->LoadRequests(AdFormat::Interstitial), 0);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Rewarded), 0);
    EXPECT_FALSE(sim->IsShowing());
}

// --- rewarded videos ---

class RewardTest : public AdTest {
  protected:
    // The callback appends to the fixture's results, so a test sees the number and order of
    // deliveries and not just the last one.
    std::function<void(RewardedResult)> Recorder() {
        return [this](RewardedResult r) { results.push_back(r); };
    }
    std::vector<RewardedResult> results;
};

TEST_F(RewardTest, WatchedToTheEndEarnsTheReward) {
    StartAds();
    ASSERT_TRUE(AdManager::ShowRewardedVideo("revive", Recorder()));
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::Rewarded);
    EXPECT_EQ(sim->ShowingPlacement(), "revive");
    // The simulated video lasts 15 s. Nothing may be delivered one frame before its end, and two
    // frames later the reward must have arrived, while the ad is still open.
    Go(15.0 - kFrame);
    EXPECT_TRUE(results.empty());
    Go(2 * kFrame);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Rewarded});
    // The callback is released on the reward, which is why the close that follows cannot deliver a
    // second result.
    EXPECT_FALSE(AdManager::rewardCallBack);
    CloseAd();
    // The close after the reward has nobody left to tell.
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Rewarded});
    EXPECT_EQ(EventCount("RewardedVideoShowed"), 1u);
    EXPECT_EQ(EventCount("RewardedVideoRewardedEvent"), 1u);
}

// Closing after 5 of 15 s delivers Closed but, unlike a reward or a failure, does not release the
// callback. A caller must therefore be ready to receive Rewarded after Closed for the same
// request.
TEST_F(RewardTest, ClosedEarlyDeliversClosedAndKeepsTheCallback) {
    StartAds();
    ASSERT_TRUE(AdManager::ShowRewardedVideo("rotate", Recorder()));
    Go(5.0);
    CloseAd();
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Closed});
    EXPECT_FALSE(AdManager::inAdViewScene);
    ASSERT_TRUE(AdManager::rewardCallBack);
    // A reward the network reports after the close still reaches the same caller.
    Channel().RewardedVideoRewardedEvent();
    EXPECT_EQ(results, (std::vector<RewardedResult>{RewardedResult::Closed, RewardedResult::Rewarded}));
}

TEST_F(RewardTest, InterstitialStandsInForAMissingVideoAndEarnsTheReward) {
    sim->HoldLoads(AdFormat::Rewarded, true);
    StartAds();
    ASSERT_FALSE(sim->IsReady(AdFormat::Rewarded));
    // The argument says whether an interstitial may count as a substitute: with true the loaded
    // interstitial is enough, with false only a real video is.
    ASSERT_TRUE(AdManager::IsRewardedVideoReady(true));
    EXPECT_FALSE(AdManager::IsRewardedVideoReady(false));

    ASSERT_TRUE(AdManager::ShowRewardedVideo("individual", Recorder()));
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::Interstitial);
    EXPECT_EQ(sim->ShowingPlacement(), "individual");
    CloseAd();
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Rewarded});
    EXPECT_FALSE(AdManager::rewardCallBack);
    EXPECT_FALSE(AdManager::inAdViewScene);
}

// The interstitial is loaded here as in the previous test; only is_replace_reward keeps it from
// being offered or shown.
TEST_F(RewardTest, WithoutTheReplaceRuleAMissingVideoIsNotOffered) {
    remote->published["is_replace_reward"] = "false";
    sim->HoldLoads(AdFormat::Rewarded, true);
    StartAds();
    EXPECT_FALSE(AdManager::IsRewardedVideoReady(true));
    EXPECT_FALSE(AdManager::ShowRewardedVideo("revive", Recorder()));
    EXPECT_FALSE(sim->IsShowing());
}

TEST_F(RewardTest, RevenueFirstShowsTheBetterPayingInterstitial) {
    remote->published["is_revenue_first"] = "true";
    SimulatedAdNetworkSettings settings = sim->Settings();
    settings.interstitialRevenue = 0.05;
    settings.rewardedRevenue = 0.01;
    // The revenues have to be in place before StartAds, because the ads loaded there carry them.
    // Both ads are ready, so the choice rests on 0.05 against 0.01 alone.
    sim->SetSettings(settings);
    StartAds();
    ASSERT_TRUE(AdManager::ShowRewardedVideo("revive", Recorder()));
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::Interstitial);
}

struct ShowFailureCase {
    const char* name;
    bool holdRewarded;  // the interstitial stands in
    // The format whose show fails, which must be the one that holdRewarded leads to: the video
    // when it is loaded, otherwise the interstitial.
    AdFormat failing;
};

class ShowFailureTest : public RewardTest, public ::testing::WithParamInterface<ShowFailureCase> {};

TEST_P(ShowFailureTest, AFailedShowDeliversFailedAndFreesTheScreen) {
    if (GetParam().holdRewarded) sim->HoldLoads(AdFormat::Rewarded, true);
    StartAds();
    sim->FailNextShow(GetParam().failing);
    // Returns true even though the show will fail: the failure arrives with the next frame and
    // reaches the caller only through the callback.
    ASSERT_TRUE(AdManager::ShowRewardedVideo("revive", Recorder()));
    Go(kFrame);
    EXPECT_EQ(results, std::vector<RewardedResult>{RewardedResult::Failed});
    EXPECT_FALSE(AdManager::rewardCallBack);
    EXPECT_FALSE(AdManager::inAdViewScene);
    // The channel reloads after a failed display.
    Go(1.0);
    EXPECT_TRUE(sim->IsReady(GetParam().failing));
}

INSTANTIATE_TEST_SUITE_P(Rewarded, ShowFailureTest,
                         ::testing::Values(ShowFailureCase{"Video", false, AdFormat::Rewarded},
                                           ShowFailureCase{"StandIn", true, AdFormat::Interstitial}),
                         [](const auto& p) { return std::string(p.param.name); });

// The nested request runs while the first result is still being delivered. It must find the screen
// free, and the callback and full-screen state it sets must not be wiped when the outer callback
// returns.
TEST_F(RewardTest, CallerMayAskForTheNextVideoFromItsCallback) {
    StartAds();
    std::vector<RewardedResult> second;
    bool asked = false;
    sim->FailNextShow(AdFormat::Rewarded);
    ASSERT_TRUE(AdManager::ShowRewardedVideo("revive", [&](RewardedResult r) {
        results.push_back(r);
        asked = AdManager::ShowRewardedVideo("revive", [&](RewardedResult r2) { second.push_back(r2); });
    }));
    Go(kFrame);
    ASSERT_EQ(results, std::vector<RewardedResult>{RewardedResult::Failed});
    // The failed video is gone; the interstitial stands in for the second request.
    ASSERT_TRUE(asked);
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::Interstitial);
    EXPECT_TRUE(AdManager::inAdViewScene);
    CloseAd();
    EXPECT_EQ(second, std::vector<RewardedResult>{RewardedResult::Rewarded});
    // The second request reports to its own callback only; the first caller hears nothing more
    // after Failed.
    EXPECT_EQ(results.size(), 1u);
}

// --- the foreground ad ---

class FocusTest : public AdTest {
  protected:
    void SetUp() override {
        AdTest::SetUp();
        // The app-open ad pays more than the interstitial, so it is the one the rule picks.
        SimulatedAdNetworkSettings settings = sim->Settings();
        settings.appOpenRevenue = 0.02;
        settings.interstitialRevenue = 0.01;
        // Applied before a test calls StartAds, so the loaded ads already have these revenues.
        sim->SetSettings(settings);
    }

    /// The app goes to the background for `seconds` (no frames run meanwhile) and comes back.
    void Background(double seconds) {
        world->NotifyApplicationPause(true);
        // Only the wall clock advances, so the length of the absence has to be measured with it; a
        // timer fed by frames would see no time pass.
        clock->Advance(seconds);
        world->NotifyApplicationPause(false);
        Go(kFrame);
    }
};

// An absence of 0.5 s is too short and 2 s is long enough, so the other tests here use 2 s
// whenever a return should qualify.
TEST_F(FocusTest, ShortAbsenceShowsNothingALongerOneTheAppOpenAd) {
    StartAds();
    Background(0.5);
    EXPECT_FALSE(sim->IsShowing());
    Background(2.0);
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::AppOpen);
    // App-open ads leave the facade's full-screen state alone.
    EXPECT_FALSE(AdManager::inAdViewScene);
}

TEST_F(FocusTest, WithoutAnAppOpenAdThePacedInterstitialStandsIn) {
    sim->HoldLoads(AdFormat::AppOpen, true);
    AdManager::SetTotalFinishedGamesSource([] { return 5; });
    StartAds();
    Background(2.0);
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::Interstitial);
    EXPECT_EQ(sim->ShowingPlacement(), "AppOpenAd");
    EXPECT_TRUE(AdManager::inAdViewScene);
}

TEST_F(FocusTest, FallbackInterstitialKeepsItsPacing) {
    sim->HoldLoads(AdFormat::AppOpen, true);
    // No total of finished games known yet: the new-player protection holds.
    StartAds();
    Background(2.0);
    EXPECT_FALSE(sim->IsShowing());
    EXPECT_TRUE(log->Has("[AdManager] Interstitial In Protection."));
}

TEST_F(FocusTest, BetterPayingInterstitialBeatsTheAppOpenAd) {
    AdManager::SetTotalFinishedGamesSource([] { return 10; });
    StartAds();
    // Written after StartAds, over the revenues from the loaded ads. The interstitial now leads
    // with 0.02 against 0.001, and the ten finished games take it past the protection.
    Channel().appOpenAdRevenue = 0.001;
    Channel().interstitialAdRevenue = 0.02;
    Background(2.0);
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::Interstitial);
}

// Each qualifying return uses up one of the nine ignored ones, so the counter reaches 0 on the
// ninth and the tenth shows the app-open ad.
TEST_F(FocusTest, NineReturnsAreIgnoredWhileTheRatingDialogIsOpen) {
    StartAds();
    AdManager::focusAdIgoneNum = 9;
    for (int i = 0; i < 9; ++i) {
        Background(2.0);
        ASSERT_FALSE(sim->IsShowing()) << "return " << i + 1;
    }
    EXPECT_EQ(AdManager::focusAdIgoneNum, 0);
    Background(2.0);
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::AppOpen);
}

TEST_F(FocusTest, ClosingTheDialogLetsTheNextReturnShowAnAd) {
    StartAds();
    AdManager::focusAdIgoneNum = 9;
    Background(2.0);
    // One return has been used, so eight would still be ignored; setting the counter to 0 cancels
    // them at once.
    AdManager::focusAdIgoneNum = 0;  // the dialog closed
    Background(2.0);
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::AppOpen);
}

TEST_F(FocusTest, NoForegroundAdOverAnAdOnScreenOrWhenSwitchedOff) {
    StartAds();
    ASSERT_TRUE(ShowStart());
    Background(2.0);
    EXPECT_EQ(sim->ShowingFormat(), AdFormat::Interstitial);
    CloseAd();

    // Changed while the facade is running, so the switch has to be read at each return and not
    // just at start-up.
    Settings().adSettingInfo.enableFocusInterstitial = false;
    Background(2.0);
    EXPECT_FALSE(sim->IsShowing());
}

}  // namespace
}  // namespace ads_test
