#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DateTime.h"

namespace Orvane::Toolkits {

/// Outcome of the last fetch.
enum class LastFetchStatus { Success, Failure, Pending };
const char* LastFetchStatusName(LastFetchStatus status);

/// A value of the remote service: the service keeps every value as text and converts on request.
/// The conversions answer nullopt for a text not of their form.
class RemoteConfigValue {
  public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(std::string text) : text_(std::move(text)) {}

    const std::string& StringValue() const { return text_; }
    /// A decimal integer within 64 bits, optionally signed, nothing else ("45.5" is not one).
    std::optional<int64_t> LongValue() const;
    /// A finite decimal number in the C locale's form ("45.5", "30", "1e3").
    std::optional<double> DoubleValue() const;
    /// "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n", "off", in any letter case.
    /// An empty text is neither.
    std::optional<bool> BooleanValue() const;

    /// The text the service keeps for a JSON value: strings as they are, other kinds as compact JSON.
    static RemoteConfigValue FromJson(const nlohmann::json& value);

  private:
    std::string text_;
};

/// What was asked for completed; the completion itself may carry no other result.
struct RemoteTaskResult {
    /// False when the service gave up before finishing (cancelled or faulted).
    bool completed = true;
};

/// The remote-configuration service (outside the system). Every completion is delivered on the main
/// loop, in a later frame than the call.
class IRemoteConfigService {
  public:
    virtual ~IRemoteConfigService() = default;
    /// Installs the in-app defaults (name → boxed value).
    virtual void SetDefaultsAsync(const std::map<std::string, nlohmann::json>& defaults,
                                  std::function<void(RemoteTaskResult)> done) = 0;
    /// Fetches values not older than `cacheAgeSeconds` (0: always a fresh fetch).
    virtual void FetchAsync(double cacheAgeSeconds, std::function<void(RemoteTaskResult)> done) = 0;
    virtual LastFetchStatus GetLastFetchStatus() const = 0;
    virtual engine::DateTime LastFetchTime() const = 0;
    /// Makes the fetched values the ones that GetValue answers.
    virtual void ActivateAsync(std::function<void(RemoteTaskResult)> done) = 0;
    /// Every key the service knows: the defaults' and the active values'.
    virtual std::vector<std::string> Keys() const = 0;
    /// The active value of `key`, else its default, else an empty text.
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace Orvane::Toolkits
