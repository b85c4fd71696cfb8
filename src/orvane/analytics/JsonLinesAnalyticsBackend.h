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
/// frame. A file that cannot be opened or written is reported once and nothing more is written.
///
/// The file is kept under kMaxFileBytes: a line that would pass it first moves the file to
/// "analytics.1.jsonl" (replacing the one before) and starts a new one, so at most two files' worth
/// of records stays in the data folder.
class JsonLinesAnalyticsBackend final : public IAnalyticsBackend {
  public:
    static constexpr long kMaxFileBytes = 4L << 20;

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
    /// Where a full file is moved: "analytics.1.jsonl" beside "analytics.jsonl".
    static std::string RotatedPath(const std::string& path);

  private:
    void Append(const std::string& line);
    bool Open();
    void Fail(const std::string& what);

    std::string path_;
    std::FILE* file_ = nullptr;
    long size_ = 0;
    bool failed_ = false;
    bool analyticsEnabled_ = false;
    bool crashEnabled_ = false;
};

}  // namespace Orvane::Toolkits
