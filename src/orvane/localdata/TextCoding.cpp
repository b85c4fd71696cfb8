/*
 * Converts text between raw bytes, Base64, ASCII and well-formed UTF-8. The Base64 pair wraps
 * OpenSSL's block functions and adds the size and padding handling they leave to the caller.
 * ToAscii and RepairUtf8 both walk the text by Utf8SequenceLength, which decides how many bytes
 * make one character.
 */
#include "orvane/localdata/TextCoding.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Orvane::Toolkits::TextCoding {

namespace {

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when it is ill-formed.
size_t Utf8SequenceLength(std::string_view s, size_t at) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    if (b0 < 0x80) return 1;
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // Some lead bytes narrow the second byte's range: after E0 or F0 a lower value would be an
        // overlong form (E0 80 80 for U+0000), and after F4 a higher one would pass U+10FFFF.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is ill-formed, and the loop below may then index
    // without a bounds check.
    if (at + length > s.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return 0;
    }
    return length;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Four characters for each started group of three bytes, plus the NUL that EVP_EncodeBlock
    // writes: 4 bytes need 4 * 2 + 1 = 9. The returned count leaves the NUL out, so the resize
    // drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) clean.push_back(c);
    }
    if (clean.empty()) return std::string();
    if (clean.size() % 4 != 0) return std::nullopt;
    // OpenSSL's block decoder reads "=" as zero bits wherever it stands, so the grammar is checked here.
    size_t padding = 0;
    // Once a "=" is seen, any other character fails, so "QQ==" passes and "Q=Q=" does not.
    for (size_t i = 0; i < clean.size(); ++i) {
        const char c = clean[i];
        if (c == '=') {
            ++padding;
        } else if (!IsBase64Char(c) || padding > 0) {
            return std::nullopt;
        }
    }
    if (padding > 2) return std::nullopt;
    std::string out(clean.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts padding as zero bytes: "QQ==" gives n = 3, and taking off 2 leaves the
    // single byte "A".
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

bool IsAscii(std::string_view text) {
    // A word at a time: saved records are ASCII through and through.
    uint64_t highBits = 0;
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + at, sizeof word);
        highBits |= word;
    }
    for (; at < text.size(); ++at) highBits |= static_cast<unsigned char>(text[at]);
    // The OR keeps every high bit met on the way; the mask tests the top bit of all eight bytes,
    // and the tail bytes were gathered in the lowest one.
    return (highBits & 0x8080808080808080u) == 0;
}

std::string ToAscii(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    size_t plainFrom = 0;
    for (size_t i = 0; i < utf8.size();) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        // plainFrom marks the start of the ASCII run not yet copied, so runs are appended whole;
        // the last one is added after the loop.
        out.append(utf8.substr(plainFrom, i - plainFrom));
        out.push_back('?');
        const size_t length = Utf8SequenceLength(utf8, i);
        // A well-formed character becomes one "?" whatever its length, while ill-formed bytes are
        // passed one at a time.
        i += length == 0 ? 1 : length;
        plainFrom = i;
    }
    out.append(utf8.substr(plainFrom));
    return out;
}

std::string RepairUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only the bad byte is skipped, so a good character right after it survives: FF 41
            // becomes U+FFFD and "A".
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace Orvane::Toolkits::TextCoding
