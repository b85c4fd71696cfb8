#pragma once
#include <memory>
#include <string>

#include "orvane/ads/AdChannel.h"
#include "orvane/ads/AdConfig.h"
#include "orvane/ads/MediationSdk.h"

namespace Orvane::Toolkits {

/// The mediation channel: drives the mediation SDK for banner, interstitial, rewarded and app-open ads,
/// keeps one pending load per format with a back-off of 2^min(6, failures) seconds between retries,
/// records the revenue the network reports for each loaded ad, and turns the SDK's callbacks into the
/// base events the facade understands. Inert until the SDK reports a successful initialization.
class AdChannel_Max : public AdChannel {
  public:
    AdChannel_Max(AdConfig_Max config, std::shared_ptr<IMediationSdk> sdk);

    AdConfig_Max adConfig;
    /// Failed loads in a row, per format.
    int _interstitialAdReloadNum = 0;
    int _rewardVideoAdReloadNum = 0;
    int _appOpenAdReloadNum = 0;
    /// A load of that format is pending.
    bool _interstitialAdLoading = false;
    bool _rewardAudioAdLoading = false;
    bool _appOpenAdLoading = false;

    void Initialize() override;
    void OnApplicationPause(bool pause) override;
    void ShowDebuggerUI() override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& scene) override;
    /// Also starts a load when none is ready and none is pending.
    bool IsRewardVideoReady() override;
    void LoadRewardVideo() override;
    void ShowRewardVideo(const std::string& scene) override;
    bool IsAppOpenAdReady() override;
    void LoadAppOpenAd() override;
    void ShowAppOpenAd() override;
    void SdkInitSuccessEvent() override;

    /// Bottom-centre banner, transparent, not adaptive; auto-refresh off when the ad settings say so.
    virtual void CreateBannerAd();

    /// Seconds before retrying after the `failures`-th failed load in a row: 2, 4, 8, 16, 32, 64, 64 …
    static double ReloadDelay(int failures);

    IMediationSdk& Sdk() { return *sdk_; }

  private:
    void RegisterCallbacks();
    void Debug(const std::string& line) const;

    // SDK callbacks.
    void OnInterstitialLoaded(const std::string& unit, const MediationAdInfo& info);
    void OnInterstitialLoadFailed(const std::string& unit, const MediationErrorInfo& error);
    void OnInterstitialDisplayed(const std::string& unit, const MediationAdInfo& info);
    void OnInterstitialDisplayFailed(const std::string& unit, const MediationErrorInfo& error,
                                     const MediationAdInfo& info);
    void OnInterstitialClicked(const std::string& unit, const MediationAdInfo& info);
    void OnInterstitialHidden(const std::string& unit, const MediationAdInfo& info);
    void OnRewardedLoaded(const std::string& unit, const MediationAdInfo& info);
    void OnRewardedLoadFailed(const std::string& unit, const MediationErrorInfo& error);
    void OnRewardedDisplayed(const std::string& unit, const MediationAdInfo& info);
    void OnRewardedDisplayFailed(const std::string& unit, const MediationErrorInfo& error,
                                 const MediationAdInfo& info);
    void OnRewardedClicked(const std::string& unit, const MediationAdInfo& info);
    void OnRewardedReceivedReward(const std::string& unit, const MediationReward& reward,
                                  const MediationAdInfo& info);
    void OnRewardedHidden(const std::string& unit, const MediationAdInfo& info);
    void OnBannerLoaded(const std::string& unit, const MediationAdInfo& info);
    void OnBannerLoadFailed(const std::string& unit, const MediationErrorInfo& error);
    void OnBannerClicked(const std::string& unit, const MediationAdInfo& info);
    void OnBannerExpanded(const std::string& unit, const MediationAdInfo& info);
    void OnBannerCollapsed(const std::string& unit, const MediationAdInfo& info);
    void OnAppOpenLoaded(const std::string& unit, const MediationAdInfo& info);
    void OnAppOpenLoadFailed(const std::string& unit, const MediationErrorInfo& error);
    void OnAppOpenDisplayed(const std::string& unit, const MediationAdInfo& info);
    void OnAppOpenClicked(const std::string& unit, const MediationAdInfo& info);
    void OnAppOpenHidden(const std::string& unit, const MediationAdInfo& info);
    void OnAdRevenuePaid(const std::string& unit, const MediationAdInfo& info);
    void OnAdReviewCreativeIdGenerated(const std::string& unit, const std::string& creativeId,
                                       const MediationAdInfo& info);

    /// Runs `load` on this channel after the back-off delay (dropped when the channel is gone).
    void RetryLater(double seconds, void (AdChannel_Max::*load)());

    std::shared_ptr<IMediationSdk> sdk_;
};

}  // namespace Orvane::Toolkits
