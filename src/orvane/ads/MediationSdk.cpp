/*
 * Gives the mediation types their log text and holds the one SDK object the ad code talks to. Get,
 * Installed and Install work on the same slot: Get fills it when it is null, Installed only looks,
 * and Install replaces what is there.
 */
#include "orvane/ads/MediationSdk.h"

#include <fmt/format.h>

#include "orvane/ads/SimulatedAdNetwork.h"

#include "engine/RunScope.h"

namespace Orvane::Toolkits {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::AppOpen:
            return "AppOpen";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks enum switches can point at a format without a name.
    return "";
}

const char* MediationErrorCodeName(MediationErrorCode code) {
    switch (code) {
        case MediationErrorCode::Unspecified:
            return "Unspecified";
        case MediationErrorCode::NoFill:
            return "NoFill";
        case MediationErrorCode::NoNetwork:
            return "NoNetwork";
        case MediationErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case MediationErrorCode::InvalidAdUnit:
            return "InvalidAdUnit";
        case MediationErrorCode::NotInitialized:
            return "NotInitialized";
        case MediationErrorCode::FullscreenAdAlreadyShowing:
            return "FullscreenAdAlreadyShowing";
        case MediationErrorCode::FullscreenAdNotReady:
            return "FullscreenAdNotReady";
        case MediationErrorCode::AdDisplayFailed:
            return "AdDisplayFailed";
    }
    return "Unspecified";
}

std::string MediationAdInfo::ToString() const {
    return fmt::format(
        "[AdInfo adUnitIdentifier: {}, adFormat: {}, networkName: {}, networkPlacement: {}, placement: {}, "
        "revenue: {}]",
        adUnitIdentifier, adFormat, networkName, networkPlacement, placement, revenue);
}

std::string MediationErrorInfo::ToString() const {
    return fmt::format("[ErrorInfo code: {}, message: {}]", MediationErrorCodeName(code), message);
}

std::string MediationReward::ToString() const {
    return fmt::format("[Reward label: {}, amount: {}]", label, amount);
}

namespace {
std::shared_ptr<IMediationSdk>& TheSdk() {
    static engine::RunLocal<std::shared_ptr<IMediationSdk>> sdk;
    return sdk;
}
}  // namespace

std::shared_ptr<IMediationSdk> MediationSdk::Get() {
    auto& sdk = TheSdk();
    // The simulated network must be owned by a shared_ptr, because its delayed work holds weak
    // pointers to itself.
    if (!sdk) sdk = std::make_shared<SimulatedAdNetwork>();
    return sdk;
}

std::shared_ptr<IMediationSdk> MediationSdk::Installed() {
    return TheSdk();
}

void MediationSdk::Install(std::shared_ptr<IMediationSdk> sdk) {
    // The slot lets go of the old SDK here. A simulated network that nobody else holds is
    // destroyed at this point, with its timers and nodes.
    TheSdk() = std::move(sdk);
}

}  // namespace Orvane::Toolkits
