#pragma once
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Receives every line written to the log. Sinks are called on the writer's thread, under the log's lock.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

/// The process-wide log. The exact texts the game writes are behaviour, so tests read them back
/// through a CaptureLogSink.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// A sink stays attached until removed; the log keeps it alive meanwhile.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();

private:
    static std::mutex& Mutex();
    static std::vector<std::shared_ptr<LogSink>>& Sinks();
};

const char* LogLevelName(LogLevel level);

class StderrLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

/// Appends lines to a file, flushing each so that a crash keeps what came before it.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view text) override;

private:
    std::FILE* file_ = nullptr;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Keeps every line for tests and for the automation driver's dump.
class CaptureLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
    std::vector<LogLine> Lines() const;
    /// True when some line is exactly `text`.
    bool Has(std::string_view text) const;
    /// True when some line contains `part`.
    bool HasPart(std::string_view part) const;
    size_t Count(std::string_view text) const;
    /// Returns and forgets the lines captured so far.
    std::vector<LogLine> Take();
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
