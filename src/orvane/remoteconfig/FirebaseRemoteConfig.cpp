/*
 * Runs a start-up chain in which each step begins in the completion of the one before: defaults
 * are built from the app settings and installed, a fetch runs, its status is checked, the values
 * are activated, and numbers are copied back into the settings before onSyncConfig is called. One
 * flag is set when the defaults are in and another when activation completes; the typed getters do
 * not consult the service until both are set. State is static and run-scoped, and requests go
 * through the one installed service.
 */
#include "orvane/remoteconfig/FirebaseRemoteConfig.h"

#include <exception>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/RunScope.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/remoteconfig/FileRemoteConfigService.h"

namespace Orvane::Toolkits {

namespace {
std::shared_ptr<IRemoteConfigService>& TheRemoteConfigService() {
    // A function-local static is built on first use, so callers do not depend on the order of
    // static initialisation.
    static engine::RunLocal<std::shared_ptr<IRemoteConfigService>> service{
        engine::madeEachRun, [] { return std::make_shared<FileRemoteConfigService>(); }};
    return service;
}
}  // namespace

IRemoteConfigService& FirebaseRemoteConfig::Service() {
    return *TheRemoteConfigService();
}

void FirebaseRemoteConfig::SetService(std::shared_ptr<IRemoteConfigService> service) {
    // A null argument installs a fresh file service, which lets Service() dereference the pointer
    // without a check.
    TheRemoteConfigService() = service ? std::move(service) : std::make_shared<FileRemoteConfigService>();
}

void FirebaseRemoteConfig::Initialize() {
    engine::Log::Info("FirebaseRemoteConfig Initialize...");
    InitRemoteConfig();
}

void FirebaseRemoteConfig::InitRemoteConfig() {
    SetDefaultsConfig();
    Service().SetDefaultsAsync(defaults, [](RemoteTaskResult) {
        _isReady = true;
        FetchDataAsync();
    });
}

void FirebaseRemoteConfig::SetDefaultsConfig() {
    // Clearing first keeps a name that has left the settings from lingering, and leaves the map
    // empty when there are no settings.
    defaults->clear();
    if (const AppSettings* settings = AppSettings::Get()) {
        for (const auto& entry : settings->remoteConfigs) defaults[entry.configName] = entry.configValue;
    }
}

void FirebaseRemoteConfig::FetchDataAsync() {
    Service().FetchAsync(0.0, [](RemoteTaskResult task) { FetchComplete(task); });
}

void FirebaseRemoteConfig::FetchComplete(RemoteTaskResult task) {
    if (!task.completed) {
        engine::Log::Error("Retrieval hasn't finished.");
        return;
    }
    // A completed task says only that the service finished; whether values arrived is read from
    // the fetch status. Both early returns leave _hasGotData as it was and skip activation.
    const LastFetchStatus status = Service().GetLastFetchStatus();
    if (status != LastFetchStatus::Success) {
        engine::Log::Error(fmt::format("{0} was unsuccessful\n{1}: {2}", "FetchComplete", "LastFetchStatus",
                                       LastFetchStatusName(status)));
        return;
    }
    Service().ActivateAsync([](RemoteTaskResult) {
        engine::Log::Info(fmt::format("Remote data loaded and ready for use. Last fetch time {0}.",
                                      Service().LastFetchTime().ToString()));
        // Set before the sync, so that an onSyncConfig handler can already read fetched values
        // through the getters.
        _hasGotData = true;
        SyncConfigData();
    });
}

void FirebaseRemoteConfig::SyncConfigData() {
    AppSettings* settings = AppSettings::Get();
    for (const std::string& key : Service().Keys()) {
        // Without settings there is nothing to copy into, but the callback below still runs.
        if (!settings) break;
        for (auto& entry : settings->remoteConfigs) {
            if (entry.configName != key) continue;
            // Converted only once an entry matches, so a non-numeric text under a key the settings
            // do not list cannot end the sync.
            auto value = Service().GetValue(key).DoubleValue();
            // A default the service cannot read as a number stops the sync, callback included.
            if (!value) return;
            entry.configValue = *value;
            break;
        }
    }
    if (onSyncConfig) onSyncConfig();
}

namespace {
bool HasData() {
    return FirebaseRemoteConfig::IsReady() && FirebaseRemoteConfig::HasGotData();
}
}  // namespace

std::string FirebaseRemoteConfig::GetStringConfig(const std::string& key, const std::string& defaultValue) {
    if (!HasData()) return defaultValue;
    // With data in, an unknown key gives the service's empty text, not defaultValue.
    return Service().GetValue(key).StringValue();
}

double FirebaseRemoteConfig::GetDoubleConfig(const std::string& key, double defaultValue) {
    if (!HasData()) return defaultValue;
    return Service().GetValue(key).DoubleValue().value_or(defaultValue);
}

bool FirebaseRemoteConfig::GetBoolConfig(const std::string& key, bool defaultValue) {
    if (!HasData()) return defaultValue;
    return Service().GetValue(key).BooleanValue().value_or(defaultValue);
}

bool FirebaseRemoteConfig::TryGetStringConfig(const std::string& key, std::string& out) {
    // The output is reset before any check, so a value the caller put there does not survive a
    // failed read.
    out.clear();
    if (!HasData()) return false;
    out = Service().GetValue(key).StringValue();
    // Every text is a valid string, so once data is in there is no form to fail.
    return true;
}

bool FirebaseRemoteConfig::TryGetLongConfig(const std::string& key, int64_t& out) {
    out = 0;
    if (!HasData()) return false;
    // A stored "45.5" fails here and leaves 0, while TryGetDoubleConfig reads it as 45.5.
    auto v = Service().GetValue(key).LongValue();
    if (!v) return false;
    out = *v;
    return true;
}

bool FirebaseRemoteConfig::TryGetDoubleConfig(const std::string& key, double& out) {
    out = 0.0;
    if (!HasData()) return false;
    auto v = Service().GetValue(key).DoubleValue();
    if (!v) return false;
    out = *v;
    return true;
}

bool FirebaseRemoteConfig::TryGetBoolConfig(const std::string& key, bool& out) {
    out = false;
    if (!HasData()) return false;
    auto v = Service().GetValue(key).BooleanValue();
    if (!v) return false;
    out = *v;
    return true;
}

}  // namespace Orvane::Toolkits
