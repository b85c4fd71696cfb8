/*
 * Runs an ad channel on top of a mediation SDK object. Initialize registers callbacks and starts
 * the SDK; its success report creates the banner and marks the channel initialized, and until then
 * the load, show and ready operations return without reaching the SDK. Interstitial, rewarded and
 * app-open ads each follow a cycle: load, record the revenue, show, and load the next one after
 * closing. A loading flag per format keeps requests from overlapping, and a failure counter per
 * format sets the wait before a retry. Banner failures are passed to the facade and not retried
 * here.
 */
#include "orvane/ads/AdChannel_Max.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "orvane/ads/AdManager.h"
#include "orvane/device/DeviceIdentity.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Orvane::Toolkits {

// A null sdk falls back to MediationSdk::Get(); a given one is used in its place. Callbacks cannot
// be registered here, because weak_from_this yields an empty pointer until a shared_ptr owns the
// object, so that work waits for Initialize.
AdChannel_Max::AdChannel_Max(AdConfig_Max config, std::shared_ptr<IMediationSdk> sdk)
    : adConfig(std::move(config)), sdk_(sdk ? std::move(sdk) : MediationSdk::Get()) {
    channelName = "ApplovinMax";
    isDebug = adConfig.enabledDebug;
}

// The wait in seconds is 2 to the power of the failure count, with the exponent held between 0 and
// 6. One failure gives 2 s, three give 8 s, and six or more give 64 s.
double AdChannel_Max::ReloadDelay(int failures) {
    return std::pow(2.0, std::min(6, std::max(0, failures)));
}

void AdChannel_Max::Debug(const std::string& line) const {
    if (isDebug) engine::Log::Info(line);
}

// Schedules a load method without keeping the channel alive: if the channel is gone when the delay
// ends, nothing happens. The load method tests its own guards again at that moment, so a retry
// that fires while another request of the format is running is dropped.
void AdChannel_Max::RetryLater(double seconds, void (AdChannel_Max::*load)()) {
    std::weak_ptr<AdChannel> weak = weak_from_this();
    AdManager::Delay(seconds, [weak, load] {
        if (auto self = std::static_pointer_cast<AdChannel_Max>(weak.lock())) ((*self).*load)();
    });
}

// --- start-up ---

void AdChannel_Max::Initialize() {
    engine::Log::Info("[" + channelName + "] Initialize...");
    // Callbacks go in before InitializeSdk, so the SDK's report on its start-up finds a receiver.
    RegisterCallbacks();
    const AppSettings* settings = AppSettings::Get();
    // Missing settings count as GDPR being enabled, which makes the consent flags below depend on
    // the user's acceptance.
    const bool enableGDPR = settings ? settings->enableGDPR : true;
    if (!enableGDPR || Dispatcher::AcceptGdprRule()) {
        // When GDPR applies and has not been accepted, neither flag is set. Both calls come before
        // InitializeSdk, so the SDK starts with them in place.
        sdk_->SetHasUserConsent(true);
        sdk_->SetDoNotSell(false);
    }
    sdk_->SetUserId(Tavrin::DeviceIdentity::UniqueIdentifier());
    sdk_->InitializeSdk();
}

void AdChannel_Max::RegisterCallbacks() {
    std::weak_ptr<AdChannel> weak = weak_from_this();
    // Each SDK callback reaches the channel only while it still exists.
    auto to = [weak](auto method) {
        // The inner lambda has its own copy of the weak pointer and can outlive this method. Its
        // variadic arguments let one wrapper serve handlers with two parameters and handlers with
        // three.
        return [weak, method](const auto&... args) {
            if (auto self = std::static_pointer_cast<AdChannel_Max>(weak.lock())) ((*self).*method)(args...);
        };
    };
    MediationCallbacks c;
    // Written out by hand because one bool has to be split into two handlers, which the wrapper
    // cannot do. The call is virtual, so success runs this class's SdkInitSuccessEvent and through
    // it the base one.
    c.onSdkInitialized = [weak](bool success) {
        auto self = std::static_pointer_cast<AdChannel_Max>(weak.lock());
        if (!self) return;
        if (success)
            self->SdkInitSuccessEvent();
        else
            self->SdkInitFailedEvent("");
    };
    c.interstitial.onAdLoaded = to(&AdChannel_Max::OnInterstitialLoaded);
    c.interstitial.onAdLoadFailed = to(&AdChannel_Max::OnInterstitialLoadFailed);
    c.interstitial.onAdDisplayed = to(&AdChannel_Max::OnInterstitialDisplayed);
    c.interstitial.onAdDisplayFailed = to(&AdChannel_Max::OnInterstitialDisplayFailed);
    c.interstitial.onAdClicked = to(&AdChannel_Max::OnInterstitialClicked);
    // Interstitial, rewarded, banner and app-open all share this handler, which tells banners
    // apart by the format in the ad info.
    c.interstitial.onAdRevenuePaid = to(&AdChannel_Max::OnAdRevenuePaid);
    c.interstitial.onAdReviewCreativeIdGenerated = to(&AdChannel_Max::OnAdReviewCreativeIdGenerated);
    c.interstitial.onAdHidden = to(&AdChannel_Max::OnInterstitialHidden);
    c.rewarded.onAdLoaded = to(&AdChannel_Max::OnRewardedLoaded);
    c.rewarded.onAdLoadFailed = to(&AdChannel_Max::OnRewardedLoadFailed);
    c.rewarded.onAdDisplayed = to(&AdChannel_Max::OnRewardedDisplayed);
    c.rewarded.onAdDisplayFailed = to(&AdChannel_Max::OnRewardedDisplayFailed);
    c.rewarded.onAdClicked = to(&AdChannel_Max::OnRewardedClicked);
    c.rewarded.onAdRevenuePaid = to(&AdChannel_Max::OnAdRevenuePaid);
    c.rewarded.onAdReviewCreativeIdGenerated = to(&AdChannel_Max::OnAdReviewCreativeIdGenerated);
    c.rewarded.onAdHidden = to(&AdChannel_Max::OnRewardedHidden);
    c.rewarded.onAdReceivedReward = to(&AdChannel_Max::OnRewardedReceivedReward);
    c.banner.onAdLoaded = to(&AdChannel_Max::OnBannerLoaded);
    c.banner.onAdLoadFailed = to(&AdChannel_Max::OnBannerLoadFailed);
    c.banner.onAdClicked = to(&AdChannel_Max::OnBannerClicked);
    c.banner.onAdRevenuePaid = to(&AdChannel_Max::OnAdRevenuePaid);
    c.banner.onAdExpanded = to(&AdChannel_Max::OnBannerExpanded);
    c.banner.onAdCollapsed = to(&AdChannel_Max::OnBannerCollapsed);
    c.appOpen.onAdLoaded = to(&AdChannel_Max::OnAppOpenLoaded);
    c.appOpen.onAdLoadFailed = to(&AdChannel_Max::OnAppOpenLoadFailed);
    c.appOpen.onAdDisplayed = to(&AdChannel_Max::OnAppOpenDisplayed);
    c.appOpen.onAdClicked = to(&AdChannel_Max::OnAppOpenClicked);
    c.appOpen.onAdRevenuePaid = to(&AdChannel_Max::OnAdRevenuePaid);
    c.appOpen.onAdHidden = to(&AdChannel_Max::OnAppOpenHidden);
    sdk_->SetCallbacks(std::move(c));
}

void AdChannel_Max::SdkInitSuccessEvent() {
    engine::Log::Info("[" + channelName + "] InitializationCompleted.");
    if (isDebug) {
        sdk_->SetCreativeDebuggerEnabled(true);
        sdk_->SetVerboseLogging(true);
    }
    // The banner is created before the base call, because that call starts the facade's work after
    // initialization, and a banner request from there needs an existing banner. CreateBannerAd
    // talks to the SDK directly, so it works although initialized is still false at this point.
    CreateBannerAd();
    AdChannel::SdkInitSuccessEvent();
}

// Prepares the banner without loading or showing it through this class; LoadBanner and
// DisplayBanner do that later with the same unit identifier.
void AdChannel_Max::CreateBannerAd() {
    const std::string& unit = adConfig.Id_Banner();
    if (!AdManager::currentSetting().bannerAutoRefresh) sdk_->StopBannerAutoRefresh(unit);
    sdk_->CreateBanner(unit, BannerPosition::BottomCenter);
    // Adaptive banners take their height from the device and width; this switches them off. The
    // SDK call takes the value as text, hence the quoted false.
    sdk_->SetBannerExtraParameter(unit, "adaptive_banner", "false");
    // All four components are zero, alpha included, so the area behind the banner is transparent.
    sdk_->SetBannerBackgroundColor(unit, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
}

void AdChannel_Max::OnApplicationPause(bool) {}

void AdChannel_Max::ShowDebuggerUI() {
    // The debugger belongs to the SDK, so a request before initialization is dropped without even
    // the base log line.
    if (!initialized) return;
    AdChannel::ShowDebuggerUI();
    sdk_->ShowMediationDebugger();
}

// --- banner ---

void AdChannel_Max::LoadBanner() {
    // Unlike the other formats, banner loading has no loading flag here, so repeated calls each
    // reach the SDK.
    if (!initialized) return;
    Debug("[" + channelName + "] LoadBanner...");
    sdk_->LoadBanner(adConfig.Id_Banner());
}

void AdChannel_Max::DisplayBanner() {
    if (!initialized) return;
    Debug("[" + channelName + "] DisplayBanner");
    sdk_->ShowBanner(adConfig.Id_Banner());
}

void AdChannel_Max::HideBanner() {
    if (!initialized) return;
    Debug("[" + channelName + "] HideBanner");
    sdk_->HideBanner(adConfig.Id_Banner());
}

void AdChannel_Max::DestroyBanner() {
    if (!initialized) return;
    Debug("[" + channelName + "] DestroyBanner");
    sdk_->DestroyBanner(adConfig.Id_Banner());
}

// --- interstitial ---

bool AdChannel_Max::IsInterstitialReady() {
    if (!initialized) return false;
    // A plain query: unlike IsRewardVideoReady, it does not start a load when no ad is ready.
    return sdk_->IsInterstitialReady(adConfig.Id_Interstitial());
}

void AdChannel_Max::LoadInterstitial() {
    // The flag is cleared by the loaded and load-failed callbacks, so between a request and its
    // answer further calls do nothing.
    if (!initialized || _interstitialAdLoading) return;
    Debug(fmt::format("[{0}] LoadInterstitial... {1}", channelName, _interstitialAdReloadNum));
    // Set before the SDK call, so that an answer delivered during that call can clear the flag
    // without it being set again afterwards.
    _interstitialAdLoading = true;
    sdk_->LoadInterstitial(adConfig.Id_Interstitial());
}

void AdChannel_Max::ShowInterstitial(const std::string& scene) {
    if (!initialized) return;
    Debug("[" + channelName + "] ShowInterstitial...");
    // The base call must come first: it stores the scene that the displayed and clicked events
    // report, and clears the revenue of the ad being used up. Readiness is not tested here, so
    // callers ask IsInterstitialReady beforehand.
    AdChannel::ShowInterstitial(scene);
    sdk_->ShowInterstitial(adConfig.Id_Interstitial(), scene);
}

// --- rewarded video ---

bool AdChannel_Max::IsRewardVideoReady() {
    if (!initialized) return false;
    const bool ready = sdk_->IsRewardedAdReady(adConfig.Id_Reward());
    // Asking for readiness also starts a load when no ad is ready and none is on its way. During
    // the wait after a failure, such a query therefore loads at once; the pending retry later
    // returns early if that request is still running.
    if (!ready && !_rewardAudioAdLoading) LoadRewardVideo();
    return ready;
}

void AdChannel_Max::LoadRewardVideo() {
    if (!initialized || _rewardAudioAdLoading) return;
    Debug(fmt::format("[{0}] LoadRewardVideo... {1}", channelName, _rewardVideoAdReloadNum));
    // Cleared again in OnRewardedLoaded and OnRewardedLoadFailed; a new path that ends a load must
    // clear it too, or later loads would be blocked.
    _rewardAudioAdLoading = true;
    sdk_->LoadRewardedAd(adConfig.Id_Reward());
}

void AdChannel_Max::ShowRewardVideo(const std::string& scene) {
    if (!initialized) return;
    Debug("[" + channelName + "] ShowRewardVideo...");
    // Stores the scene before the SDK shows the ad, since the showed, clicked and rewarded events
    // read it.
    AdChannel::ShowRewardVideo(scene);
    sdk_->ShowRewardedAd(adConfig.Id_Reward(), scene);
}

// --- app-open ---

bool AdChannel_Max::IsAppOpenAdReady() {
    // A configuration without an app-open unit turns this format off: it is reported as not ready,
    // and the load and show methods return as well.
    if (!initialized || adConfig.Id_AppOpen().empty()) return false;
    return sdk_->IsAppOpenAdReady(adConfig.Id_AppOpen());
}

void AdChannel_Max::LoadAppOpenAd() {
    if (!initialized || adConfig.Id_AppOpen().empty() || _appOpenAdLoading) return;
    Debug(fmt::format("[{0}] LoadAppOpenAd... {1}", channelName, _appOpenAdReloadNum));
    _appOpenAdLoading = true;
    sdk_->LoadAppOpenAd(adConfig.Id_AppOpen());
}

void AdChannel_Max::ShowAppOpenAd() {
    if (!initialized || adConfig.Id_AppOpen().empty()) return;
    AdChannel::ShowAppOpenAd();
    // With no ad ready, the request turns into a load and is then forgotten. OnAppOpenLoaded does
    // not show the ad when it arrives, so the caller has to ask again.
    if (!IsAppOpenAdReady()) {
        LoadAppOpenAd();
        return;
    }
    Debug("[" + channelName + "] ShowAppOpenAd...");
    sdk_->ShowAppOpenAd(adConfig.Id_AppOpen(), "AppOpenAd");
}

// --- interstitial callbacks ---

void AdChannel_Max::OnInterstitialLoaded(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] InterstitialAdLoad. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    InterstitialAdLoadedEvent();
    // A successful load ends the failure series, so the next failure starts again with the
    // shortest wait of 2 s.
    _interstitialAdReloadNum = 0;
    _interstitialAdLoading = false;
    // Kept for CheckInterstitialRevenue until the next ShowInterstitial clears it.
    interstitialAdRevenue = info.revenue;
}

void AdChannel_Max::OnInterstitialLoadFailed(const std::string& unit, const MediationErrorInfo& error) {
    Debug(fmt::format("[{0}] InterstitialAdLoadFailed. adUnitId:{1} Error:{2}", channelName, unit,
                      error.ToString()));
    InterstitialAdLoadFailedEvent(MediationErrorCodeName(error.code));
    // Must be cleared before the retry fires, since LoadInterstitial returns at once while the
    // flag is set.
    _interstitialAdLoading = false;
    _interstitialAdReloadNum += 1;
    // The counter has already been raised, so the first failure waits 2 s and not 1 s; further
    // failures in a row wait 4, 8, 16, 32 and then 64 s.
    const double delay = ReloadDelay(_interstitialAdReloadNum);
    engine::Log::Info(fmt::format("[{0}] ReLoad InterstitialAd After {1}s ...", channelName, delay));
    RetryLater(delay, &AdChannel_Max::LoadInterstitial);
}

void AdChannel_Max::OnInterstitialDisplayed(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] InterstitialAdDisplayed. adUnitId:{1} Info:{2}", channelName, unit,
                      info.ToString()));
    InterstitialAdShowedEvent();
}

void AdChannel_Max::OnInterstitialDisplayFailed(const std::string& unit, const MediationErrorInfo& error,
                                                const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] InterstitialAdDisplayedFailed. adUnitId:{1} Error:{2} Info:{3}", channelName,
                      unit, error.ToString(), info.ToString()));
    InterstitialAdShowFailedEvent(MediationErrorCodeName(error.code));
    // The replacement is requested at once, without the growing delay, because it was the display
    // and not a load that failed. The failure counter stays as it was.
    LoadInterstitial();
}

void AdChannel_Max::OnInterstitialClicked(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] InterstitialAdClicked. adUnitId:{1} Info:{2}", channelName, unit,
                      info.ToString()));
    InterstitialAdClickedEvent();
}

void AdChannel_Max::OnInterstitialHidden(const std::string& unit, const MediationAdInfo& info) {
    Debug(
        fmt::format("[{0}] InterstitialAdHidden. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    // The facade hears of the closing before the next load begins. The revenue passed along is
    // ignored by the base handler.
    InterstitialAdClosedEvent(info.revenue);
    LoadInterstitial();
}

// --- rewarded callbacks ---

void AdChannel_Max::OnRewardedLoaded(const std::string& unit, const MediationAdInfo& info) {
    Debug(
        fmt::format("[{0}] RewardedVideoAdLoad. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    _rewardVideoAdReloadNum = 0;
    _rewardAudioAdLoading = false;
    // Flag, counter and revenue are updated before the availability event, so a listener that
    // calls CheckRewardRevenue from it sees the figures of the new ad.
    rewardAdRevenue = info.revenue;
    RewardedVideoAvailabilityChanged(true);
    RewardedVideoLoadedEvent();
}

void AdChannel_Max::OnRewardedLoadFailed(const std::string& unit, const MediationErrorInfo& error) {
    Debug(fmt::format("[{0}] RewardedVideoAdLoadFailed. adUnitId:{1} Error:{2}", channelName, unit,
                      error.ToString()));
    // Cleared before listeners hear of the failure. One that asks IsRewardVideoReady in response
    // can thus start a new load immediately, ahead of the delayed retry below.
    _rewardAudioAdLoading = false;
    _rewardVideoAdReloadNum += 1;
    RewardedVideoAvailabilityChanged(false);
    RewardedVideoLoadFailedEvent(error.message);
    // The same growing wait as for interstitials, but with a counter of its own, so failures of
    // one format do not slow down another.
    const double delay = ReloadDelay(_rewardVideoAdReloadNum);
    engine::Log::Info(fmt::format("[{0}] ReLoad RewardedVideo After {1}s ...", channelName, delay));
    RetryLater(delay, &AdChannel_Max::LoadRewardVideo);
}

void AdChannel_Max::OnRewardedDisplayed(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] RewardedVideoOnAdDisplayed. adUnitId:{1} Info:{2}", channelName, unit,
                      info.ToString()));
    RewardedVideoShowedEvent();
}

void AdChannel_Max::OnRewardedDisplayFailed(const std::string& unit, const MediationErrorInfo& error,
                                            const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] RewardedVideoOnAdDisplayedFailed. adUnitId:{1} Error:{2} Info:{3}", channelName,
                      unit, error.ToString(), info.ToString()));
    RewardedVideoShowFailedEvent(MediationErrorCodeName(error.code));
    // Fetches a replacement at once, after the facade has been told that the show failed.
    LoadRewardVideo();
}

void AdChannel_Max::OnRewardedClicked(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] RewardedVideoOnAdClicked. adUnitId:{1} Info:{2}", channelName, unit,
                      info.ToString()));
    RewardedVideoClickedEvent();
}

void AdChannel_Max::OnRewardedReceivedReward(const std::string& unit, const MediationReward& reward,
                                             const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] RewardedVideoOnAdReceivedReward. adUnitId:{1} Reward:{2} Info:{3}", channelName,
                      unit, reward.ToString(), info.ToString()));
    // The ended handler is an empty hook in the base class; the reward itself reaches the facade
    // through the rewarded event that follows.
    RewardedVideoEndedEvent(info.revenue);
    RewardedVideoRewardedEvent();
}

void AdChannel_Max::OnRewardedHidden(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] RewardedVideoOnAdHidden. adUnitId:{1} Info:{2}", channelName, unit,
                      info.ToString()));
    // Closing does not imply a reward, which has its own callback in OnRewardedReceivedReward.
    RewardedVideoClosedEvent();
    // Loads the next video as soon as this one closes; if a request is already running, the
    // loading flag makes this a no-op.
    LoadRewardVideo();
}

// --- banner callbacks ---

void AdChannel_Max::OnBannerLoaded(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] BannerOnAdLoaded. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    // Passing false lets the facade's banner-loaded handler run, where true would leave it out.
    BannerLoadSuccessEvent(false);
}

void AdChannel_Max::OnBannerLoadFailed(const std::string& unit, const MediationErrorInfo& error) {
    Debug(fmt::format("[{0}] BannerOnAdLoadFailed. adUnitId:{1} Error:{2}", channelName, unit,
                      error.ToString()));
    // No retry is scheduled here, unlike for the other formats: the facade receives the error name
    // and any further step is up to it.
    BannerLoadFailedEvent(MediationErrorCodeName(error.code));
}

void AdChannel_Max::OnBannerClicked(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] BannerOnAdClicked. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    BannerClickedEvent();
}

// Expanding and collapsing a banner have no effect on the channel's state or the facade; they are
// logged in debug mode.
void AdChannel_Max::OnBannerExpanded(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] OnBannerAdExpandedEvent. adUnitId:{1} Info:{2}", channelName, unit,
                      info.ToString()));
}

void AdChannel_Max::OnBannerCollapsed(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] OnBannerAdCollapsedEvent. adUnitId:{1} Info:{2}", channelName, unit,
                      info.ToString()));
}

// --- app-open callbacks ---

void AdChannel_Max::OnAppOpenLoaded(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] AppOpenOnAdLoaded. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    _appOpenAdReloadNum = 0;
    _appOpenAdLoading = false;
    // Recorded for the ad now held; ShowAppOpenAd sets it back to 0. The facade is not told of the
    // load.
    appOpenAdRevenue = info.revenue;
}

void AdChannel_Max::OnAppOpenLoadFailed(const std::string& unit, const MediationErrorInfo& error) {
    Debug("[" + channelName + "] AppOpenOnAdLoadFailed. adUnitId:" + unit + " Error:" + error.message);
    _appOpenAdLoading = false;
    // Raised before the delay is computed, as for the other formats, so the first retry comes
    // after 2 s.
    _appOpenAdReloadNum += 1;
    const double delay = ReloadDelay(_appOpenAdReloadNum);
    engine::Log::Info(fmt::format("[{0}] ReLoad AppOpenAd After {1}s ...", channelName, delay));
    RetryLater(delay, &AdChannel_Max::LoadAppOpenAd);
}

void AdChannel_Max::OnAppOpenDisplayed(const std::string& unit, const MediationAdInfo& info) {
    Debug(
        fmt::format("[{0}] AppOpenOnAdDisplayed. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    AppOpenAdShowedEvent();
}

void AdChannel_Max::OnAppOpenClicked(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] AppOpenOnAdClicked. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    AppOpenAdClickedEvent();
}

void AdChannel_Max::OnAppOpenHidden(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] AppOpenOnAdHidden. adUnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    // Closing raises no facade event for this format; it just requests the next ad.
    LoadAppOpenAd();
}

// --- every format ---

void AdChannel_Max::OnAdRevenuePaid(const std::string& unit, const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] OnAdRevenuePaidEvent. UnitId:{1} Info:{2}", channelName, unit, info.ToString()));
    // A banner impression is dropped before any reporting unless banners are enabled by the cloud
    // config and the game is in a banner scene. For example, one paid outside a banner scene is
    // ignored even with banners enabled, while a rewarded impression passes in either case.
    if (IsBannerFormat(info.adFormat) && (!CloudConfig::bannerEnabled() || !AdManager::inBannerScene)) return;
    // The network's placement, not the unit identifier from the callback, is reported as the ad
    // unit. The currency is fixed to USD and no lifetime revenue is supplied.
    ImpressionSuccess(info.networkName, info.networkPlacement, info.adFormat, info.revenue, "USD",
                      std::nullopt);
}

// Used by interstitial and rewarded ads purely for the debug log, where the creative identifier
// appears as Str2.
void AdChannel_Max::OnAdReviewCreativeIdGenerated(const std::string& unit, const std::string& creativeId,
                                                  const MediationAdInfo& info) {
    Debug(fmt::format("[{0}] OnAdReviewCreativeIdGeneratedEvent. Str:{1} Str2:{2} Info:{3}", channelName,
                      unit, creativeId, info.ToString()));
}

}  // namespace Orvane::Toolkits
