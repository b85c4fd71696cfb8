/*
 * Appends strings, numbers and dates as JSON text to a caller's buffer, and reads ISO date-times
 * back. AppendString writes plain ASCII itself, eight bytes at a time where it can, and gives a
 * text with other bytes to the JSON library whole. FormatIsoDateTime wraps AppendIsoDateTime,
 * whose output for four-digit years ParseIsoDateTime accepts. The functions share only a constant
 * byte table, so calls need no particular order.
 */
#include "orvane/localdata/JsonRecord.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace Orvane::Toolkits {

std::string FormatIsoDateTime(const engine::DateTime& value) {
    std::string text;
    json_detail::AppendIsoDateTime(text, value);
    return text;
}

// Walks the text with one cursor that the two lambdas move. A date alone is enough, and seconds,
// fraction and zone are optional, but leftover characters make the result empty.
std::optional<engine::DateTime> ParseIsoDateTime(std::string_view text) {
    size_t at = 0;
    auto number = [&](size_t digits, int& out) {
        // Checked before any digit is read, so a short text fails instead of reading past its end.
        // The cursor moves only when all digits were good.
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
        // Moves on only when the character matches, so a failed try can be followed by another, as
        // with 'T' or a blank.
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
                    // The scale runs 100, 10, 1 and then 0, so ".1234567" gives 123 and further
                    // digits add nothing, while ".5" gives 500.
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
            // The result is ignored on purpose of the grammar: the colon is optional, so "+0530"
            // and "+05:30" both pass.
            literal(':');
            if (!number(2, offsetMinutes)) return std::nullopt;
            if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        }
        if (at != text.size()) return std::nullopt;
    }
    // The month is tested before DaysInMonth is asked, so that call only sees 1 to 12. February 30
    // fails here, as do hour 24 and second 60.
    if (month < 1 || month > 12 || day < 1 || day > engine::DateTime::DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    return engine::DateTime::FromParts(year, month, day, hour, minute, second, ms);
}

namespace json_detail {

// Gives the double that prints like the float. Widening 0.1f directly yields 0.10000000149011612;
// going through its shortest text "0.1" yields the double 0.1. Infinities and NaN come back merely
// widened.
double FloatForJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    double shortest = static_cast<double>(value);
    if (ec == std::errc()) std::from_chars(buf, end, shortest);
    return shortest;
}

namespace {

// What the writer does with each byte of a text: copy it, escape it, or leave the whole text to the
// general writer (a byte beyond ASCII).
enum ByteKind : unsigned char { kPlain, kEscaped, kBeyondAscii };
constexpr std::array<ByteKind, 256> kByteKinds = [] {
    // Zero-filled, which is kPlain, so only the exceptions need setting.
    std::array<ByteKind, 256> kinds{};
    for (int b = 0; b < 0x20; ++b) kinds[b] = kEscaped;
    kinds['"'] = kinds['\\'] = kEscaped;
    for (int b = 0x80; b < 0x100; ++b) kinds[b] = kBeyondAscii;
    return kinds;
}();

// Whether none of the eight bytes at `at` needs care: long stretches of text (a Base64 payload, say)
// are passed over a word at a time.
bool AllPlain(const char* at) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = kOnes * 0x80;
    uint64_t word;
    // memcpy lets the word be read from any address, aligned or not.
    std::memcpy(&word, at, sizeof word);
    // A byte below n (n up to 0x80) leaves its high bit set in (word - n) & ~word.
    auto anyBelow = [](uint64_t w, uint64_t n) { return ((w - kOnes * n) & ~w & kHigh) != 0; };
    // The XOR turns a byte equal to the quote or backslash into 0, which is the only value below
    // 1. Byte order does not matter, as the question is only whether one of the eight matches.
    return (word & kHigh) == 0 && !anyBelow(word, 0x20) && !anyBelow(word ^ (kOnes * '"'), 1) &&
           !anyBelow(word ^ (kOnes * '\\'), 1);
}

void AppendEscape(std::string& out, char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default: {
            const char code[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0x0f]};
            out.append(code, sizeof code);
        }
    }
}

}  // namespace

// Copies runs rather than single bytes: `plain` marks the first byte not yet written, and a run is
// flushed when an escape interrupts it or the text ends. For a"b the quote flushes a, its escape
// follows, and b goes out after the loop.
void AppendString(std::string& out, std::string_view text) {
    const size_t start = out.size();
    out += '"';
    const char* plain = text.data();
    const char* const end = text.data() + text.size();
    for (const char* at = plain; at != end;) {
        if (end - at >= 8 && AllPlain(at)) {
            at += 8;
            continue;
        }
        // Takes the block that failed the word test, or the last few bytes, one by one, then
        // returns to the fast path.
        for (const char* const stop = at + std::min<ptrdiff_t>(8, end - at); at != stop; ++at) {
            const ByteKind kind = kByteKinds[static_cast<unsigned char>(*at)];
            if (kind == kPlain) continue;
            if (kind == kBeyondAscii) {
                // Letters beyond ASCII and broken sequences are the general writer's to spell.
                out.resize(start);
                out += JsonValue(std::string(text)).dump(-1, ' ', false, JsonValue::error_handler_t::replace);
                return;
            }
            out.append(plain, static_cast<size_t>(at - plain));
            AppendEscape(out, *at);
            plain = at + 1;
        }
    }
    out.append(plain, static_cast<size_t>(end - plain));
    out += '"';
}

void AppendDouble(std::string& out, double value) {
    // Rare in records; the general writer's own spelling of numbers ("3.0", "1e+21") is kept exactly.
    out += JsonValue(value).dump();
}

void AppendIsoDateTime(std::string& out, const engine::DateTime& value) {
    const engine::DateTime::Parts parts = value.ToParts();
    // The digit arithmetic below holds for 0 to 9999 only; other years go through snprintf.
    if (parts.year < 0 || parts.year > 9999) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d", parts.year);
        out += buf;
    } else {
        const char year[] = {
            static_cast<char>('0' + parts.year / 1000), static_cast<char>('0' + parts.year / 100 % 10),
            static_cast<char>('0' + parts.year / 10 % 10), static_cast<char>('0' + parts.year % 10)};
        out.append(year, sizeof year);
    }
    auto digits = [](int number) {
        // Needs a number from 0 to 99, which the date and clock parts satisfy: 7 gives '0' and
        // '7'.
        return std::pair{static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
    };
    const auto [mo1, mo2] = digits(parts.month);
    const auto [d1, d2] = digits(parts.day);
    const auto [h1, h2] = digits(parts.hour);
    const auto [mi1, mi2] = digits(parts.minute);
    const auto [s1, s2] = digits(parts.second);
    const char rest[] = {'-', mo1, mo2, '-', d1, d2, 'T', h1, h2, ':', mi1, mi2, ':', s1, s2};
    out.append(rest, sizeof rest);
    if (int ms = parts.millisecond; ms != 0) {
        // Trailing zeros are dropped: 500 ms gives ".5", 50 gives ".05" and 5 gives ".005". Zero
        // milliseconds write no fraction at all.
        char fraction[4] = {'.', static_cast<char>('0' + ms / 100)};
        size_t length = 2;
        ms %= 100;
        if (ms != 0) fraction[length++] = static_cast<char>('0' + ms / 10);
        if (ms % 10 != 0) fraction[length++] = static_cast<char>('0' + ms % 10);
        out.append(fraction, length);
    }
}

void AppendJson(std::string& out, const JsonValue& value) {
    // Compact output with letters beyond ASCII left unescaped; invalid UTF-8 is replaced instead
    // of throwing.
    out += value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

std::string Mismatch(const std::string& path, const char* expected, const JsonValue& found) {
    // An empty path stands for the top-level value, giving for example "value: expected object,
    // found array".
    return (path.empty() ? std::string("value") : path) + ": expected " + expected + ", found " +
           found.type_name();
}

}  // namespace json_detail

}  // namespace Orvane::Toolkits
