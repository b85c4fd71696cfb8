#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/OwnedEvent.h"
#include "engine/RunScope.h"
#include "engine/Scheduler.h"
#include "orvane/ads/AdSettingInfo.h"
#include "orvane/ads/RewardedResult.h"
#include "orvane/dispatcher/IAdFacade.h"
#include "orvane/settings/SettingsProperty.h"

namespace Orvane::Toolkits {

class AdChannel;

/// The only door through which the game shows advertising: the banner at the bottom of the screen,
/// interstitials at natural breaks (with protection for new players, a cool-down and a pass-level
/// counter), rewarded videos for a revive or a prop, and an ad when the app comes back to the
/// foreground. One state per process; everything runs on the main loop.
///
/// Started by the dispatcher once the loading screen has handed over and the device has a network
/// (wire Facade() into Dispatcher::SetAdFacade); before that every show request returns at once.
class AdManager {
  public:
    // --- state ---
    /// The facade has made its channel.
    static inline engine::RunLocal<bool> initialized{false};
    /// A full-screen ad asked for through the facade is on screen: no further interstitial and no
    /// foreground ad until it closes or fails.
    static inline engine::RunLocal<bool> inAdViewScene{false};
    /// The current screen wants the banner.
    static inline engine::RunLocal<bool> inBannerScene{false};
    /// The banner is shown and the UI has been told its height.
    static inline engine::RunLocal<bool> isBannerShowing{false};
    /// End of the last full-screen ad (closed interstitial, closed or rewarded video).
    static inline engine::RunLocal<engine::DateTime> lastADTime{engine::DateTime::FromParts(1, 1, 1)};
    /// When the app last went to the background (now, on first use).
    static engine::DateTime lastPauseTime();
    static void SetLastPauseTime(engine::DateTime time) { lastPauseTime_ = time; }
    /// The caller waiting for the current rewarded video.
    static inline engine::RunLocal<std::function<void(RewardedResult)>> rewardCallBack;
    /// Pass-level occasions since the last interstitial.
    static inline engine::RunLocal<int> interstitialChance{0};
    /// Interstitials shown today ("interstitialTodayNum"); counted, never a cap.
    static SettingsInt& interstitialTodayNum();
    /// The app settings' own ad record (the remote overlay writes its pacing values there); the
    /// defaults when the app has no settings.
    static AdSettingInfo& currentSetting();
    static inline engine::RunLocal<std::shared_ptr<AdChannel>> adChannel;
    /// The banner's channel: the same object as adChannel.
    static inline engine::RunLocal<std::shared_ptr<AdChannel>> bannerChannel;
    static inline engine::RunLocal<bool> bannerLoaded{false};
    static inline engine::RunLocal<bool> waitingBannerLoad{false};
    /// Seconds left before the pending banner load counts as timed out.
    static inline engine::RunLocal<float> waitingBannerTime{0.0f};
    /// Reset when a banner loads; not read.
    static inline engine::RunLocal<float> bannerShowTime{0.0f};
    /// How many coming foreground returns show no ad. Screens that send the player out of the app set
    /// it (the rating and feedback dialogs 9 while shown and 0 when closed; share and leaderboard 1).
    static inline engine::RunLocal<int> focusAdIgoneNum{0};

    // --- events (the ad channel raises what happens to its ads; the facade its banner's room) ---
    static inline engine::OwnedEvent<AdChannel> onBannerShow;
    static inline engine::OwnedEvent<AdChannel> onBannerClick;
    /// With the placement.
    static inline engine::OwnedEvent<AdChannel, const std::string&> onInterstitialAdShow;
    static inline engine::OwnedEvent<AdChannel, const std::string&> onInterstitialAdClick;
    static inline engine::OwnedEvent<AdChannel, const std::string&> onRewardAdShow;
    static inline engine::OwnedEvent<AdChannel, const std::string&> onRewardAdClick;
    static inline engine::OwnedEvent<AdChannel> onAppOpenAdShow;
    static inline engine::OwnedEvent<AdChannel> onAppOpenAdClick;
    /// Once, when the banner first becomes visible, with its height in UI units.
    static inline engine::OwnedEvent<AdManager, int> onBannerDisplay;
    static inline engine::OwnedEvent<AdManager> onBannerHide;
    /// A rewarded video finished loading (true) or failed to (false).
    static inline engine::OwnedEvent<AdChannel, bool> onRewardedVideoAvailabilityChanged;

    // --- called by the game ---
    /// Paces an interstitial. `protectionValue` is the player's total of finished games (all modes), or
    /// -1 for no protection; `isPassLevel` marks a game end.
    static void ShowInterstitial(const std::string& scene, int protectionValue, bool isPassLevel);
    /// True when a video (or an interstitial in its place) is being shown; the callback then hears the
    /// outcome. False: nothing to show (callers then toast "No Ad").
    static bool ShowRewardedVideo(const std::string& scene, std::function<void(RewardedResult)> callback);
    /// Whether a rewarded video could be shown; with `useReplace`, an interstitial counts when the
    /// remote configuration lets one stand in.
    static bool IsRewardedVideoReady(bool useReplace);
    static bool IsInterstitialReady();
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner(bool onReload);
    static void LoadBanner(bool onFailed);
    /// The foreground ad: an app-open ad, or a paced interstitial when that pays more or none is ready.
    static void ShowAppOpenAd();

    // --- called by the dispatcher ---
    static void Initialize();
    /// Every frame once initialized: the banner load time-out counts only connected frames.
    static void OnUpdate(float deltaTime);
    /// True when the app goes to the background, false when it returns.
    static void OnApplicationPause(bool pause);
    /// The dispatcher's narrow view of this facade.
    static std::shared_ptr<IAdFacade> Facade();

    /// Where the foreground fallback reads the player's total of finished games (all modes). Until the
    /// game sets it, the total counts as 0, so a fallback interstitial stays under protection.
    static void SetTotalFinishedGamesSource(std::function<int()> source);
    static int TotalFinishedGames();

    // --- called by the channel ---
    static void SdkInitSuccessEvent();
    static void InterstitialAdShowFailedEvent();
    static void InterstitialAdClosedEvent();
    static void RewardedVideoShowFailedEvent();
    static void RewardedVideoClosedEvent();
    static void RewardedVideoRewardedEvent();
    static void BannerLoadSuccessEvent(AdChannel& channel);
    static void BannerLoadFailedEvent(std::optional<std::string> error, bool timeOut);

    /// Runs `action` after `seconds` on the dispatcher's timer (the toolkit's service node when there
    /// is no dispatcher). Dropped when the run ends first.
    static engine::TimerHandle Delay(double seconds, std::function<void()> action);

    /// The earliest date-time, the value of lastADTime before any ad.
    static engine::DateTime MinDateTime();

    static constexpr const char* kInterstitialTodayNum = "interstitialTodayNum";
    static constexpr double kInterstitialLoadDelay = 4.0;
    static constexpr double kRewardVideoLoadDelay = 6.0;

  private:
    static void InvokeReward(RewardedResult result, bool clear);

    static inline engine::RunLocal<std::optional<engine::DateTime>> lastPauseTime_;
    static inline engine::RunLocal<std::unique_ptr<SettingsInt>> interstitialTodayNum_;
    static inline engine::RunLocal<std::function<int()>> totalFinishedGames_;
    /// Lives as long as the run: a delayed action of a run that has ended is dropped.
    static inline engine::RunLocal<std::shared_ptr<const bool>> runMark_{
        engine::madeEachRun, [] { return std::make_shared<const bool>(); }};
};

}  // namespace Orvane::Toolkits
