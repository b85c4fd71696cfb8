#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include "engine/RunScope.h"

#include <nlohmann/json.hpp>

#include "orvane/remoteconfig/IRemoteConfigService.h"

namespace Orvane::Toolkits {

/// The toolkit's door to the remote-configuration service: installs the in-app defaults, fetches once
/// per run (always fresh), activates, and answers typed reads. Game code never calls it; CloudConfig
/// reads it once, through onSyncConfig.
class FirebaseRemoteConfig {
  public:
    /// Logs "FirebaseRemoteConfig Initialize..." and starts InitRemoteConfig.
    static void Initialize();
    /// Installs the defaults; once that completes the wrapper is ready and fetches.
    static void InitRemoteConfig();
    /// Rebuilds `defaults` from the app settings' remote defaults.
    static void SetDefaultsConfig();
    /// A fresh fetch (cache age zero); FetchComplete follows on the main loop.
    static void FetchDataAsync();
    static void FetchComplete(RemoteTaskResult task);
    /// Copies the service's values into the app settings' remote defaults, then calls onSyncConfig.
    static void SyncConfigData();

    /// `defaultValue` unless the wrapper is ready and has fetched data.
    static std::string GetStringConfig(const std::string& key, const std::string& defaultValue);
    static double GetDoubleConfig(const std::string& key, double defaultValue);
    static bool GetBoolConfig(const std::string& key, bool defaultValue);
    /// False with an empty/zero/false result unless ready with data, or when the value is not of the form.
    static bool TryGetStringConfig(const std::string& key, std::string& out);
    static bool TryGetLongConfig(const std::string& key, int64_t& out);
    static bool TryGetDoubleConfig(const std::string& key, double& out);
    static bool TryGetBoolConfig(const std::string& key, bool& out);

    static bool IsReady() { return _isReady; }
    static bool HasGotData() { return _hasGotData; }
    /// Invoked after a sync (the start-up sets CloudConfig::UpdateConfig).
    static inline engine::RunLocal<std::function<void()>> onSyncConfig;
    /// The in-app defaults last handed to the service.
    static const std::map<std::string, nlohmann::json>& Defaults() { return defaults; }

    /// The service behind the wrapper; a file service without a file until one is set.
    static IRemoteConfigService& Service();
    static void SetService(std::shared_ptr<IRemoteConfigService> service);
    /// Flags, callback and defaults back to their start (a new run in the same process).

  private:
    static inline engine::RunLocal<bool> _isReady{false};
    static inline engine::RunLocal<bool> _hasGotData{false};
    static inline engine::RunLocal<std::map<std::string, nlohmann::json>> defaults;
};

}  // namespace Orvane::Toolkits
