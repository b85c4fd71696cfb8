#pragma once
#include <string>
#include <string_view>

namespace Orvane::Toolkits {

/// The encoding and the check string of saved records. They discourage hand-editing; they are not a
/// protection against anyone who has the game's code.
class ObfuscateHelpers {
  public:
    /// Base64 of the text's 7-bit ASCII bytes; each character outside ASCII becomes "?" first.
    static std::string Encode(std::string_view toEncode);
    /// The ASCII text of the Base64-decoded bytes, a byte of 128 or more reading as "?". Text that is
    /// not Base64 decodes as "".
    static std::string Decode(std::string_view encodedData);
    /// 64 lower-case hexadecimal digits: the SHA-256 of the text's UTF-8 bytes, scrambled by a fixed
    /// pattern of swaps.
    static std::string CreateCheck(std::string_view text);
};

}  // namespace Orvane::Toolkits
