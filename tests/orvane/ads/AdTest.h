#pragma once
#include <memory>
#include <string>
#include <vector>

#include "orvane/ads/AdChannel_Max.h"
#include "orvane/ads/AdConfig.h"
#include "orvane/ads/AdManager.h"
#include "orvane/ads/MediationSdk.h"
#include "orvane/ads/SimulatedAdNetwork.h"
#include "orvane/platform/ToolkitTest.h"

namespace ads_test {

using namespace Orvane::Toolkits;

/// The ad facade started the way the app starts it: the dispatcher, a simulated network answering
/// after 1 s (initialization after 0.5 s), and the remote values the test publishes. Frames and the
/// wall clock move together (Run).
class AdTest : public toolkit_test::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        ResetAds();
        auto config = std::make_unique<AdConfig_Max>();
        config->Id_Reward_Android = "reward-unit";
        config->Id_Interstitial_Android = "inter-unit";
        config->Id_Banner_Android = "banner-unit";
        config->Id_AppOpen_Android = "appopen-unit";
        AdConfig_Max::Override(std::move(config));
        SimulatedAdNetworkSettings settings;
        settings.initLatency = 0.5;
        settings.latency = 1.0;
        settings.fillRate = 1.0;
        settings.interstitialSeconds = 5.0;
        settings.rewardedSeconds = 15.0;
        settings.appOpenSeconds = 3.0;
        settings.bannerRefreshSeconds = 0.0;
        sim = std::make_shared<SimulatedAdNetwork>(settings);
        MediationSdk::Install(sim);
        Dispatcher::SetAdFacade(AdManager::Facade());
    }

    void TearDown() override {
        ResetAds();
        ToolkitTest::TearDown();
    }

    static void ResetAds() { SimulatedAdNetworkSettings::ClearCommandLineOverrides(); }

    /// Frames of 1/8 s: a length that both the frame clock (binary fractions) and the millisecond wall
    /// clock hold exactly, so the moments the rules name are reached exactly.
    static constexpr double kFrame = 0.125;
    void Go(double seconds) { Run(seconds, kFrame); }
    /// Moves on until `seconds` have passed since the last full-screen ad ended.
    void GoUntilSinceLastAd(double seconds) {
        Go(seconds - clock->Now().SecondsSince(AdManager::lastADTime));
    }

    /// Dispatcher up, ad facade asked for, 8 s later every format has loaded once.
    void StartAds(double settle = 8.0) {
        dispatcher = Dispatcher::Initialize(*world);
        dispatcher->TryInitAdManager();
        Go(settle);
    }

    AdChannel_Max& Channel() { return static_cast<AdChannel_Max&>(*AdManager::adChannel); }

    /// Sets a property of the remote record directly (for those without a remote key).
    static void SetCloud(const std::string& name, const nlohmann::ordered_json& value) {
        for (const auto& p : CloudConfig::Properties())
            if (p.name == name) p.set(value);
    }

    size_t EventCount(const std::string& name) const {
        size_t n = 0;
        for (const auto& e : analytics->events) n += e.name == name ? 1 : 0;
        return n;
    }

    /// Shows an interstitial from a game start, outside any protection.
    bool ShowStart(const std::string& scene = "game_start") {
        const bool before = sim->IsShowing();
        AdManager::ShowInterstitial(scene, -1, false);
        return !before && sim->IsShowing();
    }

    /// Closes what is on screen and lets the callbacks and the reload arrive.
    void CloseAd() {
        ASSERT_TRUE(sim->CloseShownAd());
        Go(1.5);
    }

    std::shared_ptr<SimulatedAdNetwork> sim;
    Dispatcher* dispatcher = nullptr;
};

}  // namespace ads_test
