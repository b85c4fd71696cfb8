/*
 * Converts the text kept for a remote value into an integer, double or boolean, and JSON values
 * into that text. A conversion takes the whole text or answers nullopt, so a caller can tell an
 * unreadable value from zero or false.
 */
#include "orvane/remoteconfig/IRemoteConfigService.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace Orvane::Toolkits {

const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
    }
    return "Failure";
}

std::optional<int64_t> RemoteConfigValue::LongValue() const {
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    // std::from_chars accepts a leading minus but not a plus, so "+30" is read from the "3".
    if (begin != end && *begin == '+') ++begin;
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Parsing must reach the end: "45.5" stops at the point and is refused. A number beyond 64
    // bits sets ec.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

std::optional<double> RemoteConfigValue::DoubleValue() const {
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    if (begin != end && *begin == '+') ++begin;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> RemoteConfigValue::BooleanValue() const {
    std::string lower;
    // The unsigned char matters: std::tolower is undefined for negative values other than EOF.
    for (unsigned char c : text_) lower.push_back(static_cast<char>(std::tolower(c)));
    for (const char* t : {"1", "true", "t", "yes", "y", "on"})
        if (lower == t) return true;
    for (const char* f : {"0", "false", "f", "no", "n", "off"})
        if (lower == f) return false;
    return std::nullopt;
}

RemoteConfigValue RemoteConfigValue::FromJson(const nlohmann::json& value) {
    // Dumping a string would wrap it in quotes; true becomes "true" and 30 becomes "30".
    if (value.is_string()) return RemoteConfigValue(value.get<std::string>());
    return RemoteConfigValue(value.dump());
}

}  // namespace Orvane::Toolkits
