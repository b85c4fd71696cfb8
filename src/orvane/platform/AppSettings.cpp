#include "orvane/platform/AppSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "orvane/platform/JsonRead.h"

namespace Orvane::Toolkits {

const std::array<const char*, kPlatformCount> AppSettings::platformStrs = {
    "Preinstalled", "PreinstalledPAI", "GooglePlay", "AppleStore", "GetApps", "vivo", "vivoGP", "Flat"};

const std::array<const char*, 5> AppSettings::adsMediatonStrs = {"KoviAds", "IronSource", "GoogleAdmob",
                                                                 "Max(AppLovin)", "TopOn"};

std::vector<std::string> AppSettings::DefaultGdprCountries() {
    return {"AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR",
            "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PY", "RO", "SE", "SI", "SK", "IN"};
}

std::string AppSettings::currentPlatformStr() const {
    const auto i = static_cast<int32_t>(currentPlatform);
    return i >= 0 && i < kPlatformCount ? platformStrs[static_cast<size_t>(i)] : "";
}

namespace {

void Warn(const char* name, const std::string& error) {
    engine::Log::Warning(std::string("[AppSettings] ") + name + ": " + error + ", the default is kept.");
}

void ReadPlatform(const nlohmann::json& j, const char* name, Platform& field) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_string()) {
        if (auto p = PlatformFromName(it->get<std::string>())) {
            field = *p;
            return;
        }
    } else {
        int32_t n = 0;
        std::string ignored;
        if (JsonTo(*it, n, ignored) && n >= 0 && n < kPlatformCount) {
            field = static_cast<Platform>(n);
            return;
        }
    }
    Warn(name, it->dump() + " is not a platform");
}

void ReadRemoteConfigs(const nlohmann::json& j, std::vector<RemoteConfig>& field) {
    auto it = j.find("remoteConfigs");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Warn("remoteConfigs", std::string("expected an array, found ") + it->type_name());
        return;
    }
    std::vector<RemoteConfig> entries;
    for (const auto& item : *it) {
        RemoteConfig entry;
        std::string error;
        const auto name = item.is_object() ? item.find("configName") : item.end();
        const auto value = item.is_object() ? item.find("configValue") : item.end();
        if (name == item.end() || !JsonTo(*name, entry.configName, error) ||
            (value != item.end() && !JsonTo(*value, entry.configValue, error))) {
            Warn("remoteConfigs",
                 item.dump() + " is not a remote default" + (error.empty() ? "" : " (" + error + ")"));
            return;
        }
        entries.push_back(std::move(entry));
    }
    field = std::move(entries);
}

void ReadOptionalText(const nlohmann::json& j, const char* name, std::optional<std::string>& field) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_null())
        field.reset();
    else if (it->is_string())
        field = it->get<std::string>();
    else
        Warn(name, std::string("expected a string or null, found ") + it->type_name());
}

}  // namespace

nlohmann::ordered_json AppSettings::ToJson() const {
    nlohmann::ordered_json j;
    j["debugEnabled"] = debugEnabled;
    j["currentPlatform"] = static_cast<int32_t>(currentPlatform);
    j["includePAI"] = includePAI;
    j["targetFrameRate"] = targetFrameRate;
    j["screenNeverSleep"] = screenNeverSleep;
    j["disableVelloAnalytics"] = disableVelloAnalytics;
    j["enableDynamicPermission"] = enableDynamicPermission;
    j["dynamicPermissions"] = dynamicPermissions;
    j["enableGDPR"] = enableGDPR;
    j["privacyPolicyURL"] = privacyPolicyURL;
    j["termsOfServiceURL"] = termsOfServiceURL;
    j["supportEmail"] = supportEmail;
    j["gdprCountries"] = gdprCountries;
    j["enableFirbaseAnalytics"] = enableFirbaseAnalytics;
    j["enableAdjustAnalytics"] = enableAdjustAnalytics;
    j["enableFacebookAnalytics"] = enableFacebookAnalytics;
    j["enableThinkingDataAnalytics"] = enableThinkingDataAnalytics;
    j["ThinkingDataAppID"] = ThinkingDataAppID;
    j["ThinkingDataServelUrl"] = ThinkingDataServelUrl;
    j["enableFirebaseMessage"] = enableFirebaseMessage;
    j["enableFirbaseRemoteConfig"] = enableFirbaseRemoteConfig;
    j["selectAdjustPlatform"] = static_cast<int32_t>(selectAdjustPlatform);
    j["adjustSettings"] =
        adjustSettings ? nlohmann::ordered_json(*adjustSettings) : nlohmann::ordered_json(nullptr);
    auto& configs = j["remoteConfigs"] = nlohmann::ordered_json::array();
    for (const auto& c : remoteConfigs)
        configs.push_back({{"configName", c.configName}, {"configValue", c.configValue}});
    j["enableInAppAds"] = enableInAppAds;
    j["adSettingInfo"] = adSettingInfo.ToJson();
    j["enableInAppPurchase"] = enableInAppPurchase;
    j["enableGooglePlayLogin"] = enableGooglePlayLogin;
    j["enableGooglePlayLeaderboard"] = enableGooglePlayLeaderboard;
    j["enableLocalData"] = enableLocalData;
    j["enableVelloMvvm"] = enableVelloMvvm;
    j["enableDebugConsole"] = enableDebugConsole;
    return j;
}

AppSettings AppSettings::FromJson(const nlohmann::json& json) {
    AppSettings s;
    if (!json.is_object()) {
        engine::Log::Warning(std::string("[AppSettings] expected an object, found ") + json.type_name() +
                             ", the defaults are kept.");
        return s;
    }
    ReadSetting(json, "debugEnabled", s.debugEnabled, "AppSettings");
    ReadPlatform(json, "currentPlatform", s.currentPlatform);
    ReadSetting(json, "includePAI", s.includePAI, "AppSettings");
    ReadSetting(json, "targetFrameRate", s.targetFrameRate, "AppSettings");
    ReadSetting(json, "screenNeverSleep", s.screenNeverSleep, "AppSettings");
    ReadSetting(json, "disableVelloAnalytics", s.disableVelloAnalytics, "AppSettings");
    ReadSetting(json, "enableDynamicPermission", s.enableDynamicPermission, "AppSettings");
    ReadSetting(json, "dynamicPermissions", s.dynamicPermissions, "AppSettings");
    ReadSetting(json, "enableGDPR", s.enableGDPR, "AppSettings");
    ReadSetting(json, "privacyPolicyURL", s.privacyPolicyURL, "AppSettings");
    ReadSetting(json, "termsOfServiceURL", s.termsOfServiceURL, "AppSettings");
    ReadSetting(json, "supportEmail", s.supportEmail, "AppSettings");
    ReadSetting(json, "gdprCountries", s.gdprCountries, "AppSettings");
    ReadSetting(json, "enableFirbaseAnalytics", s.enableFirbaseAnalytics, "AppSettings");
    ReadSetting(json, "enableAdjustAnalytics", s.enableAdjustAnalytics, "AppSettings");
    ReadSetting(json, "enableFacebookAnalytics", s.enableFacebookAnalytics, "AppSettings");
    ReadSetting(json, "enableThinkingDataAnalytics", s.enableThinkingDataAnalytics, "AppSettings");
    ReadSetting(json, "ThinkingDataAppID", s.ThinkingDataAppID, "AppSettings");
    ReadSetting(json, "ThinkingDataServelUrl", s.ThinkingDataServelUrl, "AppSettings");
    ReadSetting(json, "enableFirebaseMessage", s.enableFirebaseMessage, "AppSettings");
    ReadSetting(json, "enableFirbaseRemoteConfig", s.enableFirbaseRemoteConfig, "AppSettings");
    ReadPlatform(json, "selectAdjustPlatform", s.selectAdjustPlatform);
    ReadOptionalText(json, "adjustSettings", s.adjustSettings);
    ReadRemoteConfigs(json, s.remoteConfigs);
    ReadSetting(json, "enableInAppAds", s.enableInAppAds, "AppSettings");
    if (auto it = json.find("adSettingInfo"); it != json.end())
        s.adSettingInfo = AdSettingInfo::FromJson(*it);
    ReadSetting(json, "enableInAppPurchase", s.enableInAppPurchase, "AppSettings");
    ReadSetting(json, "enableGooglePlayLogin", s.enableGooglePlayLogin, "AppSettings");
    ReadSetting(json, "enableGooglePlayLeaderboard", s.enableGooglePlayLeaderboard, "AppSettings");
    ReadSetting(json, "enableLocalData", s.enableLocalData, "AppSettings");
    ReadSetting(json, "enableVelloMvvm", s.enableVelloMvvm, "AppSettings");
    ReadSetting(json, "enableDebugConsole", s.enableDebugConsole, "AppSettings");
    return s;
}

namespace {
struct Cache {
    bool loaded = false;
    std::optional<AppSettings> settings;
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}
}  // namespace

AppSettings* AppSettings::Get() {
    Cache& cache = TheCache();
    if (!cache.loaded) {
        cache.loaded = true;
        // A record that is not JSON was logged by the resources; it counts as missing.
        if (auto json = engine::Resources::LoadJson("AppSettings"); json && json->is_object()) {
            cache.settings = FromJson(*json);
        } else if (json) {
            engine::Log::Warning(std::string("[AppSettings] expected an object, found ") + json->type_name());
        }
    }
    return cache.settings ? &*cache.settings : nullptr;
}

void AppSettings::Install(std::optional<AppSettings> settings) {
    Cache& cache = TheCache();
    cache.loaded = true;
    cache.settings = std::move(settings);
}

void AppSettings::Reset() {
    TheCache() = Cache{};
}

}  // namespace Orvane::Toolkits
