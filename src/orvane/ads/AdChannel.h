#pragma once
#include <memory>
#include <optional>
#include <string>

namespace Orvane::Toolkits {

/// Networks name ad formats in any case ("BANNER", "banner").
bool IsBannerFormat(const std::string& format);

/// One ad network as the ad facade drives it. A channel provides the abstract operations; the event
/// handlers have a base behaviour (analytics events, facade hooks) that every channel inherits, and a
/// channel calls them when its network reports something. The virtual operations are declared in their
/// fixed slot order.
///
/// Channels are made by the facade and held in a shared pointer; callbacks of their network hold weak
/// references, so a channel that is gone simply hears nothing more. Main thread only.
class AdChannel : public std::enable_shared_from_this<AdChannel> {
  public:
    virtual ~AdChannel() = default;

    /// Verbose logging.
    bool isDebug = false;
    /// Belongs to a new-user strategy that nothing uses.
    bool isNewUserStrategy = false;
    /// The new-user ad counts: read from the preference store on first use ("nu_i_ad_cnt",
    /// "nu_r_ad_cnt"), written through on every change. Nothing in the game uses them.
    int NuInterstitialAdCount();
    void SetNuInterstitialAdCount(int count);
    int NuRewardAdCount();
    void SetNuRewardAdCount(int count);
    /// The network has reported a successful initialization.
    bool initialized = false;
    std::string channelName = "AdChannel";
    /// The placement of the current interstitial / rewarded video.
    std::string _interstitialAdScene;
    std::string _rewardedAdScene;
    /// What the network reported for the ad now loaded of that format; 0 once one is shown.
    double interstitialAdRevenue = 0.0;
    double rewardAdRevenue = 0.0;
    double appOpenAdRevenue = 0.0;

    // --- the virtual operations, in slot order ---
    /*  1 */ virtual void Initialize() = 0;
    /*  2 */ virtual void OnApplicationPause(bool pause);
    /*  3 */ virtual void ShowDebuggerUI();
    /*  4 */ virtual void LoadBanner() = 0;
    /*  5 */ virtual void DisplayBanner() = 0;
    /*  6 */ virtual void HideBanner() = 0;
    /*  7 */ virtual void DestroyBanner() = 0;
    /// UI units; the home screen moves its content up by half of it.
    /*  8 */ virtual int GetBannerHeight();
    /*  9 */ virtual bool IsInterstitialReady() = 0;
    /* 10 */ virtual void LoadInterstitial() = 0;
    /// Remembers the placement and clears the interstitial revenue.
    /* 11 */ virtual void ShowInterstitial(const std::string& scene);
    /* 12 */ virtual bool CheckInterstitialRevenue(float target);
    /* 13 */ virtual bool IsRewardVideoReady() = 0;
    /* 14 */ virtual void LoadRewardVideo() = 0;
    /// Remembers the placement and clears the rewarded revenue.
    /* 15 */ virtual void ShowRewardVideo(const std::string& scene);
    /* 16 */ virtual bool CheckRewardRevenue(float target);
    /* 17 */ virtual bool IsAppOpenAdReady() = 0;
    /* 18 */ virtual void LoadAppOpenAd() = 0;
    /// Clears the app-open revenue.
    /* 19 */ virtual void ShowAppOpenAd();
    /// Marks the channel initialized, then the facade's start-after-init.
    /* 20 */ virtual void SdkInitSuccessEvent();
    /* 21 */ virtual void SdkInitFailedEvent(const std::string& error);
    /// Every paid impression: implausible revenue (above 10) goes to the crash log instead of analytics;
    /// a banner impression while the banner is wanted raises the facade's onBannerShow.
    /* 22 */ virtual void ImpressionSuccess(const std::string& network, const std::string& unit,
                                            const std::string& format, double revenue,
                                            const std::string& currency,
                                            std::optional<double> lifetimeRevenue);
    /* 23 */ virtual void RewardedVideoLoadedEvent();
    /* 24 */ virtual void RewardedVideoLoadFailedEvent(const std::string& error);
    /* 25 */ virtual void RewardedVideoShowedEvent();
    /* 26 */ virtual void RewardedVideoShowFailedEvent(const std::string& error);
    /* 27 */ virtual void RewardedVideoEndedEvent(double revenue);
    /* 28 */ virtual void RewardedVideoClosedEvent();
    /* 29 */ virtual void RewardedVideoRewardedEvent();
    /* 30 */ virtual void RewardedVideoClickedEvent();
    /* 31 */ virtual void InterstitialAdShowFailedEvent(const std::string& error);
    /* 32 */ virtual void InterstitialAdLoadedEvent();
    /* 33 */ virtual void InterstitialAdLoadFailedEvent(const std::string& error);
    /* 34 */ virtual void InterstitialAdClickedEvent();
    /* 35 */ virtual void InterstitialAdShowedEvent();
    /* 36 */ virtual void InterstitialAdClosedEvent(double revenue);
    /* 37 */ virtual void BannerClickedEvent();
    /// Unless `onlyLog`, the facade's banner-loaded handler.
    /* 38 */ virtual void BannerLoadSuccessEvent(bool onlyLog);
    /// The facade's banner-failed handler (not a time-out).
    /* 39 */ virtual void BannerLoadFailedEvent(const std::string& error);
    /* 40 */ virtual void AppOpenAdShowedEvent();
    /* 41 */ virtual void AppOpenAdClickedEvent();

    /// Raises the facade's onRewardedVideoAvailabilityChanged.
    void RewardedVideoAvailabilityChanged(bool ready);

    static constexpr const char* kNuInterstitialAdCount = "nu_i_ad_cnt";
    static constexpr const char* kNuRewardAdCount = "nu_r_ad_cnt";
    static constexpr int kDefaultBannerHeight = 168;

  protected:
    AdChannel() = default;

  private:
    int nuInterstitialAdCount = -1;
    int nuRewardAdCount = -1;
};

}  // namespace Orvane::Toolkits
