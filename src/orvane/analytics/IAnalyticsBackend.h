#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Orvane::Toolkits {

/// Whether the backend's own dependencies are in place.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

/// A typed event parameter of the first backend.
struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, double, std::string> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

/// The first analytics backend with its crash log (outside the system). The dependency check answers on
/// the main loop, in a later frame; the other calls are fire-and-forget and may fail by throwing, which
/// the wrapper catches.
class IAnalyticsBackend {
  public:
    virtual ~IAnalyticsBackend() = default;
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    /// An event; `parameters` empty for a bare event.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    /// A line of the crash log.
    virtual void Log(const std::string& message) = 0;
    /// A reported (non-fatal) exception.
    virtual void LogException(const std::string& message) = 0;
};

}  // namespace Orvane::Toolkits
