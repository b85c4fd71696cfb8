/*
 * Turns cell text into typed values through the ReadCell overloads. Whole 32-bit numbers and int
 * lists go through ParseInt32; float, BigInteger and Decimal go through ParseNumberText, which
 * reduces the accepted notations to a sign, bare digits and a power of ten, and each overload then
 * applies its own range and rounding limits to that form. Empty text reads as zero for single
 * numbers and as an empty list for lists. Where a conversion can fail, `out` is assigned after the
 * last check. No mutable state is shared, so calls don't depend on one another.
 */
#include "csvdata/CsvValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace CsvData {

namespace {

// Byte length of the white-space character that starts `text`, or 0.
size_t LeadingSpace(std::string_view text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D)) return 1;
    if (text.size() >= 2 && b0 == 0xC2) {
        const auto b1 = static_cast<unsigned char>(text[1]);
        if (b1 == 0x85 || b1 == 0xA0) return 2;  // NEL, no-break space
    }
    if (text.size() >= 3) {
        const auto b1 = static_cast<unsigned char>(text[1]);
        const auto b2 = static_cast<unsigned char>(text[2]);
        if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;  // ogham space mark
        // En quad … hair space, line and paragraph separators, narrow no-break space.
        if (b0 == 0xE2 && b1 == 0x80 &&
            ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) {
            return 3;
        }
        if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // medium mathematical space
        if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // ideographic space
    }
    return 0;
}

// Tries suffixes of one, two and three bytes and accepts one only if LeadingSpace consumes all of
// it, which avoids decoding UTF-8 backwards. For text ending in C2 A0, n = 1 fails because A0
// alone starts no space, and n = 2 matches.
size_t TrailingSpace(std::string_view text) {
    for (size_t n = 1; n <= 3 && n <= text.size(); ++n) {
        if (LeadingSpace(text.substr(text.size() - n)) == n) return n;
    }
    return 0;
}

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The invariant currency sign, U+00A4.
constexpr std::string_view kCurrency = "\xC2\xA4";

// A number written in any of the usual styles: signs before or after, parentheses for a negative value,
// a currency sign, group commas in the whole part, a decimal point and an exponent. The value is
// `digits` × 10^`exponent`, with no leading or trailing zeros in `digits` (empty for zero).
struct NumberText {
    bool negative = false;
    std::string digits;
    int64_t exponent = 0;
};

// Consumes prefix marks, mantissa, exponent and suffix marks in that order and succeeds only if
// nothing is left over. Spaces inside the text are not skipped, so "1 000" fails. `out` is written
// only on success. For example, "(1,250.00)" gives mantissa 125000 and shift -2, and ends as
// digits "125", exponent 1, negative.
bool ParseNumberText(std::string_view s, NumberText& out) {
    size_t i = 0;
    const size_t n = s.size();
    bool sign = false, negative = false, paren = false, closed = false, currency = false;
    for (;;) {
        if (i < n && (s[i] == '+' || s[i] == '-') && !sign) {
            sign = true;
            negative = s[i] == '-';
            ++i;
        } else if (i < n && s[i] == '(' && !paren) {
            paren = true;
            ++i;
        } else if (!currency && s.substr(i, kCurrency.size()) == kCurrency) {
            currency = true;
            i += kCurrency.size();
        } else {
            break;
        }
    }

    std::string mantissa;
    int64_t shift = 0;
    bool anyDigit = false;
    // Commas are skipped once a digit has been seen, whatever the group sizes: "1,2,3" reads as
    // 123, while ",5" fails.
    while (i < n && (IsDigit(s[i]) || (s[i] == ',' && anyDigit))) {
        if (s[i] != ',') {
            mantissa += s[i];
            anyDigit = true;
        }
        ++i;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && IsDigit(s[i])) {
            mantissa += s[i];
            anyDigit = true;
            --shift;
            ++i;
        }
    }
    if (!anyDigit) return false;

    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is taken only if a digit follows. Otherwise `i` stays on the 'e' and the
        // leftover check rejects the text, as with "5e+".
        size_t j = i + 1;
        bool expNegative = false;
        if (j < n && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < n && IsDigit(s[j])) {
            int64_t exp = 0;
            while (j < n && IsDigit(s[j])) {
                // Past a billion the value is zero or infinite anyway; stop counting so it can't wrap.
                if (exp < 1'000'000'000) exp = exp * 10 + (s[j] - '0');
                ++j;
            }
            shift += expNegative ? -exp : exp;
            i = j;
        }
    }

    for (;;) {
        if (!currency && s.substr(i, kCurrency.size()) == kCurrency) {
            currency = true;
            i += kCurrency.size();
        } else if (i < n && (s[i] == '+' || s[i] == '-') && !sign) {
            sign = true;
            negative = s[i] == '-';
            ++i;
        } else if (i < n && s[i] == ')' && paren && !closed) {
            closed = true;
            ++i;
        } else {
            break;
        }
    }
    if (i != n) return false;
    // Parentheses already mean negative, so an explicit sign beside them, as in "(-5)", is refused
    // rather than combined.
    if (paren && (!closed || sign)) return false;
    if (paren) negative = true;

    const size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) {
        out = NumberText{negative, {}, 0};
        return true;
    }
    const size_t last = mantissa.find_last_not_of('0');
    out.negative = negative;
    out.digits = mantissa.substr(first, last - first + 1);
    // Each trailing zero cut from the digits adds one to the exponent. "0.0500" has mantissa 00500
    // and shift -4, so the digits become "5" and the exponent -4 + 2 = -2.
    out.exponent = shift + int64_t(mantissa.size() - 1 - last);
    return true;
}

// The digit strings here never have leading zeros, so the longer one is the larger.
bool DigitsGreater(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() > b.size();
    return a > b;
}

// Drops the last `count` digits, rounding half to even.
std::string RoundOff(std::string digits, size_t count) {
    if (count == 0) return digits;
    if (count > digits.size()) digits.insert(0, count - digits.size(), '0');
    std::string kept = digits.substr(0, digits.size() - count);
    const std::string_view dropped = std::string_view(digits).substr(digits.size() - count);
    bool up = dropped[0] > '5';
    // A leading 5 is an exact half only when nothing but zeros follows; then the last kept digit
    // decides. Dropping one digit turns 125 into 12 and 135 into 14, while dropping two from 1251
    // gives 13.
    if (dropped[0] == '5') {
        const bool rest = dropped.substr(1).find_first_not_of('0') != std::string_view::npos;
        up = rest || (!kept.empty() && (kept.back() - '0') % 2 == 1);
    }
    if (up) {
        // Carries through trailing nines: 995 less one digit keeps 99, which turns to 00 and gets
        // a 1 in front, giving 100.
        size_t k = kept.size();
        while (k > 0 && kept[k - 1] == '9') kept[--k] = '0';
        if (k == 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[k - 1];
        }
    }
    const size_t first = kept.find_first_not_of('0');
    return first == std::string::npos ? std::string() : kept.substr(first);
}

// Counts by lead byte. Continuation bytes (10xxxxxx) add nothing, and a lead byte of F0 or above
// adds 2, because characters of four UTF-8 bytes take a surrogate pair in UTF-16.
size_t Utf16Length(std::string_view text) {
    size_t length = 0;
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b & 0xC0) == 0x80) continue;
        length += b >= 0xF0 ? 2 : 1;
    }
    return length;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the ASCII letters of `a` are folded, so `b` has to be passed in lower case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

constexpr size_t kMaxBigIntegerDigits = 10'000;
constexpr int kMaxDecimalScale = 28;
constexpr std::string_view kMaxDecimalCoefficient = "79228162514264337593543950335";  // 2^96 - 1

}  // namespace

std::string BigInteger::ToString() const {
    if (digits.empty()) return "0";
    return negative ? "-" + digits : digits;
}

std::string Decimal::ToString() const {
    if (digits.empty()) return "0";
    std::string text;
    if (scale <= 0) {
        text = digits;
    } else if (size_t(scale) >= digits.size()) {
        // Digits "5" with scale 3 need two zeros after the point: 0.005. The next branch handles
        // "1234" with scale 2, giving 12.34.
        text = "0." + std::string(size_t(scale) - digits.size(), '0') + digits;
    } else {
        text = digits.substr(0, digits.size() - size_t(scale)) + "." +
               digits.substr(digits.size() - size_t(scale));
    }
    return negative ? "-" + text : text;
}

// Goes through the text form, so from_chars picks the nearest double and the locale's decimal
// point plays no part.
double Decimal::ToDouble() const {
    const std::string text = ToString();
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string_view TrimSpace(std::string_view text) {
    while (size_t n = LeadingSpace(text)) text.remove_prefix(n);
    while (size_t n = TrailingSpace(text)) text.remove_suffix(n);
    return text;
}

bool ParseInt32(std::string_view text, int32_t& out) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsAsciiSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= n || !IsDigit(text[i])) return false;
    int64_t value = 0;
    while (i < n && IsDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        // The limit is 2147483648, one past the maximum, so that the digits of -2147483648 get
        // through; the same digits without a minus are refused after the sign is applied. Leaving
        // the loop here also keeps a long run of digits from overflowing `value`.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
        ++i;
    }
    while (i < n && IsAsciiSpace(text[i])) ++i;
    if (i != n) return false;
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool ReadCell(std::string_view text, std::string& out) {
    out.assign(text);
    return true;
}

bool ReadCell(std::string_view text, bool& out) {
    out = text == "1" || text == "true";
    return true;
}

bool ReadCell(std::string_view text, int32_t& out) {
    return ParseInt32(text.empty() ? "0" : text, out);
}

bool ReadCell(std::string_view text, float& out) {
    if (text.empty()) text = "0";
    std::string_view word = text;
    bool negative = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    // ParseNumberText knows no words, so these are matched first, after at most one sign. The sign
    // has no effect on "nan".
    if (EqualsIgnoringCase(word, "infinity")) {
        out = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    if (EqualsIgnoringCase(word, "nan")) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }

    NumberText number;
    if (!ParseNumberText(text, number)) return false;
    double value = 0.0;
    if (!number.digits.empty()) {
        const std::string normal = number.digits + "e" + std::to_string(number.exponent);
        const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            // Too large for a double is an authoring error; too small is simply zero.
            if (int64_t(number.digits.size()) + number.exponent > 0) return false;
            value = 0.0;
        } else if (result.ec != std::errc()) {
            return false;
        }
    }
    if (number.negative) value = -value;
    // Values a double can hold but a float can't become infinity: "1e39" is accepted here, while
    // "1e309" was already refused above.
    if (std::abs(value) > double(std::numeric_limits<float>::max())) {
        out = value < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    } else {
        out = static_cast<float>(value);
    }
    return true;
}

bool ReadCell(std::string_view text, BigInteger& out) {
    NumberText number;
    if (!ParseNumberText(text.empty() ? "0" : text, number)) return false;
    if (number.digits.empty()) {
        // Drops the sign as well, so "-0" and "0" compare equal. The float reader keeps it and
        // yields -0.0.
        out = BigInteger{};
        return true;
    }
    if (number.exponent < 0) return false;  // a fraction is not an integer
    // Tested before the zeros are appended; otherwise a short text such as "1e1000000000" would
    // ask for a billion characters.
    if (int64_t(number.digits.size()) + number.exponent > int64_t(kMaxBigIntegerDigits)) return false;
    out.negative = number.negative;
    out.digits = number.digits + std::string(size_t(number.exponent), '0');
    return true;
}

bool ReadCell(std::string_view text, Decimal& out) {
    NumberText number;
    if (!ParseNumberText(text.empty() ? "0" : text, number)) return false;
    if (number.digits.empty()) {
        out = Decimal{};
        return true;
    }
    std::string coefficient;
    int64_t scale = 0;
    if (number.exponent >= 0) {
        // Thirty digits or more can't fit, so they are refused before the zeros are built. A value
        // of exactly 29 digits still has to pass the comparison below.
        if (int64_t(number.digits.size()) + number.exponent > int64_t(kMaxDecimalCoefficient.size()))
            return false;
        coefficient = number.digits + std::string(size_t(number.exponent), '0');
    } else {
        coefficient = number.digits;
        scale = -number.exponent;
        if (scale > kMaxDecimalScale) {
            const int64_t drop = scale - kMaxDecimalScale;
            // Dropping more digits than there are leaves less than half a unit: zero.
            coefficient =
                drop > int64_t(coefficient.size()) ? std::string() : RoundOff(coefficient, size_t(drop));
            scale = kMaxDecimalScale;
        }
    }
    // Gives up fraction digits one at a time until the coefficient fits.
    // 79228162514264337593543950335.4 loses its 4 and fits with scale 0. A value still too large
    // when no fraction is left fails.
    while (DigitsGreater(coefficient, kMaxDecimalCoefficient) && scale > 0) {
        coefficient = RoundOff(coefficient, 1);
        --scale;
    }
    if (DigitsGreater(coefficient, kMaxDecimalCoefficient)) return false;
    if (coefficient.empty()) {
        out = Decimal{};
        return true;
    }
    // Rounding can bring trailing zeros back, and equal values must have equal digits and scale to
    // compare equal. 0.99999999999999999999999999999 (29 nines) rounds to 1 followed by 28 zeros
    // at scale 28, and ends here as "1" with scale 0.
    while (scale > 0 && coefficient.back() == '0') {
        coefficient.pop_back();
        --scale;
    }
    out.negative = number.negative;
    out.digits = std::move(coefficient);
    out.scale = int(scale);
    return true;
}

bool ReadCell(std::string_view text, engine::Color& out) {
    // Takes '#' and eight hex digits; text after them is ignored, and shorter forms such as
    // "#FF8000" fall through to black. "#FF8000FF" gives 1.0, 128 / 255 ≈ 0.502, 0.0 and 1.0.
    if (!text.empty() && text[0] == '#' && Utf16Length(text) > 8) {
        float channels[4];
        for (int k = 0; k < 4; ++k) {
            const int high = HexDigit(text[size_t(1 + 2 * k)]);
            const int low = HexDigit(text[size_t(2 + 2 * k)]);
            if (high < 0 || low < 0) return false;
            channels[k] = float(high * 16 + low) / 255.0f;
        }
        out = engine::Color{channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    out = engine::Color::Black();
    return true;
}

bool ReadCell(std::string_view text, std::vector<int>& out) {
    out.clear();
    if (text.empty()) return true;
    for (;;) {
        const size_t comma = text.find(',');
        int32_t value = 0;
        // A piece that doesn't parse counts as 0, so later values keep their positions: "1,x,3"
        // gives 1, 0, 3 and "1," gives 1, 0.
        if (!ParseInt32(text.substr(0, comma), value)) value = 0;
        out.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return true;
}

}  // namespace CsvData
