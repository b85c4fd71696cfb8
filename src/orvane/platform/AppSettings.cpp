/*
 * Reads the app-level settings record from JSON, writes it back and keeps one copy for the run.
 * Reading starts from the struct's defaults and lets each known member override its own, so a
 * partly wrong record still yields usable settings. The key strings in FromJson and ToJson must
 * match, odd spellings included; a key changed on one side counts as missing and leaves the
 * default. Get, Install and Reset share one cache, in which "not loaded yet" and "loaded but
 * missing" are separate states.
 */
#include "orvane/platform/AppSettings.h"

#include <nlohmann/json.hpp>

#include "engine/JsonField.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace Orvane::Toolkits {

// The order must follow the numeric values of Platform, since currentPlatformStr uses the value as
// the index.
const std::array<const char*, kPlatformCount> AppSettings::platformStrs = {
    "Preinstalled", "PreinstalledPAI", "GooglePlay", "AppleStore", "GetApps", "vivo", "vivoGP", "Flat"};

const std::array<const char*, 5> AppSettings::adsMediatonStrs = {"KoviAds", "IronSource", "GoogleAdmob",
                                                                 "Max(AppLovin)", "TopOn"};

std::vector<std::string> AppSettings::DefaultGdprCountries() {
    return {"AT", "BE", "BG", "CH", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR",
            "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PY", "RO", "SE", "SI", "SK", "IN"};
}

// Gives an empty text for a value outside the table, which an enum can hold after a cast from a
// number; the range is checked before the value is used as an index.
std::string AppSettings::currentPlatformStr() const {
    const auto i = static_cast<int32_t>(currentPlatform);
    return i >= 0 && i < kPlatformCount ? platformStrs[static_cast<size_t>(i)] : "";
}

namespace {

// A missing member leaves `field` alone without a report. A text is matched by name; anything else
// must convert to a number from 0 to kPlatformCount - 1. Both kinds of failure fall through to the
// one report at the end, and the field keeps its value.
void ReadPlatform(const nlohmann::json& j, const char* name, Platform& field,
                  const engine::FieldReport& report) {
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
        if (engine::JsonTo(*it, n, ignored) && n >= 0 && n < kPlatformCount) {
            field = static_cast<Platform>(n);
            return;
        }
    }
    report.Mismatch({name, "a platform", it->dump() + " is not a platform"});
}

void ReadRemoteConfigs(const nlohmann::json& j, std::vector<RemoteConfig>& field,
                       const engine::FieldReport& report) {
    auto it = j.find("remoteConfigs");
    if (it == j.end()) return;
    if (!it->is_array()) {
        report.Mismatch(
            {"remoteConfigs", "a list", std::string("expected an array, found ") + it->type_name()});
        return;
    }
    // Entries are gathered aside and moved in at the end, so one bad entry rejects the whole list
    // and the earlier values stay complete. An empty array is valid and replaces the defaults with
    // no entries.
    std::vector<RemoteConfig> entries;
    for (const auto& item : *it) {
        RemoteConfig entry;
        std::string error;
        // For an item that is not an object both lookups give end(), which the name test below
        // rejects. The name is required, while a missing value keeps 0.0: {"configName": "A"} is
        // taken as A with 0.0.
        const auto name = item.is_object() ? item.find("configName") : item.end();
        const auto value = item.is_object() ? item.find("configValue") : item.end();
        if (name == item.end() || !engine::JsonTo(*name, entry.configName, error) ||
            (value != item.end() && !engine::JsonTo(*value, entry.configValue, error))) {
            report.Mismatch(
                {"remoteConfigs", "a list of remote defaults",
                 item.dump() + " is not a remote default" + (error.empty() ? "" : " (" + error + ")")});
            return;
        }
        entries.push_back(std::move(entry));
    }
    field = std::move(entries);
}

// Null and missing differ here: null clears the field, while a missing member leaves it as it was.
// ToJson writes an empty field as null, so it reads back as empty.
void ReadOptionalText(const nlohmann::json& j, const char* name, std::optional<std::string>& field,
                      const engine::FieldReport& report) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_null())
        field.reset();
    else if (it->is_string())
        field = it->get<std::string>();
    else
        report.Mismatch(
            {name, "a text or null", std::string("expected a string or null, found ") + it->type_name()});
}

}  // namespace

// ordered_json keeps keys in the order they are first assigned, so the order of these statements
// is the order of the output; a plain json object would sort them by name.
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
    // Created as an array up front so that an empty list is written as [] and not as null. The
    // reference must not be used once another key is added to `j`, because ordered_json keeps its
    // members in a vector that may move them.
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
    // Anything but an object gives the plain defaults here; Get filters that case out beforehand
    // and answers null instead.
    if (!json.is_object()) {
        engine::Log::Warning(std::string("[AppSettings] expected an object, found ") + json.type_name() +
                             ", the defaults are kept.");
        return s;
    }
    const engine::KeepDefault report("AppSettings");
    engine::ReadField(json, "debugEnabled", s.debugEnabled, report);
    ReadPlatform(json, "currentPlatform", s.currentPlatform, report);
    engine::ReadField(json, "includePAI", s.includePAI, report);
    engine::ReadField(json, "targetFrameRate", s.targetFrameRate, report);
    engine::ReadField(json, "screenNeverSleep", s.screenNeverSleep, report);
    engine::ReadField(json, "disableVelloAnalytics", s.disableVelloAnalytics, report);
    engine::ReadField(json, "enableDynamicPermission", s.enableDynamicPermission, report);
    engine::ReadField(json, "dynamicPermissions", s.dynamicPermissions, report);
    engine::ReadField(json, "enableGDPR", s.enableGDPR, report);
    engine::ReadField(json, "privacyPolicyURL", s.privacyPolicyURL, report);
    engine::ReadField(json, "termsOfServiceURL", s.termsOfServiceURL, report);
    engine::ReadField(json, "supportEmail", s.supportEmail, report);
    engine::ReadField(json, "gdprCountries", s.gdprCountries, report);
    engine::ReadField(json, "enableFirbaseAnalytics", s.enableFirbaseAnalytics, report);
    engine::ReadField(json, "enableAdjustAnalytics", s.enableAdjustAnalytics, report);
    engine::ReadField(json, "enableFacebookAnalytics", s.enableFacebookAnalytics, report);
    engine::ReadField(json, "enableThinkingDataAnalytics", s.enableThinkingDataAnalytics, report);
    engine::ReadField(json, "ThinkingDataAppID", s.ThinkingDataAppID, report);
    engine::ReadField(json, "ThinkingDataServelUrl", s.ThinkingDataServelUrl, report);
    engine::ReadField(json, "enableFirebaseMessage", s.enableFirebaseMessage, report);
    engine::ReadField(json, "enableFirbaseRemoteConfig", s.enableFirbaseRemoteConfig, report);
    ReadPlatform(json, "selectAdjustPlatform", s.selectAdjustPlatform, report);
    ReadOptionalText(json, "adjustSettings", s.adjustSettings, report);
    ReadRemoteConfigs(json, s.remoteConfigs, report);
    engine::ReadField(json, "enableInAppAds", s.enableInAppAds, report);
    // A value of whatever kind is passed on whole, and AdSettingInfo decides what to make of it.
    if (auto it = json.find("adSettingInfo"); it != json.end())
        s.adSettingInfo = AdSettingInfo::FromJson(*it);
    engine::ReadField(json, "enableInAppPurchase", s.enableInAppPurchase, report);
    engine::ReadField(json, "enableGooglePlayLogin", s.enableGooglePlayLogin, report);
    engine::ReadField(json, "enableGooglePlayLeaderboard", s.enableGooglePlayLeaderboard, report);
    engine::ReadField(json, "enableLocalData", s.enableLocalData, report);
    engine::ReadField(json, "enableVelloMvvm", s.enableVelloMvvm, report);
    engine::ReadField(json, "enableDebugConsole", s.enableDebugConsole, report);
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
        // Set before the load, so that whatever comes of it, later calls do not load again until
        // Reset.
        cache.loaded = true;
        // A record that is not JSON was logged by the resources; it counts as missing.
        if (auto json = engine::Resources::LoadJson("AppSettings"); json && json->is_object()) {
            cache.settings = FromJson(*json);
        } else if (json) {
            engine::Log::Warning(std::string("[AppSettings] expected an object, found ") + json->type_name());
        }
    }
    // Points into the cache: Reset, and Install with nullopt, destroy the record, so the pointer
    // must not be kept across them.
    return cache.settings ? &*cache.settings : nullptr;
}

void AppSettings::Install(std::optional<AppSettings> settings) {
    Cache& cache = TheCache();
    // Marked as loaded so that the next Get answers with this value and does not read the
    // resources over it.
    cache.loaded = true;
    cache.settings = std::move(settings);
}

void AppSettings::Reset() {
    TheCache() = Cache{};
}

}  // namespace Orvane::Toolkits
