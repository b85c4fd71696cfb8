/*
 * Enciphers by XOR with a repeating key word followed by Base64, and deciphers by undoing the two
 * in reverse order. XorWithKey serves both directions, because a second XOR with the same key
 * restores the bytes.
 */
#include "orvane/localdata/SimpleEncrypt.h"

#include "orvane/localdata/TextCoding.h"

#ifndef TAVRIN_SIMPLE_ENCRYPT_KEY
#error "TAVRIN_SIMPLE_ENCRYPT_KEY must be set by the build"
#endif

namespace Orvane::Toolkits {

namespace {
void XorWithKey(std::string& bytes) {
    const std::string_view key = SimpleEncrypt::KeyWord();
    size_t p = 0;
    for (char& c : bytes) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ static_cast<unsigned char>(key[p]));
        // A three-byte key is used as 0, 1, 2, 0 and so on; key[p] needs the non-empty key that
        // KeyWord asserts.
        p = p + 1 == key.size() ? 0 : p + 1;
    }
}
}  // namespace

std::string_view SimpleEncrypt::KeyWord() {
    static constexpr std::string_view kKey = TAVRIN_SIMPLE_ENCRYPT_KEY;
    static_assert(!kKey.empty(), "the cipher's key word must not be empty");
    return kKey;
}

std::string SimpleEncrypt::EncryptStr(std::string_view input) {
    std::string bytes(input);
    XorWithKey(bytes);
    return TextCoding::Base64Encode(bytes);
}

std::string SimpleEncrypt::DecryptStr(std::string_view input) {
    auto bytes = TextCoding::Base64Decode(input);
    if (!bytes) return {};
    XorWithKey(*bytes);
    return TextCoding::RepairUtf8(*bytes);
}

}  // namespace Orvane::Toolkits
