#pragma once
#include <array>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/FrameRequest.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "orvane/ads/MediationSdk.h"
#include "orvane/localdata/JsonRecord.h"

namespace Orvane::Toolkits {

/// How the simulated network behaves. Read from the "SimulatedAdNetwork" asset (assets/config/), then
/// the command-line overrides are laid over it.
struct SimulatedAdNetworkSettings {
    /// Whether initialization reports success, and how long it takes (seconds).
    bool initSucceeds = true;
    double initLatency = 0.5;
    /// Chance 0 … 1 that a load fills.
    double fillRate = 1.0;
    /// Seconds from a load request to its answer.
    double latency = 1.0;
    /// Revenue per impression (USD).
    double bannerRevenue = 0.0004;
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.025;
    double appOpenRevenue = 0.015;
    std::string networkName = "Simulated";
    /// How long a shown ad counts down, seconds. A rewarded video grants its reward when it reaches 0.
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    double appOpenSeconds = 3.0;
    /// A shown banner loads a fresh ad this often while auto-refresh is on (0: never).
    double bannerRefreshSeconds = 30.0;
    /// Height of the banner strip, layout units.
    float bannerHeight = 168.0f;
    /// Build the ad panel and the banner strip as nodes (drawn by the window; harmless headless).
    bool showPanels = true;

    static constexpr auto Fields() {
        using S = SimulatedAdNetworkSettings;
        return std::tuple{Field{"initSucceeds", &S::initSucceeds},
                          Field{"initLatency", &S::initLatency},
                          Field{"fillRate", &S::fillRate},
                          Field{"latency", &S::latency},
                          Field{"bannerRevenue", &S::bannerRevenue},
                          Field{"interstitialRevenue", &S::interstitialRevenue},
                          Field{"rewardedRevenue", &S::rewardedRevenue},
                          Field{"appOpenRevenue", &S::appOpenRevenue},
                          Field{"networkName", &S::networkName},
                          Field{"interstitialSeconds", &S::interstitialSeconds},
                          Field{"rewardedSeconds", &S::rewardedSeconds},
                          Field{"appOpenSeconds", &S::appOpenSeconds},
                          Field{"bannerRefreshSeconds", &S::bannerRefreshSeconds},
                          Field{"bannerHeight", &S::bannerHeight},
                          Field{"showPanels", &S::showPanels}};
    }

    /// Out-of-range values are brought back in (fill rate to 0 … 1, times to 0 or more).
    void Clamp();

    /// The asset (defaults when it is missing, with a warning) with the overrides on top.
    static SimulatedAdNetworkSettings Load();

    /// The command line's `--ad-fill P` and `--ad-latency S`. They win over the asset, for networks made
    /// afterwards and for the one in use.
    static void SetCommandLineOverrides(std::optional<double> fillRate, std::optional<double> latency);
    static void ClearCommandLineOverrides() { SetCommandLineOverrides(std::nullopt, std::nullopt); }
};

/// A stand-in for the mediation SDK: initialization, per-format loads with a latency and a fill rate,
/// revenue per impression, and shows. A shown interstitial, rewarded video or app-open ad is a
/// full-screen panel above everything with a countdown and a close button; closing a rewarded video
/// before its countdown ends earns nothing. The banner is a strip at the bottom of the screen.
///
/// Every callback arrives on the main loop in a later frame. Tests steer each outcome with the
/// controls at the end (held loads, forced load results, failed shows, closing and clicking).
/// Make it with std::make_shared: posted callbacks hold a weak reference and are dropped once it is gone.
class SimulatedAdNetwork final : public IMediationSdk,
                                 public std::enable_shared_from_this<SimulatedAdNetwork> {
  public:
    explicit SimulatedAdNetwork(SimulatedAdNetworkSettings settings = SimulatedAdNetworkSettings::Load());
    ~SimulatedAdNetwork() override;

    // --- IMediationSdk ---
    void SetCallbacks(MediationCallbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void SetHasUserConsent(bool consent) override { hasUserConsent_ = consent; }
    void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void InitializeSdk() override;
    void SetCreativeDebuggerEnabled(bool enabled) override { creativeDebugger_ = enabled; }
    void SetVerboseLogging(bool enabled) override { verbose_ = enabled; }
    void ShowMediationDebugger() override;

    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void StopBannerAutoRefresh(const std::string& unit) override;
    void SetBannerExtraParameter(const std::string& unit, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& unit, engine::Color color) override;
    void LoadBanner(const std::string& unit) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void DestroyBanner(const std::string& unit) override;

    void LoadInterstitial(const std::string& unit) override { Load(AdFormat::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const override {
        return IsReady(AdFormat::Interstitial, unit);
    }
    void ShowInterstitial(const std::string& unit, const std::string& placement) override {
        Show(AdFormat::Interstitial, unit, placement);
    }
    void LoadRewardedAd(const std::string& unit) override { Load(AdFormat::Rewarded, unit); }
    bool IsRewardedAdReady(const std::string& unit) const override {
        return IsReady(AdFormat::Rewarded, unit);
    }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        Show(AdFormat::Rewarded, unit, placement);
    }
    void LoadAppOpenAd(const std::string& unit) override { Load(AdFormat::AppOpen, unit); }
    bool IsAppOpenAdReady(const std::string& unit) const override { return IsReady(AdFormat::AppOpen, unit); }
    void ShowAppOpenAd(const std::string& unit, const std::string& placement) override {
        Show(AdFormat::AppOpen, unit, placement);
    }

    // --- settings ---
    const SimulatedAdNetworkSettings& Settings() const { return settings_; }
    void SetSettings(SimulatedAdNetworkSettings settings);
    void SetFillRate(double fillRate);
    void SetLatency(double seconds);

    // --- controls and state, for tests and the debug tools ---
    /// While held, loads of `format` wait (for AnswerHeldLoad) instead of answering after the latency.
    void HoldLoads(AdFormat format, bool hold);
    /// Answers the held load of `format`; false when there is none.
    bool AnswerHeldLoad(AdFormat format, bool filled);
    bool HasHeldLoad(AdFormat format) const;
    /// The next loads of `format` fill (true) or not (false) in this order, whatever the fill rate.
    void QueueLoadResults(AdFormat format, std::initializer_list<bool> results);
    /// The next show of `format` fails to display.
    void FailNextShow(AdFormat format) { State(format).failNextShow = true; }
    /// Load requests of `format` received so far.
    int LoadRequests(AdFormat format) const { return State(format).loadRequests; }
    bool IsLoading(AdFormat format) const { return State(format).loading; }
    bool IsReady(AdFormat format) const { return State(format).ready; }
    /// Sends a paid-impression callback for the loaded ad of `format` (a banner impression, say).
    void PayImpression(AdFormat format);

    bool IsInitialized() const { return initialized_; }
    bool HasUserConsent() const { return hasUserConsent_; }
    bool DoNotSell() const { return doNotSell_; }
    const std::string& UserId() const { return userId_; }
    bool CreativeDebuggerEnabled() const { return creativeDebugger_; }
    bool VerboseLogging() const { return verbose_; }

    /// A full-screen ad is on screen.
    bool IsShowing() const { return showing_.has_value(); }
    std::optional<AdFormat> ShowingFormat() const;
    std::string ShowingPlacement() const { return showing_ ? showing_->info.placement : std::string(); }
    /// Seconds left on the shown ad's countdown (0 when none).
    double CountdownLeft() const { return showing_ ? showing_->left : 0.0; }
    /// The player presses the close button.
    bool CloseShownAd();
    /// The player taps the ad.
    bool ClickShownAd();
    /// The player taps the banner.
    bool ClickBanner();
    /// The shown ad's countdown moves on by `seconds` (the panel calls this every frame).
    void AdvanceCountdown(double seconds);

    bool BannerCreated() const { return banner_.created; }
    bool BannerShown() const { return banner_.shown; }
    /// Created, loaded and shown: the strip is on screen.
    bool BannerVisible() const { return banner_.created && banner_.shown && State(AdFormat::Banner).ready; }
    bool BannerAutoRefresh() const { return banner_.autoRefresh; }
    std::string BannerExtraParameter(const std::string& key) const;
    engine::Color BannerBackground() const { return banner_.background; }

    /// The on-screen pieces (null when not shown or when panels are off).
    engine::Node* PanelNode() const { return panel_.Get(); }
    engine::Node* BannerNode() const { return bannerNode_.Get(); }

  private:
    struct FormatState {
        bool loading = false;
        bool ready = false;
        bool hold = false;
        bool held = false;
        bool failNextShow = false;
        int loadRequests = 0;
        std::string unit;
        MediationAdInfo info;
        std::deque<bool> forced;
        engine::TimerHandle pending;
    };
    struct Showing {
        AdFormat format;
        MediationAdInfo info;
        double left = 0.0;
        bool rewarded = false;
    };
    struct BannerState {
        bool created = false;
        bool shown = false;
        bool autoRefresh = true;
        std::string unit;
        BannerPosition position = BannerPosition::BottomCenter;
        engine::Color background{0.0f, 0.0f, 0.0f, 0.0f};
        std::vector<std::pair<std::string, std::string>> extras;
        engine::TimerHandle refresh;
    };

    FormatState& State(AdFormat f) { return formats_[static_cast<size_t>(f)]; }
    const FormatState& State(AdFormat f) const { return formats_[static_cast<size_t>(f)]; }
    bool IsReady(AdFormat format, const std::string& unit) const;
    void Load(AdFormat format, const std::string& unit);
    void Answer(AdFormat format, bool filled);
    void Show(AdFormat format, const std::string& unit, const std::string& placement);
    double Revenue(AdFormat format) const;
    double ShowSeconds(AdFormat format) const;
    MediationAdInfo MakeInfo(AdFormat format, const std::string& unit) const;
    const MediationCallbacks::Fullscreen* Callbacks(AdFormat format) const;
    /// Runs `action` on the main loop in a later frame, unless this network is gone by then.
    engine::TimerHandle Later(std::function<void(SimulatedAdNetwork&)> action, double seconds = 0.0);
    /// Shows or removes the strip; an impression is paid when it turns visible and for each fresh load.
    void UpdateBannerVisibility(bool freshLoad);
    void ScheduleBannerRefresh();
    void BuildPanel();
    void RemovePanel();

    SimulatedAdNetworkSettings settings_;
    MediationCallbacks callbacks_;
    std::array<FormatState, 4> formats_;
    BannerState banner_;
    std::optional<Showing> showing_;
    bool bannerVisible_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    bool hasUserConsent_ = false;
    bool doNotSell_ = false;
    bool creativeDebugger_ = false;
    bool verbose_ = false;
    std::string userId_;
    engine::RandomGenerator random_;
    engine::NodeRef panel_;
    engine::NodeRef bannerNode_;
};

/// The full-screen ad on screen: counts down, keeps itself above everything, closes on its button.
class SimulatedAdPanel : public engine::Component {
  public:
    const char* TypeName() const override { return "SimulatedAdPanel"; }
    void OnEnable() override;
    void OnDisable() override { countingDown_.Release(); }
    void Update(float deltaTime) override;
    std::weak_ptr<SimulatedAdNetwork> network;

  private:
    /// The countdown runs frame by frame.
    engine::FrameRequest countingDown_;
};

}  // namespace Orvane::Toolkits
