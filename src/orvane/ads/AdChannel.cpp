/*
 * Supplies the behaviour ad channels share: it remembers the scene and revenue of the current ads,
 * and turns network reports into analytics events and calls or events on AdManager. A Show call
 * stores the scene first, and the later showed, clicked and rewarded handlers read it back for
 * their reports. Handlers with an empty body are hooks that a channel may override.
 */
#include "orvane/ads/AdChannel.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "orvane/ads/AdManager.h"
#include "orvane/analytics/GameAnalytics.h"

namespace Orvane::Toolkits {

// The four-iterator form of std::equal also compares lengths, so "BANNER" matches while "banners"
// does not. The character is taken as unsigned because std::tolower is undefined for negative
// values other than EOF.
bool IsBannerFormat(const std::string& format) {
    return std::equal(format.begin(), format.end(), std::string_view("banner").begin(),
                      std::string_view("banner").end(),
                      [](unsigned char a, char b) { return std::tolower(a) == b; });
}

namespace {

// A negative cache means "not read yet", which is why the members start at -1. A missing key
// yields 0, which is then cached and not looked up again.
int ReadCount(int& cached, const char* key) {
    if (cached < 0) cached = engine::Preferences::Get().GetInt(key, 0);
    return cached;
}

// Updates the cache together with the store, so a following ReadCount returns the new value
// without a lookup.
void WriteCount(int& cached, const char* key, int value) {
    cached = value;
    engine::Preferences::Get().SetInt(key, value);
}

}  // namespace

int AdChannel::NuInterstitialAdCount() {
    return ReadCount(nuInterstitialAdCount, kNuInterstitialAdCount);
}
void AdChannel::SetNuInterstitialAdCount(int count) {
    WriteCount(nuInterstitialAdCount, kNuInterstitialAdCount, count);
}
int AdChannel::NuRewardAdCount() {
    return ReadCount(nuRewardAdCount, kNuRewardAdCount);
}
void AdChannel::SetNuRewardAdCount(int count) {
    WriteCount(nuRewardAdCount, kNuRewardAdCount, count);
}

void AdChannel::OnApplicationPause(bool) {}

void AdChannel::ShowDebuggerUI() {
    engine::Log::Info("ShowDebuggerUI...");
}

int AdChannel::GetBannerHeight() {
    return kDefaultBannerHeight;
}

// The revenue is cleared at the show request, not when the ad closes. Until a channel records a
// newly loaded ad, CheckInterstitialRevenue therefore passes only for targets of 0 or less.
void AdChannel::ShowInterstitial(const std::string& scene) {
    _interstitialAdScene = scene;
    interstitialAdRevenue = 0.0;
}

bool AdChannel::CheckInterstitialRevenue(float target) {
    return interstitialAdRevenue >= target;
}

void AdChannel::ShowRewardVideo(const std::string& scene) {
    _rewardedAdScene = scene;
    rewardAdRevenue = 0.0;
}

// The comparison includes the target itself: a recorded revenue of 0.5 meets a target of 0.5.
bool AdChannel::CheckRewardRevenue(float target) {
    return rewardAdRevenue >= target;
}

void AdChannel::ShowAppOpenAd() {
    appOpenAdRevenue = 0.0;
}

void AdChannel::SdkInitSuccessEvent() {
    // The flag is set before the facade is told, so channel operations that the facade starts from
    // its handler already find the channel initialized.
    initialized = true;
    AdManager::SdkInitSuccessEvent();
}

void AdChannel::SdkInitFailedEvent(const std::string&) {}

void AdChannel::ImpressionSuccess(const std::string& network, const std::string& unit,
                                  const std::string& format, double revenue, const std::string& currency,
                                  std::optional<double>) {
    if (isDebug)
        engine::Log::Info(
            fmt::format("[{0}] ImpressionSuccess (adNetwork={1}, adUnit={2}, adType={3}, adRevenue={4})",
                        channelName, network, unit, format, revenue));
    // Exactly 10.0 still counts as plausible. Anything above is logged and the method returns, so
    // such an impression reaches neither analytics nor onBannerShow.
    if (revenue > 10.0) {
        GameAnalytics::CrashlyticsLog(fmt::format("ErrorRevenue. {0}={1} Network:{2} Unit:{3} Type:{4}",
                                                  currency, revenue, network, unit, format));
        return;
    }
    GameAnalytics::OnImpressionSuccessEvent(channelName, network, unit, format, revenue, currency);
    // The analytics impression above is sent for banners too; the scene flag decides just the
    // extra banner_show event and the facade's hook.
    if (IsBannerFormat(format) && AdManager::inBannerScene) {
        AdManager::onBannerShow.Raise();
        GameAnalytics::LogEvent_Firebase("banner_show");
    }
}

void AdChannel::RewardedVideoLoadedEvent() {}

void AdChannel::RewardedVideoLoadFailedEvent(const std::string&) {}

void AdChannel::RewardedVideoShowedEvent() {
    GameAnalytics::LogEvent_Firebase("RewardedVideoShowed", {"scene", _rewardedAdScene});
    AdManager::onRewardAdShow.Raise(_rewardedAdScene);
}

void AdChannel::RewardedVideoShowFailedEvent(const std::string&) {
    AdManager::RewardedVideoShowFailedEvent();
}

void AdChannel::RewardedVideoEndedEvent(double) {}

void AdChannel::RewardedVideoClosedEvent() {
    AdManager::RewardedVideoClosedEvent();
}

// Passes the earned reward to the facade. Closing is reported separately through
// RewardedVideoClosedEvent, which carries no information on whether a reward was earned.
void AdChannel::RewardedVideoRewardedEvent() {
    GameAnalytics::LogEvent_Firebase("RewardedVideoRewardedEvent", {"scene", _rewardedAdScene});
    AdManager::RewardedVideoRewardedEvent();
}

void AdChannel::RewardedVideoClickedEvent() {
    GameAnalytics::LogEvent_Firebase("RewardedVideoClicked", {"scene", _rewardedAdScene});
    AdManager::onRewardAdClick.Raise(_rewardedAdScene);
}

void AdChannel::InterstitialAdShowFailedEvent(const std::string&) {
    AdManager::InterstitialAdShowFailedEvent();
}

void AdChannel::InterstitialAdLoadedEvent() {
    GameAnalytics::LogEvent_Firebase("InterstitialAdLoaded");
}

void AdChannel::InterstitialAdLoadFailedEvent(const std::string&) {}

void AdChannel::InterstitialAdClickedEvent() {
    GameAnalytics::LogEvent_Firebase("InterstitialAdClicked", {"scene", _interstitialAdScene});
    AdManager::onInterstitialAdClick.Raise(_interstitialAdScene);
}

void AdChannel::InterstitialAdShowedEvent() {
    GameAnalytics::LogEvent_Firebase("InterstitialAdShowed", {"scene", _interstitialAdScene});
    AdManager::onInterstitialAdShow.Raise(_interstitialAdScene);
}

void AdChannel::InterstitialAdClosedEvent(double) {
    AdManager::InterstitialAdClosedEvent();
}

void AdChannel::BannerClickedEvent() {
    GameAnalytics::LogEvent_Firebase("BannerClicked");
    AdManager::onBannerClick.Raise();
}

// With onlyLog set, the base handler does nothing at all.
void AdChannel::BannerLoadSuccessEvent(bool onlyLog) {
    if (!onlyLog) AdManager::BannerLoadSuccessEvent(*this);
}

// The second argument, false, tells the facade that the network reported this failure and that it
// is not a time-out.
void AdChannel::BannerLoadFailedEvent(const std::string& error) {
    AdManager::BannerLoadFailedEvent(error, false);
}

void AdChannel::AppOpenAdShowedEvent() {
    AdManager::onAppOpenAdShow.Raise();
}

void AdChannel::AppOpenAdClickedEvent() {
    AdManager::onAppOpenAdClick.Raise();
}

void AdChannel::RewardedVideoAvailabilityChanged(bool ready) {
    AdManager::onRewardedVideoAvailabilityChanged.Raise(ready);
}

}  // namespace Orvane::Toolkits
