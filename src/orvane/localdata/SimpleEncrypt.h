#pragma once
#include <string>
#include <string_view>

namespace Orvane::Toolkits {

/// The light cipher of the level table's lines: UTF-8 bytes XOR a repeating key word, then Base64.
/// It hides the levels from a casual look and nothing more. The key word is a build setting
/// (TAVRIN_SIMPLE_ENCRYPT_KEY); the shipped level table must have been enciphered with the same word.
class SimpleEncrypt {
  public:
    static std::string EncryptStr(std::string_view input);
    /// Base64 input deciphered and read as UTF-8 (ill-formed bytes become U+FFFD). Input that is not
    /// Base64 gives "".
    static std::string DecryptStr(std::string_view input);
    /// The key word this build was made with (level tools encipher with it).
    static std::string_view KeyWord();
};

}  // namespace Orvane::Toolkits
