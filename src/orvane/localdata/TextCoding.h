#pragma once
#include <optional>
#include <string>
#include <string_view>

// Byte-level text helpers shared by the record envelope and the level-line cipher.
namespace Orvane::Toolkits::TextCoding {

/// Standard Base64 alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
/// Strict Base64: whitespace is skipped, anything else outside the alphabet, a bad length or misplaced
/// padding gives nothing.
std::optional<std::string> Base64Decode(std::string_view text);
/// Whether every byte is 7-bit ASCII.
bool IsAscii(std::string_view text);
/// 7-bit ASCII: every character outside ASCII (one UTF-8 sequence, or one stray byte) becomes "?".
std::string ToAscii(std::string_view utf8);
/// Valid UTF-8: every ill-formed sequence becomes U+FFFD.
std::string RepairUtf8(std::string_view bytes);

}  // namespace Orvane::Toolkits::TextCoding
