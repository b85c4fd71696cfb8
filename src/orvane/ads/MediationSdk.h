#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"

namespace Orvane::Toolkits {

/// The four ad formats of the mediation network.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
/// "Banner", "Interstitial", "Rewarded", "AppOpen" (the format text of an ad's information record).
const char* AdFormatName(AdFormat format);

/// Why a load or a display failed. Logged and passed on by name.
enum class MediationErrorCode {
    Unspecified,
    NoFill,
    NoNetwork,
    NetworkTimeout,
    InvalidAdUnit,
    NotInitialized,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    AdDisplayFailed,
};
const char* MediationErrorCodeName(MediationErrorCode code);

/// What the network tells about a loaded or shown ad.
struct MediationAdInfo {
    std::string adUnitIdentifier;
    /// The format's text ("Banner" …).
    std::string adFormat;
    std::string networkName;
    std::string networkPlacement;
    /// The placement the ad was shown with ("" until shown).
    std::string placement;
    double revenue = 0.0;
    /// "[AdInfo adUnitIdentifier: …, adFormat: …, networkName: …, networkPlacement: …, placement: …, revenue:
    /// …]"
    std::string ToString() const;
};

struct MediationErrorInfo {
    MediationErrorCode code = MediationErrorCode::Unspecified;
    std::string message;
    /// "[ErrorInfo code: NoFill, message: …]"
    std::string ToString() const;
};

struct MediationReward {
    std::string label;
    int amount = 0;
    /// "[Reward label: …, amount: …]"
    std::string ToString() const;
};

enum class BannerPosition { TopCenter, BottomCenter };

/// The network's callbacks. Every one is delivered on the main loop, never inside the call that caused
/// it. Unset members are simply not called.
struct MediationCallbacks {
    using Info = const MediationAdInfo&;
    using Error = const MediationErrorInfo&;
    using Unit = const std::string&;

    /// Interstitial, rewarded and app-open ads share these roles (app-open uses no display failure,
    /// review id or reward; interstitials no reward).
    struct Fullscreen {
        std::function<void(Unit, Info)> onAdLoaded;
        std::function<void(Unit, Error)> onAdLoadFailed;
        std::function<void(Unit, Info)> onAdDisplayed;
        std::function<void(Unit, Error, Info)> onAdDisplayFailed;
        std::function<void(Unit, Info)> onAdClicked;
        std::function<void(Unit, Info)> onAdRevenuePaid;
        /// (unit, creative id, info)
        std::function<void(Unit, const std::string&, Info)> onAdReviewCreativeIdGenerated;
        std::function<void(Unit, Info)> onAdHidden;
        std::function<void(Unit, const MediationReward&, Info)> onAdReceivedReward;
    };
    struct Banner {
        std::function<void(Unit, Info)> onAdLoaded;
        std::function<void(Unit, Error)> onAdLoadFailed;
        std::function<void(Unit, Info)> onAdClicked;
        std::function<void(Unit, Info)> onAdRevenuePaid;
        std::function<void(Unit, Info)> onAdExpanded;
        std::function<void(Unit, Info)> onAdCollapsed;
    };

    std::function<void(bool success)> onSdkInitialized;
    Fullscreen interstitial;
    Fullscreen rewarded;
    Fullscreen appOpen;
    Banner banner;
};

/// The ad-mediation SDK as the mediation channel uses it. Main thread only; nothing throws.
class IMediationSdk {
  public:
    virtual ~IMediationSdk() = default;

    /// Replaces every registered callback.
    virtual void SetCallbacks(MediationCallbacks callbacks) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    /// Answers through onSdkInitialized.
    virtual void InitializeSdk() = 0;
    virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void StopBannerAutoRefresh(const std::string& unit) = 0;
    virtual void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unit, engine::Color color) = 0;
    virtual void LoadBanner(const std::string& unit) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement) = 0;

    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;

    virtual void LoadAppOpenAd(const std::string& unit) = 0;
    virtual bool IsAppOpenAdReady(const std::string& unit) const = 0;
    virtual void ShowAppOpenAd(const std::string& unit, const std::string& placement) = 0;
};

/// Where the mediation channel finds the SDK. Until one is installed, the simulated network (settings
/// from the "SimulatedAdNetwork" asset and the command-line overrides) is made on first use.
class MediationSdk {
  public:
    static std::shared_ptr<IMediationSdk> Get();
    /// The SDK in use, without making one (null before the first Get or Install).
    static std::shared_ptr<IMediationSdk> Installed();
    /// Null goes back to a fresh simulated network on the next Get.
    static void Install(std::shared_ptr<IMediationSdk> sdk);
};

}  // namespace Orvane::Toolkits
