/*
 * Decides when an ad may be shown and passes the actual loading and showing to one channel. Game
 * calls go through gates built from local settings, cloud values and cool-down state. The
 * channel's results come back as the event methods, which update that same shared state.
 * inAdViewScene marks a full-screen ad in progress, rewardCallBack holds the caller waiting for an
 * outcome, and the banner flags form a small load, show and retry cycle driven by OnUpdate.
 * Initialize must run first, because the banner paths and OnUpdate do nothing until it has.
 */
#include "orvane/ads/AdManager.h"

#include <utility>

#include "engine/Log.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "orvane/ads/AdChannel.h"
#include "orvane/ads/AdChannel_Max.h"
#include "orvane/ads/AdConfig.h"
#include "orvane/ads/MediationSdk.h"
#include "orvane/analytics/AnalyticsHelper.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/platform/DeviceServices.h"
#include "orvane/platform/MainLoop.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Orvane::Toolkits {

namespace {

// Frame times are floats; 30 s of frames may sum to a hair over or under 30.
constexpr float kTimeoutEpsilon = 1e-4f;

// Holds no state of its own: each call forwards to AdManager's static members, so one shared
// instance is enough.
class DispatcherFacade final : public IAdFacade {
  public:
    bool IsInitialized() const override { return AdManager::initialized; }
    void Initialize() override { AdManager::Initialize(); }
    void OnUpdate(float deltaTime) override { AdManager::OnUpdate(deltaTime); }
    // Tells when OnUpdate next has work, which is only while a banner load is pending. The epsilon
    // is subtracted to match the comparison in OnUpdate, and the result is clamped at zero for an
    // overdue load.
    std::optional<double> SecondsUntilUpdateDue() const override {
        if (!AdManager::initialized || !AdManager::waitingBannerLoad) return std::nullopt;
        return std::max(0.0, double(AdManager::waitingBannerTime) - double(kTimeoutEpsilon));
    }
    void OnApplicationPause(bool pause) override { AdManager::OnApplicationPause(pause); }
};

AdChannel* Channel() {
    return AdManager::adChannel.ThisRun().get();
}

}  // namespace

engine::DateTime AdManager::MinDateTime() {
    return engine::DateTime::FromParts(1, 1, 1);
}

// With no pause recorded yet, the first read stores the current time, so a resume that arrives
// first measures an absence of about zero and shows no ad.
engine::DateTime AdManager::lastPauseTime() {
    if (!lastPauseTime_) lastPauseTime_ = engine::WallClock::Now();
    return *lastPauseTime_;
}

SettingsInt& AdManager::interstitialTodayNum() {
    if (!interstitialTodayNum_)
        interstitialTodayNum_ = std::make_unique<SettingsInt>(kInterstitialTodayNum, 0);
    return *interstitialTodayNum_;
}

// Without app settings, callers share one static fallback object, so the reference stays valid and
// a change made through it persists.
AdSettingInfo& AdManager::currentSetting() {
    if (AppSettings* settings = AppSettings::Get()) return settings->adSettingInfo;
    static AdSettingInfo defaults;
    return defaults;
}

std::shared_ptr<IAdFacade> AdManager::Facade() {
    static const std::shared_ptr<IAdFacade> facade = std::make_shared<DispatcherFacade>();
    return facade;
}

void AdManager::SetTotalFinishedGamesSource(std::function<int()> source) {
    totalFinishedGames_ = std::move(source);
}

// With no source set this is 0, which counts as protected whenever the cloud's safe level is
// positive.
int AdManager::TotalFinishedGames() {
    return totalFinishedGames_ ? totalFinishedGames_() : 0;
}

// Runs the action later, through the dispatcher node's world timers when that node is in a world,
// otherwise through the main loop. The weak run mark makes an action left over from an ended run
// do nothing.
engine::TimerHandle AdManager::Delay(double seconds, std::function<void()> action) {
    std::weak_ptr<const bool> run = runMark_.ThisRun();
    auto guarded = [run, action = std::move(action)] {
        if (!run.expired()) action();
    };
    if (Dispatcher* dispatcher = Dispatcher::Instance()) {
        engine::Node* node = dispatcher->GetNode();
        if (node && node->GetWorld())
            return node->GetWorld()->Timers().After(*node, seconds, std::move(guarded));
    }
    return MainLoop::Post(std::move(guarded), seconds);
}

// --- start-up ---

void AdManager::Initialize() {
    if (initialized) return;
    engine::Log::Info("[AdManager] Initialize...");
    currentSetting();
    if (AnalyticsHelper::isTodayFirstLogin()) interstitialTodayNum().SetValue(0);
    const AdConfig_Max& config = AdConfig_Max::Instance();
    adChannel = std::make_shared<AdChannel_Max>(config, MediationSdk::Get());
    adChannel->Initialize();
    initialized = true;
    bannerChannel = adChannel.ThisRun();
}

void AdManager::SdkInitSuccessEvent() {
    GameAnalytics::LogEvent_Firebase("adsdk_init_completed");
    // Takes effect only if DisplayBanner was called earlier and left inBannerScene set.
    LoadBanner(false);
    if (AdChannel* channel = Channel()) channel->LoadAppOpenAd();
    const AdSettingInfo& setting = currentSetting();
    if (setting.enableInterstitial)
        Delay(kInterstitialLoadDelay, [] {
            // The channel is looked up again when the timer fires, not captured, so a channel that
            // has gone by then is skipped.
            if (AdChannel* channel = Channel()) channel->LoadInterstitial();
        });
    if (setting.enableRewardVideo)
        Delay(kRewardVideoLoadDelay, [] {
            if (AdChannel* channel = Channel()) channel->LoadRewardVideo();
        });
}

void AdManager::OnUpdate(float deltaTime) {
    AdChannel* channel = Channel();
    if (!initialized || !channel || !channel->initialized) return;
    // Offline frames do not count down, so a pending banner load keeps its remaining time until
    // the network returns.
    if (!DeviceServices::Network().IsReachable()) return;
    if (waitingBannerLoad) {
        waitingBannerTime -= deltaTime;
        if (waitingBannerTime <= kTimeoutEpsilon) BannerLoadFailedEvent(std::nullopt, true);
    }
}

// --- interstitials ---

bool AdManager::IsInterstitialReady() {
    AdChannel* channel = Channel();
    return channel && channel->IsInterstitialReady();
}

// A protectionValue of -1 skips the protection check; otherwise it must reach the cloud's safe
// level, so 3 against 5 is refused.
void AdManager::ShowInterstitial(const std::string& scene, int protectionValue, bool isPassLevel) {
    AdChannel* channel = Channel();
    if (!channel || inAdViewScene) return;
    GameAnalytics::LogEvent_Firebase("interstitial_chance", {"scene", scene});
    if (!currentSetting().enableInterstitial) {
        engine::Log::Info("[AdManager] Interstitial Not Enable.");
        return;
    }
    if (protectionValue != -1 && protectionValue < CloudConfig::isSafeLevel()) {
        engine::Log::Info("[AdManager] Interstitial In Protection.");
        return;
    }
    if (isPassLevel) interstitialChance += 1;
    const double elapsed = engine::WallClock::Now().SecondsSince(lastADTime);
    const bool cooledDown = elapsed >= CloudConfig::isCdTime();
    // Enough level passes override the cool-down. With isLevel at 3, the third pass-level call
    // since the last interstitial goes through even if the cool-down is still running.
    if (!cooledDown && !(isPassLevel && interstitialChance >= CloudConfig::isLevel())) return;
    if (!channel->IsInterstitialReady()) return;
    // Reset only once an ad is ready, so passes already counted are kept when nothing could be
    // shown.
    interstitialChance = 0;
    interstitialTodayNum().SetValue(interstitialTodayNum().value() + 1);
    inAdViewScene = true;
    // A closed video can leave its callback behind; without this, closing the present interstitial
    // could pay that old reward.
    rewardCallBack = nullptr;
    channel->ShowInterstitial(scene);
}

// --- rewarded videos ---

bool AdManager::IsRewardedVideoReady(bool useReplace) {
    AdChannel* channel = Channel();
    if (!channel) return false;
    if (channel->IsRewardVideoReady()) return true;
    return useReplace && CloudConfig::isReplaceReward() && IsInterstitialReady();
}

// Returning false means the callback was neither stored nor called. After true, the outcome
// arrives through the event methods.
bool AdManager::ShowRewardedVideo(const std::string& scene, std::function<void(RewardedResult)> callback) {
    if (!currentSetting().enableRewardVideo) {
        engine::Log::Info("[AdManager] RewardVideo Not Enable.");
        return false;
    }
    if (!IsRewardedVideoReady(true)) return false;
    AdChannel* channel = Channel();
    // Stored before the show call, so an outcome reported during that call still finds its caller.
    rewardCallBack = std::move(callback);
    inAdViewScene = true;
    // Readiness passed above without a video, so a replacement interstitial is what is ready.
    if (!channel->IsRewardVideoReady()) {
        channel->ShowInterstitial(scene);
    } else if (CloudConfig::isRevenueFirst() && channel->rewardAdRevenue < channel->interstitialAdRevenue) {
        channel->ShowInterstitial(scene);
    } else {
        channel->ShowRewardVideo(scene);
    }
    return true;
}

void AdManager::InvokeReward(RewardedResult result, bool clear) {
    // The facade's state is settled before the caller hears the outcome, so a caller that asks for the
    // next ad from inside its callback is neither blocked by inAdViewScene nor has its new callback wiped.
    inAdViewScene = false;
    // Moving or copying the callback out first keeps the running function alive even if it starts
    // another ad that replaces rewardCallBack.
    std::function<void(RewardedResult)> callback =
        clear ? std::exchange(rewardCallBack.ThisRun(), nullptr) : rewardCallBack.ThisRun();
    if (callback) callback(result);
}

// Clearing the callback means a close that follows the reward only frees inAdViewScene and
// refreshes the cool-down. If the close comes first, the caller hears Closed and then Rewarded.
void AdManager::RewardedVideoRewardedEvent() {
    lastADTime = engine::WallClock::Now();
    InvokeReward(RewardedResult::Rewarded, true);
}

void AdManager::RewardedVideoClosedEvent() {
    lastADTime = engine::WallClock::Now();
    // The callback stays: a reward reported after the close still reaches the same caller.
    InvokeReward(RewardedResult::Closed, false);
}

// lastADTime is left alone, so a failed show does not restart the interstitial cool-down.
void AdManager::RewardedVideoShowFailedEvent() {
    InvokeReward(RewardedResult::Failed, true);
}

void AdManager::InterstitialAdClosedEvent() {
    lastADTime = engine::WallClock::Now();
    // An interstitial shown in place of a video earns the video's reward.
    if (CloudConfig::isReplaceReward() && rewardCallBack) {
        InvokeReward(RewardedResult::Rewarded, true);
        return;
    }
    inAdViewScene = false;
}

void AdManager::InterstitialAdShowFailedEvent() {
    // Only an interstitial standing in for a video has a callback waiting here; it must hear that
    // nothing was shown, or the caller would wait for ever.
    if (rewardCallBack) {
        InvokeReward(RewardedResult::Failed, true);
        return;
    }
    inAdViewScene = false;
}

// --- the foreground ad ---

void AdManager::OnApplicationPause(bool pause) {
    if (AdChannel* channel = Channel()) channel->OnApplicationPause(pause);
    if (pause) {
        lastPauseTime_ = engine::WallClock::Now();
        return;
    }
    const AdSettingInfo& setting = currentSetting();
    if (!setting.enableFocusInterstitial) return;
    // Each resume uses up one skip, even when the resume comes from a full-screen ad, because this
    // runs before the inAdViewScene check.
    if (focusAdIgoneNum > 0) {
        --focusAdIgoneNum;
        return;
    }
    if (inAdViewScene) return;
    if (engine::WallClock::Now().SecondsSince(lastPauseTime()) > setting.focusInterstitialTime)
        ShowAppOpenAd();
}

// Picks the ready ad with the higher revenue; a tie goes to app-open. With 0.02 for app-open and
// 0.05 for the interstitial, the interstitial is tried, and it must still pass ShowInterstitial's
// own gates.
void AdManager::ShowAppOpenAd() {
    AdChannel* channel = Channel();
    if (!channel || !channel->initialized) return;
    const bool appOpenReady = channel->IsAppOpenAdReady();
    const double a = appOpenReady ? channel->appOpenAdRevenue : 0.0;
    const double i = channel->IsInterstitialReady() ? channel->interstitialAdRevenue : 0.0;
    if (a < i || !appOpenReady) {
        ShowInterstitial("AppOpenAd", TotalFinishedGames(), false);
    } else {
        channel->ShowAppOpenAd();
    }
}

// --- banner ---

void AdManager::DisplayBanner() {
    // Recorded before the checks, so a request made too early is remembered and served when the
    // SDK finishes starting.
    inBannerScene = true;
    AdChannel* channel = bannerChannel.ThisRun().get();
    if (!initialized || !currentSetting().enableBanner || !CloudConfig::bannerEnabled() || !channel ||
        !channel->initialized)
        return;
    if (!bannerLoaded && !waitingBannerLoad) {
        LoadBanner(false);
    } else {
        channel->DisplayBanner();
    }
}

void AdManager::LoadBanner(bool) {
    AdChannel* channel = bannerChannel.ThisRun().get();
    if (!initialized || !channel || !currentSetting().enableBanner || !CloudConfig::bannerEnabled() ||
        !inBannerScene || waitingBannerLoad)
        return;
    bannerLoaded = false;
    // Blocks a second load until success, failure or timeout clears it; waitingBannerTime is the
    // timeout that OnUpdate counts down.
    waitingBannerLoad = true;
    waitingBannerTime = static_cast<float>(CloudConfig::bannerReloadTime());
    channel->LoadBanner();
}

void AdManager::BannerLoadSuccessEvent(AdChannel& channel) {
    // Both flags are settled before DisplayBanner runs, so it shows the banner instead of starting
    // another load.
    bannerLoaded = true;
    waitingBannerLoad = false;
    if (inBannerScene && CloudConfig::bannerEnabled()) {
        if (!isBannerShowing) {
            isBannerShowing = true;
            onBannerDisplay.Raise(channel.GetBannerHeight());
        }
        DisplayBanner();
        bannerShowTime = 0.0f;
    } else {
        // The banner was hidden while its load was pending, so the late arrival is kept off
        // screen.
        HideBanner();
    }
}

void AdManager::BannerLoadFailedEvent(std::optional<std::string>, bool timeOut) {
    bannerLoaded = false;
    waitingBannerLoad = false;
    // A banner already on screen survives a failed refresh. Passing true keeps inBannerScene set,
    // which LoadBanner needs for the retry.
    if (!isBannerShowing) DestroyBanner(true);
    // A timeout has already waited the full reload time, so it retries at once; a reported failure
    // waits that long first. If another load is pending when the delayed retry fires, LoadBanner
    // ignores it.
    if (timeOut) {
        LoadBanner(true);
    } else {
        Delay(static_cast<double>(CloudConfig::bannerReloadTime()), [] { LoadBanner(true); });
    }
}

// bannerLoaded stays set, so a later DisplayBanner can show the same banner without loading again.
void AdManager::HideBanner() {
    inBannerScene = false;
    isBannerShowing = false;
    if (initialized && currentSetting().enableBanner) {
        if (AdChannel* channel = bannerChannel.ThisRun().get()) channel->HideBanner();
        onBannerHide.Raise();
    }
}

void AdManager::DestroyBanner(bool onReload) {
    if (!initialized || !currentSetting().enableBanner || !inBannerScene) return;
    if (AdChannel* channel = bannerChannel.ThisRun().get()) channel->DestroyBanner();
    onBannerHide.Raise();
    if (!onReload) inBannerScene = false;
    isBannerShowing = false;
}

}  // namespace Orvane::Toolkits
