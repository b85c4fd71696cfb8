/*
 * Acts as an ad network inside the process: loads are answered after a latency, full-screen ads
 * appear as a panel with a countdown, and the banner as a strip. Load posts Answer, which makes a
 * format ready; Show uses that ad up, the panel's Update runs the countdown, and CloseShownAd ends
 * it. Callbacks leave through actions posted by Later, so the caller's own call has returned
 * before it hears the outcome. Loads and shows fail until initialization has succeeded. The object
 * must be owned by a shared_ptr, or its posted actions are dropped.
 */
#include "orvane/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/JsonField.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "orvane/platform/DeviceServices.h"
#include "orvane/platform/MainLoop.h"

namespace Orvane::Toolkits {

namespace {

// An empty member means the value was not given, and the settings keep their own.
struct Overrides {
    std::optional<double> fillRate;
    std::optional<double> latency;
};

// A plain static rather than a RunLocal: overrides set once apply to each later Load until they
// are set again.
Overrides& TheOverrides() {
    static Overrides overrides;
    return overrides;
}

// Clamping comes last so that an override is brought into range too: a fill rate of 1.5 ends as
// 1.0, a latency of -2 as 0.
void ApplyOverrides(SimulatedAdNetworkSettings& settings) {
    const Overrides& o = TheOverrides();
    if (o.fillRate) settings.fillRate = *o.fillRate;
    if (o.latency) settings.latency = *o.latency;
    settings.Clamp();
}

// A countdown that lands a hair above zero through float frame times still counts as over.
constexpr double kCountdownEpsilon = 1e-4;

// With the anchors on opposite corners and a zero sizeDelta, the node takes its parent's size and
// follows it.
engine::Node* Stretch(engine::Node* node) {
    auto& t = node->Layout();
    t.anchorMin = {0.0f, 0.0f};
    t.anchorMax = {1.0f, 1.0f};
    t.sizeDelta = {0.0f, 0.0f};
    t.anchoredPosition = {0.0f, 0.0f};
    return node;
}

// Both anchors sit on one point, so sizeDelta is the node's real size and the position is an
// offset from that point. {1, 1} with {-100, -100} means 100 units left of and below the parent's
// top right corner.
engine::Node* Place(engine::Node* node, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    auto& t = node->Layout();
    t.anchorMin = anchor;
    t.anchorMax = anchor;
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return node;
}

engine::Text* AddText(engine::Node& parent, const std::string& name, const std::string& text, float fontSize,
                      engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::Node* node = Place(parent.CreateChild(name), anchor, position, size);
    auto* label = node->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    return label;
}

std::string CountdownText(AdFormat format, double left, bool rewarded) {
    // Rounds up, so 4.2 s left reads as 5. Taking the epsilon off first keeps 3.00005 at 3 instead
    // of jumping to 4, and 0 stays 0.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0, left) - kCountdownEpsilon));
    if (format == AdFormat::Rewarded) {
        // The flag decides, not the seconds, so the text changes exactly when the reward has been
        // posted.
        if (rewarded) return "Reward granted";
        return fmt::format("Reward in {} s", seconds);
    }
    if (seconds <= 0) return "You can close the ad";
    return fmt::format("Ad ends in {} s", seconds);
}

const char* Title(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded:
            return "Rewarded video";
        case AdFormat::AppOpen:
            return "Welcome back ad";
        default:
            return "Interstitial ad";
    }
}

}  // namespace

// --- settings ---

void SimulatedAdNetworkSettings::Clamp() {
    // Must come before the clamp, which lets NaN through because comparisons with NaN are false.
    // Any non-finite rate becomes 1.0, so such a network fills its loads.
    if (!std::isfinite(fillRate)) fillRate = 1.0;
    fillRate = std::clamp(fillRate, 0.0, 1.0);
    // Goes over pointers so that the fields themselves are corrected. An infinite latency becomes
    // 0 rather than a load that never answers.
    for (double* t : {&initLatency, &latency, &interstitialSeconds, &rewardedSeconds, &appOpenSeconds,
                      &bannerRefreshSeconds}) {
        if (!std::isfinite(*t) || *t < 0.0) *t = 0.0;
    }
    if (!std::isfinite(bannerHeight) || bannerHeight < 0.0f) bannerHeight = 0.0f;
}

// Later sources win: the built-in defaults, then the asset, then the command line. An asset that
// is not an object leaves the defaults, and the overrides still apply.
SimulatedAdNetworkSettings SimulatedAdNetworkSettings::Load() {
    SimulatedAdNetworkSettings settings;
    if (auto json = engine::Resources::LoadJson("SimulatedAdNetwork")) {
        if (const engine::KeepDefault report("SimulatedAdNetwork"); report.IsObject(*json))
            engine::ReadFields(*json, settings, SimulatedAdNetworkSettings::Fields(), report);
    } else {
        engine::Log::Warning("No instance of SimulatedAdNetwork found, using default values");
    }
    ApplyOverrides(settings);
    return settings;
}

void SimulatedAdNetworkSettings::SetCommandLineOverrides(std::optional<double> fillRate,
                                                         std::optional<double> latency) {
    // Replaces both stored overrides at once: passing only a latency clears an earlier fill rate
    // here, though a running network keeps the rate it already has.
    TheOverrides() = Overrides{fillRate, latency};
    if (fillRate)
        engine::Log::Info(fmt::format("[SimulatedAdNetwork] fill rate {} (command line)", *fillRate));
    if (latency) engine::Log::Info(fmt::format("[SimulatedAdNetwork] latency {} s (command line)", *latency));
    // Uses Installed, not Get, so that setting overrides does not create a network. The cast gives
    // null when there is no SDK or a different one, and then only the stored values change.
    if (auto sim = std::dynamic_pointer_cast<SimulatedAdNetwork>(MediationSdk::Installed())) {
        SimulatedAdNetworkSettings settings = sim->Settings();
        ApplyOverrides(settings);
        sim->SetSettings(settings);
    }
}

// --- network ---

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkSettings settings)
    : settings_(std::move(settings)), random_(engine::Random::FreshSeed()) {
    // Nothing may be posted from the constructor: no shared_ptr owns the object yet, so Later
    // would capture an empty weak pointer and the action would be dropped.
    settings_.Clamp();
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The panel and the banner strip hang on the world's persistent root, not on this object, so
    // they have to be destroyed by hand.
    for (auto& s : formats_) s.pending.Cancel();
    banner_.refresh.Cancel();
    if (engine::Node* n = panel_.Get()) n->Destroy();
    if (engine::Node* n = bannerNode_.Get()) n->Destroy();
}

// A change reaches running work only in part: a load in flight keeps the delay it was posted with
// but reads the new fill rate when it answers, and an ad on screen keeps its countdown.
void SimulatedAdNetwork::SetSettings(SimulatedAdNetworkSettings settings) {
    settings_ = std::move(settings);
    settings_.Clamp();
}

void SimulatedAdNetwork::SetFillRate(double fillRate) {
    settings_.fillRate = fillRate;
    settings_.Clamp();
}

void SimulatedAdNetwork::SetLatency(double seconds) {
    settings_.latency = seconds;
    settings_.Clamp();
}

// Actions get the network as an argument and must not capture `this`: they may come due after it
// is gone, and are then skipped. While an action runs, the locked pointer keeps the network alive,
// even if a callback installs another SDK.
engine::TimerHandle SimulatedAdNetwork::Later(std::function<void(SimulatedAdNetwork&)> action,
                                              double seconds) {
    std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    return MainLoop::Post(
        [weak, action = std::move(action)] {
            if (auto self = weak.lock()) action(*self);
        },
        seconds);
}

void SimulatedAdNetwork::InitializeSdk() {
    // A call made while starting or after success is ignored and gets no callback of its own.
    // After a failed start both flags are false, so a new call tries again.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    Later(
        [](SimulatedAdNetwork& n) {
            // Both flags are settled before the callback, so the listener can start loading ads
            // from inside it.
            n.initializing_ = false;
            n.initialized_ = n.settings_.initSucceeds;
            if (n.verbose_)
                engine::Log::Info(fmt::format("[SimulatedAdNetwork] Initialized: {}", n.initialized_));
            if (n.callbacks_.onSdkInitialized) n.callbacks_.onSdkInitialized(n.initialized_);
        },
        settings_.initLatency);
}

void SimulatedAdNetwork::ShowMediationDebugger() {
    engine::Log::Info(fmt::format(
        "[SimulatedAdNetwork] Mediation debugger: initialized={} fillRate={} latency={}s ready: banner={} "
        "interstitial={} rewarded={} appOpen={}",
        initialized_, settings_.fillRate, settings_.latency, IsReady(AdFormat::Banner),
        IsReady(AdFormat::Interstitial), IsReady(AdFormat::Rewarded), IsReady(AdFormat::AppOpen)));
}

double SimulatedAdNetwork::Revenue(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner:
            return settings_.bannerRevenue;
        case AdFormat::Interstitial:
            return settings_.interstitialRevenue;
        case AdFormat::Rewarded:
            return settings_.rewardedRevenue;
        case AdFormat::AppOpen:
            return settings_.appOpenRevenue;
    }
    return 0.0;
}

double SimulatedAdNetwork::ShowSeconds(AdFormat format) const {
    switch (format) {
        case AdFormat::Rewarded:
            return settings_.rewardedSeconds;
        case AdFormat::AppOpen:
            return settings_.appOpenSeconds;
        default:
            return settings_.interstitialSeconds;
    }
}

// The placement stays empty until Show fills it in. The revenue is fixed here, so a loaded ad
// keeps its price when the settings change afterwards.
MediationAdInfo SimulatedAdNetwork::MakeInfo(AdFormat format, const std::string& unit) const {
    MediationAdInfo info;
    info.adUnitIdentifier = unit;
    info.adFormat = AdFormatName(format);
    info.networkName = settings_.networkName;
    info.networkPlacement = "sim_" + unit;
    info.revenue = Revenue(format);
    return info;
}

// Null for a banner, whose callbacks are a different struct; code that serves all formats handles
// the banner first. The pointer leads into callbacks_, so fetch it afresh in each action instead
// of keeping it.
const MediationCallbacks::Fullscreen* SimulatedAdNetwork::Callbacks(AdFormat format) const {
    switch (format) {
        case AdFormat::Interstitial:
            return &callbacks_.interstitial;
        case AdFormat::Rewarded:
            return &callbacks_.rewarded;
        case AdFormat::AppOpen:
            return &callbacks_.appOpen;
        case AdFormat::Banner:
            break;
    }
    return nullptr;
}

// A loaded ad belongs to the unit it was requested for: one loaded for unit "a" is not ready for
// "b", and an empty unit is never ready.
bool SimulatedAdNetwork::IsReady(AdFormat format, const std::string& unit) const {
    const FormatState& s = State(format);
    return initialized_ && s.ready && !unit.empty() && s.unit == unit;
}

// --- loads ---

void SimulatedAdNetwork::Load(AdFormat format, const std::string& unit) {
    FormatState& s = State(format);
    // Counts requests, including those rejected or ignored below.
    ++s.loadRequests;
    if (verbose_)
        engine::Log::Info(fmt::format("[SimulatedAdNetwork] Load {} {}", AdFormatName(format), unit));

    // Reports a rejected request without touching the format's state, so an earlier ad or a load
    // in flight is unaffected. The posted action copies unit and error because the caller's string
    // may be gone by then.
    auto fail = [this, format, unit](MediationErrorCode code, std::string message) {
        MediationErrorInfo error{code, std::move(message)};
        Later([format, unit, error](SimulatedAdNetwork& n) {
            if (format == AdFormat::Banner) {
                if (n.callbacks_.banner.onAdLoadFailed) n.callbacks_.banner.onAdLoadFailed(unit, error);
            } else if (auto* cb = n.Callbacks(format); cb && cb->onAdLoadFailed) {
                cb->onAdLoadFailed(unit, error);
            }
        });
    };
    if (unit.empty()) return fail(MediationErrorCode::InvalidAdUnit, "The ad unit is empty");
    if (!initialized_) return fail(MediationErrorCode::NotInitialized, "The network is not initialized");
    if (s.loading) {
        // A banner's new request replaces the old one; fullscreen formats keep the one in flight.
        if (format != AdFormat::Banner) return;
        // Without this the old timer would still fire and its Answer would finish the new request
        // too early.
        s.pending.Cancel();
    }
    // `ready` is left alone, so a banner that is reloading keeps the ad it has until the answer
    // arrives.
    s.loading = true;
    s.held = false;
    s.unit = unit;
    // A held load has no timer. It stays in the loading state until AnswerHeldLoad decides it, or
    // DestroyBanner drops it in the banner's case.
    if (s.hold) {
        s.held = true;
        return;
    }
    s.pending = Later(
        [format](SimulatedAdNetwork& n) {
            FormatState& st = n.State(format);
            bool filled;
            // A queued result goes before the fill rate and is used up by one timed answer. The
            // outcome is chosen when the timer fires, so results queued while a load is in flight
            // still count for it.
            if (!st.forced.empty()) {
                filled = st.forced.front();
                st.forced.pop_front();
            } else if (n.settings_.fillRate >= 1.0) {
                filled = true;
            } else if (n.settings_.fillRate <= 0.0) {
                filled = false;
            } else {
                // Only rates strictly between 0 and 1 draw a number: at 0.3, a draw of 0.25 fills
                // and one of 0.3 does not.
                filled = n.random_.Value() < n.settings_.fillRate;
            }
            n.Answer(format, filled);
        },
        settings_.latency);
}

void SimulatedAdNetwork::Answer(AdFormat format, bool filled) {
    FormatState& s = State(format);
    // An answer can outlive its request: if DestroyBanner runs after AnswerHeldLoad has posted
    // one, it finds nothing loading and must not bring the banner back.
    if (!s.loading) return;
    // Cleared before the callbacks, so that a listener may request the next load from inside them.
    s.loading = false;
    s.held = false;
    // Copied because a listener that starts a new load changes s.unit while the callback is still
    // using the string.
    const std::string unit = s.unit;
    MediationErrorInfo error{MediationErrorCode::NoFill, "No fill"};
    // Being offline overrides any fill, even a queued `true`. A load that was not going to fill
    // keeps its NoFill error.
    if (filled && !DeviceServices::Network().IsReachable()) {
        filled = false;
        error = {MediationErrorCode::NoNetwork, "No network connection"};
    }
    if (!filled) {
        // A banner that fails a refresh keeps showing the ad it has.
        if (format != AdFormat::Banner) s.ready = false;
        if (format == AdFormat::Banner) {
            if (callbacks_.banner.onAdLoadFailed) callbacks_.banner.onAdLoadFailed(unit, error);
        } else if (auto* cb = Callbacks(format); cb && cb->onAdLoadFailed) {
            cb->onAdLoadFailed(unit, error);
        }
        return;
    }
    s.ready = true;
    s.info = MakeInfo(format, unit);
    const MediationAdInfo info = s.info;
    if (format == AdFormat::Banner) {
        // A refresh of a banner on screen pays its impression here; a first load pays when it is shown.
        UpdateBannerVisibility(true);
        if (callbacks_.banner.onAdLoaded) callbacks_.banner.onAdLoaded(unit, info);
    } else if (auto* cb = Callbacks(format); cb && cb->onAdLoaded) {
        cb->onAdLoaded(unit, info);
    }
}

// Affects only loads started afterwards. A timer already running still answers, and a load already
// held stays held when holding is switched off.
void SimulatedAdNetwork::HoldLoads(AdFormat format, bool hold) {
    State(format).hold = hold;
}

bool SimulatedAdNetwork::HasHeldLoad(AdFormat format) const {
    return State(format).held;
}

// True means that an answer was posted, not that it was delivered. `held` drops at once, so a
// second call returns false, while `loading` stays set because Answer needs it.
bool SimulatedAdNetwork::AnswerHeldLoad(AdFormat format, bool filled) {
    FormatState& s = State(format);
    if (!s.held) return false;
    s.held = false;
    Later([format, filled](SimulatedAdNetwork& n) { n.Answer(format, filled); });
    return true;
}

void SimulatedAdNetwork::QueueLoadResults(AdFormat format, std::initializer_list<bool> results) {
    // Appended to earlier results. After {false, true} the next timed load fails, the one after it
    // fills if the network is reachable, and then the fill rate decides again.
    for (bool r : results) State(format).forced.push_back(r);
}

void SimulatedAdNetwork::PayImpression(AdFormat format) {
    const FormatState& s = State(format);
    if (!s.ready && !(showing_ && showing_->format == format)) return;
    // The ad on screen goes first: Show has already cleared its `ready` flag, and its record
    // carries the placement.
    const MediationAdInfo info = (showing_ && showing_->format == format) ? showing_->info : s.info;
    const std::string unit = info.adUnitIdentifier;
    Later([format, unit, info](SimulatedAdNetwork& n) {
        if (format == AdFormat::Banner) {
            if (n.callbacks_.banner.onAdRevenuePaid) n.callbacks_.banner.onAdRevenuePaid(unit, info);
        } else if (auto* cb = n.Callbacks(format); cb && cb->onAdRevenuePaid) {
            cb->onAdRevenuePaid(unit, info);
        }
    });
}

// --- full-screen ads ---

std::optional<AdFormat> SimulatedAdNetwork::ShowingFormat() const {
    if (!showing_) return std::nullopt;
    return showing_->format;
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string& unit, const std::string& placement) {
    FormatState& s = State(format);
    // The display failure callback takes an ad record too, so one is made up when nothing is
    // loaded.
    MediationAdInfo info = s.ready ? s.info : MakeInfo(format, unit);
    info.placement = placement;
    if (verbose_)
        engine::Log::Info(
            fmt::format("[SimulatedAdNetwork] Show {} {} {}", AdFormatName(format), unit, placement));

    auto fail = [this, format, unit, info](MediationErrorCode code, std::string message) {
        MediationErrorInfo error{code, std::move(message)};
        Later([format, unit, info, error](SimulatedAdNetwork& n) {
            if (auto* cb = n.Callbacks(format); cb && cb->onAdDisplayFailed)
                cb->onAdDisplayFailed(unit, error, info);
        });
    };
    // The first failing check names the error: with another ad on screen the caller hears
    // FullscreenAdAlreadyShowing even if its own ad is not loaded.
    if (!initialized_) return fail(MediationErrorCode::NotInitialized, "The network is not initialized");
    if (showing_) return fail(MediationErrorCode::FullscreenAdAlreadyShowing, "Another ad is on screen");
    if (!IsReady(format, unit)) return fail(MediationErrorCode::FullscreenAdNotReady, "No ad is loaded");
    // Cleared before the forced failure below, so a failed display uses the ad up as well and a
    // new one has to be loaded.
    s.ready = false;
    if (s.failNextShow) {
        s.failNextShow = false;
        return fail(MediationErrorCode::AdDisplayFailed, "The ad could not be displayed");
    }
    // Set before BuildPanel, which reads the format, placement and time left from it.
    showing_ = Showing{format, info, ShowSeconds(format), false};
    BuildPanel();
    // Displayed and revenue share one action, so a listener hears them in that order.
    Later([format, unit, info](SimulatedAdNetwork& n) {
        const auto* cb = n.Callbacks(format);
        if (!cb) return;
        if (cb->onAdDisplayed) cb->onAdDisplayed(unit, info);
        if (cb->onAdRevenuePaid) cb->onAdRevenuePaid(unit, info);
    });
    // A video with nothing to count down earns its reward at once.
    if (showing_->left <= kCountdownEpsilon) AdvanceCountdown(0.0);
}

// Called by the panel each frame. Reaching zero does not close the ad; that is left to
// CloseShownAd.
void SimulatedAdNetwork::AdvanceCountdown(double seconds) {
    if (!showing_) return;
    Showing& shown = *showing_;
    shown.left = std::max(0.0, shown.left - seconds);
    if (shown.left <= kCountdownEpsilon) {
        shown.left = 0.0;
        // The flag lets the reward out once, although this runs again on later frames with the
        // time at zero. A video closed before this point sends no reward.
        if (shown.format == AdFormat::Rewarded && !shown.rewarded) {
            shown.rewarded = true;
            const MediationAdInfo info = shown.info;
            Later([info](SimulatedAdNetwork& n) {
                if (n.callbacks_.rewarded.onAdReceivedReward)
                    n.callbacks_.rewarded.onAdReceivedReward(info.adUnitIdentifier,
                                                             MediationReward{"reward", 1}, info);
            });
        }
    }
    // The countdown works without a panel; only its text needs one. The child names looked up here
    // must match those given in BuildPanel, or the text stops changing without any error.
    if (engine::Node* panel = panel_.Get()) {
        if (engine::Node* countdown = panel->FindChild("Countdown")) {
            if (auto* text = countdown->GetComponent<engine::Text>())
                text->text = CountdownText(shown.format, shown.left, shown.rewarded);
        }
        // One state at a time: once the reward is in, the line asking to watch on goes.
        if (engine::Node* hint = panel->FindChild("Reward")) hint->SetActive(!shown.rewarded);
    }
}

bool SimulatedAdNetwork::CloseShownAd() {
    if (!showing_) return false;
    // Copied and cleared before the callback is posted, so by the time a listener hears onAdHidden
    // another ad can be shown. Nothing here checks the countdown, so an ad can be closed at any
    // moment.
    const Showing shown = *showing_;
    showing_.reset();
    RemovePanel();
    Later([shown](SimulatedAdNetwork& n) {
        if (auto* cb = n.Callbacks(shown.format); cb && cb->onAdHidden)
            cb->onAdHidden(shown.info.adUnitIdentifier, shown.info);
    });
    return true;
}

// The ad stays on screen after a click, and its countdown goes on.
bool SimulatedAdNetwork::ClickShownAd() {
    if (!showing_) return false;
    const Showing shown = *showing_;
    Later([shown](SimulatedAdNetwork& n) {
        if (auto* cb = n.Callbacks(shown.format); cb && cb->onAdClicked)
            cb->onAdClicked(shown.info.adUnitIdentifier, shown.info);
    });
    return true;
}

void SimulatedAdNetwork::BuildPanel() {
    // Without panels or a world, the ad still counts as showing and must be ended through
    // CloseShownAd.
    if (!settings_.showPanels || !showing_) return;
    engine::World* world = engine::World::Current();
    if (!world) return;
    RemovePanel();
    const Showing& shown = *showing_;
    engine::Node* panel = Stretch(world->PersistentRoot().CreateChild("[SimulatedAd]"));
    panel->SetAsLastSibling();
    panel_ = panel->Ref();
    // The backdrop catches every touch, so nothing of the game underneath reacts while the ad is up.
    auto* backdrop = panel->AddComponent<engine::Image>();
    backdrop->color = {0.06f, 0.07f, 0.10f, 0.96f};
    backdrop->raycastTarget = true;
    auto* component = panel->AddComponent<SimulatedAdPanel>();
    // A weak pointer, so the panel does not keep a replaced network alive.
    component->network = weak_from_this();

    AddText(*panel, "Title", Title(shown.format), 72.0f, {0.5f, 1.0f}, {0.0f, -260.0f}, {960.0f, 120.0f})
        ->bold = true;
    AddText(*panel, "Network", settings_.networkName + " · " + shown.info.placement, 40.0f, {0.5f, 1.0f},
            {0.0f, -360.0f}, {960.0f, 60.0f});

    engine::Node* picture =
        Place(panel->CreateChild("Picture"), {0.5f, 0.5f}, {0.0f, 60.0f}, {820.0f, 820.0f});
    auto* pictureImage = picture->AddComponent<engine::Image>();
    pictureImage->color = shown.format == AdFormat::Rewarded ? engine::Color{0.95f, 0.70f, 0.20f, 1.0f}
                                                             : engine::Color{0.25f, 0.55f, 0.95f, 1.0f};
    pictureImage->raycastTarget = false;
    AddText(*picture, "Label", "AD", 220.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 300.0f})->bold = true;

    // Filled in at once so that the first frame is right: an interstitial of 5 s starts with "Ad
    // ends in 5 s".
    AddText(*panel, "Countdown", CountdownText(shown.format, shown.left, shown.rewarded), 56.0f, {0.5f, 0.0f},
            {0.0f, 360.0f}, {960.0f, 100.0f});
    if (shown.format == AdFormat::Rewarded)
        AddText(*panel, "Reward", "Watch to the end to earn the reward", 40.0f, {0.5f, 0.0f}, {0.0f, 270.0f},
                {960.0f, 60.0f});

    engine::Node* close =
        Place(panel->CreateChild("BtnClose"), {1.0f, 1.0f}, {-100.0f, -100.0f}, {130.0f, 130.0f});
    auto* closeImage = close->AddComponent<engine::Image>();
    closeImage->color = {1.0f, 1.0f, 1.0f, 0.9f};
    auto* button = close->AddComponent<engine::Button>();
    // The handler stays connected as long as the button exists, which may be longer than the
    // network, so it holds a weak pointer.
    std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    button->onClick.ConnectForever([weak] {
        if (auto self = weak.lock()) self->CloseShownAd();
    });
    AddText(*close, "Label", "X", 72.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {130.0f, 130.0f})->color = {0.1f, 0.1f,
                                                                                                 0.1f, 1.0f};
}

void SimulatedAdNetwork::RemovePanel() {
    if (engine::Node* n = panel_.Get()) n->Destroy();
    panel_ = {};
}

void SimulatedAdPanel::OnEnable() {
    // The countdown moves only in Update, so the panel asks for frames and keeps what it is given
    // in a member.
    if (engine::World* world = GetWorld()) countingDown_ = world->RequestFrames();
}

void SimulatedAdPanel::Update(float deltaTime) {
    auto net = network.lock();
    if (!net) return;
    engine::Node* node = GetNode();
    // Moves the panel back on top when a sibling was added after it: at index 1 of 3 children it
    // is not at 2, so it goes last. The test avoids reordering on each frame.
    if (node->Parent() && node->SiblingIndex() != static_cast<int>(node->Parent()->ChildCount()) - 1)
        node->SetAsLastSibling();
    net->AdvanceCountdown(deltaTime);
}

// --- banner ---

void SimulatedAdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
    // Only records the banner. The strip is built in UpdateBannerVisibility.
    banner_.created = true;
    banner_.unit = unit;
    banner_.position = position;
    State(AdFormat::Banner).unit = unit;
}

void SimulatedAdNetwork::StopBannerAutoRefresh(const std::string&) {
    // Nothing in CreateBanner or DestroyBanner turns this on again, so the choice also holds for a
    // banner that is made anew.
    banner_.autoRefresh = false;
    banner_.refresh.Cancel();
}

void SimulatedAdNetwork::SetBannerExtraParameter(const std::string&, const std::string& key,
                                                 const std::string& value) {
    // Overwrites an existing key, so each key is in the list at most once and the lookup can stop
    // at the first match.
    for (auto& [k, v] : banner_.extras)
        if (k == key) {
            v = value;
            return;
        }
    banner_.extras.emplace_back(key, value);
}

std::string SimulatedAdNetwork::BannerExtraParameter(const std::string& key) const {
    for (const auto& [k, v] : banner_.extras)
        if (k == key) return v;
    // An unset key and one set to an empty value look the same to the caller.
    return {};
}

void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string&, engine::Color color) {
    // Kept for a strip that is built later; the lines below recolour the one on screen.
    banner_.background = color;
    if (engine::Node* n = bannerNode_.Get())
        if (auto* image = n->GetComponent<engine::Image>()) image->color = color;
}

void SimulatedAdNetwork::LoadBanner(const std::string& unit) {
    // A destroyed banner is made again where it was, so a reload after a failure always has one.
    if (!banner_.created) CreateBanner(unit, banner_.position);
    Load(AdFormat::Banner, unit);
}

void SimulatedAdNetwork::ShowBanner(const std::string&) {
    if (!banner_.created) return;
    // Remembers the wish even when no ad has loaded yet; Answer checks the visibility again after
    // a filled load.
    banner_.shown = true;
    UpdateBannerVisibility(false);
}

void SimulatedAdNetwork::HideBanner(const std::string&) {
    // Only the wish is withdrawn. A loaded ad and a load in flight are kept for the next
    // ShowBanner.
    banner_.shown = false;
    UpdateBannerVisibility(false);
}

void SimulatedAdNetwork::DestroyBanner(const std::string&) {
    FormatState& s = State(AdFormat::Banner);
    // The cancelled load gets no callback, neither loaded nor failed. Position, colour, extra
    // parameters and the refresh choice are kept for a later LoadBanner.
    s.pending.Cancel();
    s.loading = false;
    s.held = false;
    s.ready = false;
    banner_.created = false;
    banner_.shown = false;
    UpdateBannerVisibility(false);
}

bool SimulatedAdNetwork::ClickBanner() {
    if (!BannerVisible()) return false;
    const MediationAdInfo info = State(AdFormat::Banner).info;
    Later([info](SimulatedAdNetwork& n) {
        if (n.callbacks_.banner.onAdClicked) n.callbacks_.banner.onAdClicked(info.adUnitIdentifier, info);
    });
    return true;
}

// Brings strip, impression and refresh timer in line with BannerVisible. Call it after each change
// to the banner's state; `freshLoad` marks a newly filled ad.
void SimulatedAdNetwork::UpdateBannerVisibility(bool freshLoad) {
    const bool visible = BannerVisible();
    const bool wasVisible = bannerVisible_;
    bannerVisible_ = visible;
    if (!visible) {
        banner_.refresh.Cancel();
        if (engine::Node* n = bannerNode_.Get()) n->Destroy();
        bannerNode_ = {};
        return;
    }
    // The strip is built once and survives refreshes, so a changed bannerHeight shows only after
    // the banner has been hidden and shown again.
    if (settings_.showPanels && !bannerNode_.Get()) {
        if (engine::World* world = engine::World::Current()) {
            engine::Node* strip = world->PersistentRoot().CreateChild("[SimulatedBanner]");
            auto& t = strip->Layout();
            const bool top = banner_.position == BannerPosition::TopCenter;
            // Stretched across the width but pinned to one edge, with the pivot on that edge so
            // that it grows inwards: a bottom banner of height 150 covers the lowest 150 units.
            t.anchorMin = {0.0f, top ? 1.0f : 0.0f};
            t.anchorMax = {1.0f, top ? 1.0f : 0.0f};
            t.pivot = {0.5f, top ? 1.0f : 0.0f};
            t.sizeDelta = {0.0f, settings_.bannerHeight};
            auto* image = strip->AddComponent<engine::Image>();
            image->color = banner_.background;
            auto* button = strip->AddComponent<engine::Button>();
            std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
            button->onClick.ConnectForever([weak] {
                if (auto self = weak.lock()) self->ClickBanner();
            });
            engine::Node* face = Stretch(strip->CreateChild("Face"));
            auto* faceImage = face->AddComponent<engine::Image>();
            faceImage->color = {0.20f, 0.62f, 0.36f, 1.0f};
            // Lets touches pass to the strip behind it, which carries the button.
            faceImage->raycastTarget = false;
            AddText(*face, "Label", "Test banner · " + settings_.networkName, 44.0f, {0.5f, 0.5f},
                    {0.0f, 0.0f}, {1000.0f, settings_.bannerHeight});
            bannerNode_ = strip->Ref();
            // Full-screen ads stay above the banner.
            if (engine::Node* panel = panel_.Get()) panel->SetAsLastSibling();
        }
    }
    // Showing a banner that is already visible does nothing here, so it pays no second impression
    // and does not put off the refresh. Becoming visible or receiving a new ad does both once.
    if (!wasVisible || freshLoad) {
        PayImpression(AdFormat::Banner);
        ScheduleBannerRefresh();
    }
}

void SimulatedAdNetwork::ScheduleBannerRefresh() {
    // At most one refresh timer exists. When it fires, Load leads to Answer, and a filled answer
    // for a visible banner comes back here to set the next one.
    banner_.refresh.Cancel();
    if (!banner_.autoRefresh || settings_.bannerRefreshSeconds <= 0.0) return;
    banner_.refresh = Later(
        [](SimulatedAdNetwork& n) {
            // Checked again when the timer fires, and the unit is read then too, so the refresh
            // follows the banner's current state.
            if (n.BannerVisible()) n.Load(AdFormat::Banner, n.banner_.unit);
        },
        settings_.bannerRefreshSeconds);
}

}  // namespace Orvane::Toolkits
