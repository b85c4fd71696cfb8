#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/RunScope.h"

#include "orvane/analytics/AnalyticsValue.h"
#include "orvane/analytics/IAnalyticsBackend.h"

namespace Orvane::Toolkits {

/// An event held back until the backend is ready.
struct FA_CacheLog {
    std::string EventName;
    /// None for a bare event.
    std::optional<std::vector<AnalyticsParameter>> Parameters;
};

/// The wrapper of the first analytics backend. Events sent before Initialize wait in a cache of at most
/// 11 and go out, in order, when the backend is ready; user properties and crash lines sent before that
/// are lost.
class FirebaseAnalytics {
  public:
    static constexpr size_t kCacheCapacity = 11;

    static void Initialize();
    static bool IsInitialized() { return _initialized; }
    /// Dropped before initialization.
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& key, const AnalyticsValue& value);
    static void LogEvent(const std::string& name, const AnalyticsProperties& properties);
    static void AdImpressionEvent(const std::string& platform, const std::string& network,
                                  const std::string& unit, const std::string& format, double revenue,
                                  const std::string& currency);
    /// A crash-log line; dropped before initialization.
    static void LogDebug(const std::string& message);
    /// A crash report; dropped before initialization.
    static void LogException(const std::string& message);
    static void AddToCache(const std::string& name,
                           std::optional<std::vector<AnalyticsParameter>> parameters);

    // The backend's predefined events; dropped before initialization.
    static void PostScoreEvent(int64_t score);
    static void LevelStartEvent(const std::string& levelName);
    static void LevelEndEvent(const std::string& levelName);
    static void LevelUpEvent(int64_t level);

    /// Integers stay integers, reals stay reals, texts stay texts; anything else (flags included) goes
    /// as its text ("True" / "False").
    static AnalyticsParameter ToParameter(const std::string& name, const AnalyticsValue& value);
    static const std::vector<FA_CacheLog>& CacheLogs() { return _cacheLogs; }

    /// The backend; the desktop one (analytics.jsonl in the data folder) until another is set.
    static IAnalyticsBackend& Backend();
    static void SetBackend(std::shared_ptr<IAnalyticsBackend> backend);

  private:
    static void Send(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    static inline engine::RunLocal<bool> _initialized{false};
    static inline engine::RunLocal<std::vector<FA_CacheLog>> _cacheLogs;
};

}  // namespace Orvane::Toolkits
