/*
 * Holds the text cipher to round trips through EncryptStr and DecryptStr and to fixed pairs for
 * one key word. The pairs follow from XORing the UTF-8 bytes with the repeated key word and
 * writing the result as Base64. A change to either step breaks the pairs even where the round
 * trips still hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvane/localdata/SimpleEncrypt.h"

using Orvane::Toolkits::SimpleEncrypt;

namespace {

TEST(SimpleEncryptTest, EmptyTextStaysEmpty) {
    EXPECT_EQ(SimpleEncrypt::EncryptStr(""), "");
    EXPECT_EQ(SimpleEncrypt::DecryptStr(""), "");
}

TEST(SimpleEncryptTest, DecryptUndoesEncryptForAnyText) {
    const std::string texts[] = {
        "a",
        "123456789",   // exactly one key length
        "1234567890",  // the key wraps
        R"({"LevelID":12,"BoardSize":8,"Blocks":[0,0,3,0,0,0,0,0]})",
        "h\xC3\xA9llo w\xC3\xB6rld \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80",
        std::string("nul\0inside", 10),
    };
    for (const auto& t : texts) {
        const std::string enciphered = SimpleEncrypt::EncryptStr(t);
        // Base64 writes 4 characters for each group of up to 3 bytes, so the output is longer than
        // a non-empty text.
        EXPECT_NE(enciphered, t);
        EXPECT_EQ(SimpleEncrypt::DecryptStr(enciphered), t) << t;
    }
}

TEST(SimpleEncryptTest, DefaultKeyWordMatchesTheShippedLevelTable) {
    if (SimpleEncrypt::KeyWord() != "qerbix472") GTEST_SKIP() << "built with another key word";
    struct Case {
        const char* plain;
        const char* enciphered;
    };
    // For hello, h ^ q is 0x68 ^ 0x71 = 0x19 and e ^ e is 0, giving 19 00 1E 0E 06 or GQAeDgY=.
    // The key word itself becomes nine zero bytes, hence twelve As.
    const Case cases[] = {
        {"hello", "GQAeDgY="},
        {"qerbix472", "AAAAAAAAAAAA"},
        {R"({"LevelID":12,"BoardSize":8})", "Ckc+Bx8dWH52U19DUEVadlhTAwEhCxMdFg0KDA=="},
        {"h\xC3\xA9llo", "GabbDgUX"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SimpleEncrypt::EncryptStr(c.plain), c.enciphered) << c.plain;
        EXPECT_EQ(SimpleEncrypt::DecryptStr(c.enciphered), c.plain) << c.plain;
    }
}

TEST(SimpleEncryptTest, LineEndingsAroundALineAreIgnoredAndNonBase64GivesNothing) {
    const std::string line = SimpleEncrypt::EncryptStr("level");
    EXPECT_EQ(SimpleEncrypt::DecryptStr(line + "\r"), "level");
    EXPECT_EQ(SimpleEncrypt::DecryptStr("not base64!"), "");
}

TEST(SimpleEncryptTest, BytesThatAreNotUtf8DecipherToReplacementCharacters) {
    // The byte 0xFF occurs in no valid UTF-8, so it comes back as U+FFFD (EF BF BD) while the
    // bytes after it survive.
    const std::string enciphered = SimpleEncrypt::EncryptStr(
        "\xFF"
        "ok");
    EXPECT_EQ(SimpleEncrypt::DecryptStr(enciphered),
              "\xEF\xBF\xBD"
              "ok");
}

}  // namespace
