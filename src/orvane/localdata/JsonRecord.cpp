#include "orvane/localdata/JsonRecord.h"

#include <cstdio>

namespace Orvane::Toolkits {

std::string FormatIsoDateTime(const engine::DateTime& value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", value.Year(), value.Month(), value.Day(),
                  value.Hour(), value.Minute(), value.Second());
    std::string text = buf;
    if (const int ms = value.Millisecond(); ms != 0) {
        std::snprintf(buf, sizeof buf, ".%03d", ms);
        std::string fraction = buf;
        while (fraction.back() == '0') fraction.pop_back();
        text += fraction;
    }
    return text;
}

std::optional<engine::DateTime> ParseIsoDateTime(std::string_view text) {
    size_t at = 0;
    auto number = [&](size_t digits, int& out) {
        if (at + digits > text.size()) return false;
        out = 0;
        for (size_t i = 0; i < digits; ++i) {
            const char c = text[at + i];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        at += digits;
        return true;
    };
    auto literal = [&](char c) {
        if (at < text.size() && text[at] == c) return ++at, true;
        return false;
    };

    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    if (!(number(4, year) && literal('-') && number(2, month) && literal('-') && number(2, day)))
        return std::nullopt;
    if (at < text.size()) {
        if (!(literal('T') || literal(' '))) return std::nullopt;
        if (!(number(2, hour) && literal(':') && number(2, minute))) return std::nullopt;
        if (literal(':')) {
            if (!number(2, second)) return std::nullopt;
            if (literal('.')) {
                // Any number of fraction digits; milliseconds are all we keep.
                int scale = 100;
                size_t digits = 0;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    ms += (text[at] - '0') * scale;
                    scale /= 10;
                    ++at;
                    ++digits;
                }
                if (digits == 0) return std::nullopt;
            }
        }
        if (literal('Z')) {
        } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
            int offsetHours = 0, offsetMinutes = 0;
            if (!number(2, offsetHours)) return std::nullopt;
            literal(':');
            if (!number(2, offsetMinutes)) return std::nullopt;
            if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        }
        if (at != text.size()) return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > engine::DateTime::DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    return engine::DateTime::FromParts(year, month, day, hour, minute, second, ms);
}

namespace json_detail {

double FloatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double shortest = static_cast<double>(value);
    if (ec == std::errc()) std::from_chars(buf, end, shortest);
    return shortest;
}

std::string Mismatch(const std::string& path, const char* expected, const JsonValue& found) {
    return (path.empty() ? std::string("value") : path) + ": expected " + expected + ", found " +
           found.type_name();
}

}  // namespace json_detail

}  // namespace Orvane::Toolkits
