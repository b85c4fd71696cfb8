/*
 * Follows the banner from the screen's request through load, display, hiding and retry.
 * DisplayBanner and HideBanner record whether the screen wants a banner, and load answers arrive
 * later and are judged against that wish. The fixture counts the facade's display, hide and show
 * signals, while the simulated network shows what is really on screen. Several tests step to one
 * frame before a deadline and then one frame further, to pin the moment itself.
 */
#include <gtest/gtest.h>

#include "orvane/ads/AdTest.h"

namespace ads_test {
namespace {

class BannerTest : public AdTest {
  protected:
    void SetUp() override {
        AdTest::SetUp();
        // Connected before any test starts the facade, so the counts include the very first
        // signals.
        displays = AdManager::onBannerDisplay.Connect([this](int height) { heights.push_back(height); });
        hides = AdManager::onBannerHide.Connect([this] { ++hideCount; });
        shows = AdManager::onBannerShow.Connect([this] { ++showCount; });
    }

    /// The home screen asks for the banner and the first load answers.
    void ShowBanner() {
        AdManager::DisplayBanner();
        // The load takes 1 s; the two extra frames let its answer and the impression that follows
        // reach the facade.
        Go(1.0 + 2 * kFrame);
    }

    std::vector<int> heights;
    int hideCount = 0;
    int showCount = 0;
    engine::Connection displays, hides, shows;
};

TEST_F(BannerTest, HomeScreenGetsAStripWithTheBannerHeight) {
    StartAds();
    ShowBanner();

    EXPECT_TRUE(AdManager::bannerLoaded);
    EXPECT_TRUE(AdManager::isBannerShowing);
    EXPECT_EQ(heights, std::vector<int>{168});
    ASSERT_TRUE(sim->BannerVisible());
    EXPECT_EQ(sim->BannerExtraParameter("adaptive_banner"), "false");
    // An alpha of 0 keeps the area behind the banner transparent.
    EXPECT_EQ(sim->BannerBackground().a, 0.0f);
    EXPECT_TRUE(sim->BannerAutoRefresh());

    engine::Node* strip = sim->BannerNode();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Parent(), &world->PersistentRoot());
    EXPECT_FLOAT_EQ(strip->Size().y, 168.0f);
    EXPECT_FLOAT_EQ(strip->WorldRect().min.y, -960.0f);

    // Its impression counts while the banner is wanted.
    EXPECT_EQ(showCount, 1);
    EXPECT_EQ(EventCount("banner_show"), 1u);
    EXPECT_EQ(EventCount("ad_impression"), 1u);
}

TEST_F(BannerTest, HeightIsAnnouncedOnlyOnce) {
    StartAds();
    ShowBanner();
    // Loads again while the banner is already up. The second success must not announce the height
    // again, or listeners would lay out their screen twice.
    AdManager::LoadBanner(false);
    Go(1.0 + kFrame);
    EXPECT_TRUE(AdManager::bannerLoaded);
    EXPECT_EQ(heights.size(), 1u);
}

TEST_F(BannerTest, AutoRefreshOffWhenTheSettingsSaySo) {
    Settings().adSettingInfo.bannerAutoRefresh = false;
    StartAds();
    // Checked without asking for a banner, so the setting must be applied during start-up.
    EXPECT_FALSE(sim->BannerAutoRefresh());
}

TEST_F(BannerTest, HidingRemovesTheStripAndTellsTheScreen) {
    StartAds();
    ShowBanner();
    AdManager::HideBanner();
    EXPECT_FALSE(AdManager::inBannerScene);
    EXPECT_FALSE(AdManager::isBannerShowing);
    EXPECT_EQ(hideCount, 1);
    EXPECT_FALSE(sim->BannerVisible());
    // The facade's flags and the network's visibility change at once, but the strip's node is gone
    // only after the next frame.
    Go(kFrame);
    EXPECT_EQ(sim->BannerNode(), nullptr);
}

TEST_F(BannerTest, ImpressionWhileTheBannerIsNotWantedIsNotReported) {
    StartAds();
    ShowBanner();
    AdManager::HideBanner();
    const size_t impressions = EventCount("ad_impression");

    // The network may still pay for a banner that has been hidden; such an impression must raise
    // neither the events nor onBannerShow.
    sim->PayImpression(AdFormat::Banner);
    Go(kFrame);
    EXPECT_EQ(EventCount("ad_impression"), impressions);
    EXPECT_EQ(EventCount("banner_show"), 1u);
    EXPECT_EQ(showCount, 1);
}

TEST_F(BannerTest, ImpressionWhileTheBannerIsSwitchedOffRemotelyIsNotReported) {
    StartAds();
    ShowBanner();
    const size_t impressions = EventCount("ad_impression");
    // HideBanner is not called, so the screen still wants the banner and the remote switch alone
    // must stop the report. It has to be read when the impression arrives.
    SetCloud("bannerEnabled", false);
    sim->PayImpression(AdFormat::Banner);
    Go(kFrame);
    EXPECT_EQ(EventCount("ad_impression"), impressions);
}

TEST_F(BannerTest, SwitchedOffBannerIsNeverLoaded) {
    SetCloud("bannerEnabled", false);
    StartAds();
    AdManager::DisplayBanner();
    Go(2.0);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Banner), 0);
    // The screen's wish is recorded even though no load is requested.
    EXPECT_TRUE(AdManager::inBannerScene);
}

TEST_F(BannerTest, LoadThatNeverAnswersTimesOutAfterThirtyConnectedSeconds) {
    sim->HoldLoads(AdFormat::Banner, true);
    StartAds();
    AdManager::DisplayBanner();
    ASSERT_EQ(sim->LoadRequests(AdFormat::Banner), 1);
    ASSERT_TRUE(AdManager::waitingBannerLoad);

    // Offline frames do not count.
    network->reachable = false;
    Go(10.0);
    network->reachable = true;
    // The 10 s offline leave the countdown untouched, so the timeout still needs 30 connected
    // seconds: 29.875 s are not enough, and the next frame sends the second request.
    Go(30.0 - kFrame);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Banner), 1);
    Go(kFrame);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Banner), 2);
    EXPECT_TRUE(AdManager::waitingBannerLoad);
    // The new request starts with a full 30 s again.
    EXPECT_FLOAT_EQ(AdManager::waitingBannerTime, 30.0f);

    // The new load answers and the banner shows.
    sim->AnswerHeldLoad(AdFormat::Banner, true);
    Go(2 * kFrame);
    EXPECT_TRUE(sim->BannerVisible());
    EXPECT_EQ(heights, std::vector<int>{168});
}

// With banner_reload_time at 20 the load fails after 1 s, the banner is destroyed and the hide
// signal is raised. The second request comes 20 s after the failure, not one frame earlier.
TEST_F(BannerTest, FailedLoadIsRetriedAfterTheReloadTime) {
    remote->published["banner_reload_time"] = "20";
    sim->QueueLoadResults(AdFormat::Banner, {false, true});
    StartAds();
    AdManager::DisplayBanner();
    Go(1.0);
    ASSERT_FALSE(AdManager::waitingBannerLoad);
    ASSERT_FALSE(AdManager::bannerLoaded);
    EXPECT_FALSE(sim->BannerCreated());  // destroyed for the reload
    EXPECT_EQ(hideCount, 1);
    Go(20.0 - kFrame);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Banner), 1);
    Go(kFrame);
    EXPECT_EQ(sim->LoadRequests(AdFormat::Banner), 2);
    Go(1.0 + kFrame);
    EXPECT_TRUE(sim->BannerVisible());
}

// Hiding does not cancel a pending load. Its success is still recorded in bannerLoaded, but the
// banner stays invisible and no height is announced to a screen that has gone.
TEST_F(BannerTest, BannerLoadedAfterTheScreenLeftIsHidden) {
    StartAds();
    AdManager::DisplayBanner();
    AdManager::HideBanner();  // the screen went away before the load answered
    Go(1.0 + kFrame);
    EXPECT_TRUE(AdManager::bannerLoaded);
    EXPECT_FALSE(sim->BannerVisible());
    EXPECT_TRUE(heights.empty());
}

TEST_F(BannerTest, BannerClickRaisesTheHook) {
    int clicks = 0;
    auto c = AdManager::onBannerClick.Connect([&] { ++clicks; });
    StartAds();
    ShowBanner();
    ASSERT_TRUE(sim->ClickBanner());
    // The click reaches the hook and the analytics with the next frame, not inside ClickBanner.
    Go(kFrame);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventCount("BannerClicked"), 1u);
}

}  // namespace
}  // namespace ads_test
