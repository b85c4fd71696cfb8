/*
 * Writes analytics and crash records as JSON lines to a file that is opened at the first record
 * and rotated by size. The reporting calls check their collection switch, build a record with Line
 * and hand it to Append, which opens, rotates, writes and flushes. Both switches start off, so
 * nothing is written until they are turned on. The first failure to open, rename or write sets
 * failed_, which stays set for the life of the object and turns later appends into no-ops.
 */
#include "orvane/analytics/JsonLinesAnalyticsBackend.h"

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "orvane/platform/MainLoop.h"

namespace Orvane::Toolkits {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

namespace {
using OrderedJson = nlohmann::ordered_json;

// The ordered JSON type keeps the keys in the order they are set. An indent of -1 puts the record
// on one line, and line breaks inside texts are escaped, so one record stays one line.
std::string Line(const char* kind, const std::string& name, OrderedJson parameters) {
    OrderedJson j;
    j["kind"] = kind;
    j["name"] = name;
    j["parameters"] = std::move(parameters);
    j["time"] = engine::WallClock::Now().ToString();
    // Texts from outside may hold broken UTF-8; they are written with replacement characters.
    return j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}
}  // namespace

JsonLinesAnalyticsBackend::JsonLinesAnalyticsBackend(std::string path) : path_(std::move(path)) {}

JsonLinesAnalyticsBackend::~JsonLinesAnalyticsBackend() {
    if (file_) std::fclose(file_);
}

std::string JsonLinesAnalyticsBackend::DefaultPath() {
    return engine::DataDirectory::File("analytics.jsonl");
}

void JsonLinesAnalyticsBackend::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Posted rather than called directly, so the caller finishes its own start-up before the
    // answer comes.
    MainLoop::Post([done = std::move(done)] {
        if (done) done(DependencyStatus::Available);
    });
}

void JsonLinesAnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
    if (!analyticsEnabled_) return;
    Append(Line("user_property", name, OrderedJson{{"value", value}}));
}

void JsonLinesAnalyticsBackend::LogEvent(const std::string& name,
                                         const std::vector<AnalyticsParameter>& parameters) {
    if (!analyticsEnabled_) return;
    // Starting from an explicit object makes a bare event write {} instead of null.
    OrderedJson params = OrderedJson::object();
    for (const auto& p : parameters) {
        // The visit keeps the JSON type, so 3 is written as a number and "3" as a text. For a
        // repeated name the last value wins.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    Append(Line("event", name, std::move(params)));
}

void JsonLinesAnalyticsBackend::Log(const std::string& message) {
    if (!crashEnabled_) return;
    Append(Line("crash_log", "log", OrderedJson{{"message", message}}));
}

void JsonLinesAnalyticsBackend::LogException(const std::string& message) {
    if (!crashEnabled_) return;
    Append(Line("crash_log", "exception", OrderedJson{{"message", message}}));
}

std::string JsonLinesAnalyticsBackend::RotatedPath(const std::string& path) {
    const std::string extension = ".jsonl";
    // A name that is nothing but ".jsonl" does not count as having the extension and becomes
    // ".jsonl.1".
    if (path.size() > extension.size() && path.ends_with(extension))
        return path.substr(0, path.size() - extension.size()) + ".1" + extension;
    return path + ".1";
}

bool JsonLinesAnalyticsBackend::Open() {
    if (!path_.empty()) file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        failed_ = true;
        engine::Log::Warning("[Analytics] Cannot open '" + path_ + "'; analytics are not written.");
        return false;
    }
    // Append mode may report position 0 before the first write, so seeking to the end is what
    // makes size_ include records from earlier sessions.
    std::fseek(file_, 0, SEEK_END);
    size_ = std::ftell(file_);
    return true;
}

void JsonLinesAnalyticsBackend::Fail(const std::string& what) {
    failed_ = true;
    engine::Log::Warning("[Analytics] Cannot write '" + path_ + "' (" + what +
                         "); analytics are not written.");
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void JsonLinesAnalyticsBackend::Append(const std::string& line) {
    if (failed_) return;
    if (!file_ && !Open()) return;
    const long bytes = static_cast<long>(line.size()) + 1;
    // With 4194300 bytes in the file, a 3-character line plus its newline reaches exactly 4194304
    // and fits; a 4-character line rotates first. The size_ > 0 test lets an oversized line go
    // into an empty file instead of rotating that.
    if (size_ > 0 && size_ + bytes > kMaxFileBytes) {
        std::fclose(file_);
        // Cleared so that Fail does not close the handle a second time if the rename fails.
        file_ = nullptr;
        if (std::rename(path_.c_str(), RotatedPath(path_).c_str()) != 0) return Fail(std::strerror(errno));
        if (!Open()) return;
    }
    const bool written =
        std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    if (!written) return Fail(std::strerror(errno));
    size_ += bytes;
}

}  // namespace Orvane::Toolkits
