#pragma once
#include <cstdio>
#include <string>

#include "orvane/analytics/IAnalyticsBackend.h"

namespace Orvane::Toolkits {

/// The desktop analytics backend: one JSON object per line, appended to a file (analytics.jsonl in the
/// player's data folder), each flushed at once so that a crash keeps what came before it:
///
///     {"kind":"event","name":"scene_home","parameters":{},"time":"2024-04-01 10:00:00"}
///     {"kind":"user_property","name":"channel","parameters":{"value":"vivo"},"time":"..."}
///     {"kind":"crash_log","name":"log","parameters":{"message":"..."},"time":"..."}
///
/// Times are the wall clock's local time. The dependency check always answers Available, in the next
/// frame. A file that cannot be opened is reported once and nothing is written.
class JsonLinesAnalyticsBackend final : public IAnalyticsBackend {
  public:
    explicit JsonLinesAnalyticsBackend(std::string path);
    ~JsonLinesAnalyticsBackend() override;
    JsonLinesAnalyticsBackend(const JsonLinesAnalyticsBackend&) = delete;
    JsonLinesAnalyticsBackend& operator=(const JsonLinesAnalyticsBackend&) = delete;

    /// The backend on DataDirectory::File("analytics.jsonl").
    static std::string DefaultPath();

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { analyticsEnabled_ = enabled; }
    void SetCrashlyticsCollectionEnabled(bool enabled) override { crashEnabled_ = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void Log(const std::string& message) override;
    void LogException(const std::string& message) override;

    const std::string& Path() const { return path_; }

  private:
    void Append(const std::string& line);

    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool analyticsEnabled_ = false;
    bool crashEnabled_ = false;
};

}  // namespace Orvane::Toolkits
