#pragma once
#include <nlohmann/json_fwd.hpp>

namespace Orvane::Toolkits {

/// The ad facade's switches and pacing values. A part of the app settings record; the remote
/// configuration overwrites the pacing values after its overlay (CloudConfig::UpdateValues), so the ad
/// facade must read the app settings' own record (AppSettings::Get()->adSettingInfo), not a copy.
struct AdSettingInfo {
    bool enableBanner = true;
    /// When false the channel switches the network's banner auto-refresh off.
    bool bannerAutoRefresh = true;
    bool enableInterstitial = true;
    bool enableRewardVideo = true;
    /// Ad on return to the foreground.
    bool enableFocusInterstitial = true;
    /// Seconds the app must have been in the background before the foreground ad.
    float focusInterstitialTime = 1.0f;
    /// Copy of the remote safe level; not read by the pacing rules.
    int protectionValue = 6;
    /// Copy of the remote interstitial frequency; not read by the pacing rules.
    int adsFrequency = 3;
    /// Copy of the remote cool-down; not read by the pacing rules.
    float adsCoolDownTime = 30.0f;

    /// Every field under its own name, in declaration order.
    nlohmann::ordered_json ToJson() const;
    /// Starts from the constructor defaults; a member that is missing keeps its default, one of the
    /// wrong kind keeps it too and is logged. Anything but an object gives the defaults (logged).
    static AdSettingInfo FromJson(const nlohmann::json& json);

    bool operator==(const AdSettingInfo&) const = default;
};

}  // namespace Orvane::Toolkits
