/*
 * Passes each log line to every attached sink, in the order they were attached, under one
 * process-wide mutex. The sinks here print to stderr, append to a file or keep lines in memory.
 * Because the lock is held while a sink runs, a sink must not call Log from its own Write: the
 * mutex is not recursive.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

std::mutex& Log::Mutex() {
    // Built on first use, so code that logs during static initialisation finds it ready; the sink
    // list works the same way.
    static std::mutex mutex;
    return mutex;
}

std::vector<std::shared_ptr<LogSink>>& Log::Sinks() {
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(Mutex());
    for (auto& sink : Sinks()) sink->Write(level, text);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(Mutex());
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(Mutex());
    auto& sinks = Sinks();
    // Drops every entry for this sink, if it was added twice; an unknown sink changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ClearSinks() {
    std::lock_guard lock(Mutex());
    Sinks().clear();
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void StderrLogSink::Write(LogLevel level, std::string_view text) {
    // A string_view need not end in a zero, so the length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view text) {
    // When the file could not be opened, lines are dropped silently; IsOpen tells the owner.
    if (!file_) return;
    std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(file_);
}

void CaptureLogSink::Write(LogLevel level, std::string_view text) {
    // Readers don't hold the log's lock, so the lines need a mutex of their own.
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> CaptureLogSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Takes no lock here because Count does, and locking twice would hang.
bool CaptureLogSink::Has(std::string_view text) const { return Count(text) > 0; }

bool CaptureLogSink::HasPart(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

size_t CaptureLogSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

std::vector<LogLine> CaptureLogSink::Take() {
    std::lock_guard lock(mutex_);
    // Copying and emptying under one lock means no line can slip in between and be lost.
    return std::exchange(lines_, {});
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
