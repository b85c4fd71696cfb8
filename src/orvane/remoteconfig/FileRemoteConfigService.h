#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "orvane/remoteconfig/IRemoteConfigService.h"

namespace Orvane::Toolkits {

/// The desktop remote configuration: a JSON object of key → value in a file. A fetch reads the file
/// afresh; it answers in the next frame. A fetch fails (status Failure, with a warning saying why) when
/// no file is set, the file cannot be read, or it does not hold a JSON object. Values other than strings
/// are kept as their compact JSON text (45.5 → "45.5", an object → its JSON); a null value counts as
/// absent.
class FileRemoteConfigService final : public IRemoteConfigService {
  public:
    /// `path` empty: no file, every fetch fails.
    explicit FileRemoteConfigService(std::string path = {});

    /// The file to serve: the command line's value when given, else the environment variable
    /// TAVRIN_REMOTE_CONFIG, else none.
    static std::string ResolvePath(const std::optional<std::string>& commandLine);

    void SetDefaultsAsync(const std::map<std::string, nlohmann::json>& defaults,
                          std::function<void(RemoteTaskResult)> done) override;
    void FetchAsync(double cacheAgeSeconds, std::function<void(RemoteTaskResult)> done) override;
    LastFetchStatus GetLastFetchStatus() const override { return state_->status; }
    engine::DateTime LastFetchTime() const override { return state_->lastFetchTime; }
    void ActivateAsync(std::function<void(RemoteTaskResult)> done) override;
    std::vector<std::string> Keys() const override;
    RemoteConfigValue GetValue(const std::string& key) const override;

    const std::string& Path() const { return path_; }

  private:
    // Shared with the answers in flight, so that dropping the service before they arrive is harmless.
    struct State {
        std::map<std::string, RemoteConfigValue> defaults;
        std::map<std::string, RemoteConfigValue> fetched;
        std::map<std::string, RemoteConfigValue> active;
        LastFetchStatus status = LastFetchStatus::Pending;
        engine::DateTime lastFetchTime;
    };
    std::string path_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Orvane::Toolkits
