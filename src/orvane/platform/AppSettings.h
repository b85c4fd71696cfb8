#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orvane/ads/AdSettingInfo.h"
#include "orvane/platform/Platform.h"

namespace Orvane::Toolkits {

/// An in-app default of the remote configuration, handed to the remote service and refreshed from it
/// after a fetch.
struct RemoteConfig {
    std::string configName;
    double configValue = 0.0;
    bool operator==(const RemoteConfig&) const = default;
};

/// Carried only: nothing sends these anywhere.
struct AdjustEventPair {
    std::string eventName;
    std::string eventToken;
};
struct AdjustSettings {
    std::string token;
    std::vector<AdjustEventPair> adjustEvents;
};
struct AdjustInfo {
    Platform platform = Platform::GOOGLEPLAY;
    std::string token;
    std::vector<AdjustEventPair> adjustEvents;
};

/// The toolkit's app-level switches, loaded by name ("AppSettings", assets/config/AppSettings.json) on
/// first use and kept for the run. Members the file lacks keep the defaults below; a member of the wrong
/// kind keeps its default too, with a warning.
struct AppSettings {
    bool debugEnabled = false;
    Platform currentPlatform = Platform::GOOGLEPLAY;
    bool includePAI = false;
    int targetFrameRate = 60;
    bool screenNeverSleep = true;
    bool disableVelloAnalytics = true;
    bool enableDynamicPermission = true;
    std::vector<std::string> dynamicPermissions{"android.permission.READ_PHONE_STATE"};
    bool enableGDPR = true;
    std::string privacyPolicyURL = "https://www.tavrin.example/privacy-policy.html";
    std::string termsOfServiceURL = "https://www.tavrin.example/terms-of-service.html";
    /// Where the settings page's "contact us" writes to.
    std::string supportEmail = "tavrin.support@example.com";
    std::vector<std::string> gdprCountries = DefaultGdprCountries();
    bool enableFirbaseAnalytics = true;
    bool enableAdjustAnalytics = true;
    bool enableFacebookAnalytics = true;
    bool enableThinkingDataAnalytics = false;
    std::string ThinkingDataAppID = "5f0c2d8e9a3b47c6b1e4d7a2f8c3e9b0";
    std::string ThinkingDataServelUrl = "https://receiver.tavrin.example";
    bool enableFirebaseMessage = false;
    bool enableFirbaseRemoteConfig = true;
    Platform selectAdjustPlatform = Platform::GOOGLEPLAY;
    /// The name of an AdjustSettings record, when one is referenced.
    std::optional<std::string> adjustSettings;
    std::vector<RemoteConfig> remoteConfigs{{"IS_TIME", 30.0}, {"IS_LEVEL", 6.0}};
    bool enableInAppAds = true;
    AdSettingInfo adSettingInfo;
    bool enableInAppPurchase = false;
    bool enableGooglePlayLogin = false;
    bool enableGooglePlayLeaderboard = false;
    bool enableLocalData = true;
    bool enableVelloMvvm = false;
    bool enableDebugConsole = false;

    /// The countries where the privacy rule must be accepted before the services start ("PY", not "PT").
    static std::vector<std::string> DefaultGdprCountries();
    /// Indexed by Platform.
    static const std::array<const char*, kPlatformCount> platformStrs;
    /// Ad mediations the toolkit knows (not read by the game).
    static const std::array<const char*, 5> adsMediatonStrs;
    std::string currentPlatformStr() const;

    /// Every field under its own name, in declaration order (platforms by number).
    nlohmann::ordered_json ToJson() const;
    /// Starts from the defaults and takes what `json` holds. Platforms may be numbers or enumerator names.
    static AppSettings FromJson(const nlohmann::json& json);

    // --- the record of the run ---

    /// The record, loaded from the resources on first use; null when there is no "AppSettings" record
    /// (or it is not a JSON object). The answer is kept for the run, the missing case included.
    static AppSettings* Get();
    /// Puts `settings` in place of the loaded record (nullopt: as if the record were missing).
    static void Install(std::optional<AppSettings> settings);
    /// Forgets the record so that the next Get loads it again (a new run in the same process).
    static void Reset();
};

}  // namespace Orvane::Toolkits
