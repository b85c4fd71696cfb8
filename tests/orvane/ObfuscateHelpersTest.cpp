#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <string>

#include "orvane/localdata/ObfuscateHelpers.h"

using Orvane::Toolkits::ObfuscateHelpers;

namespace {

TEST(ObfuscateHelpersTest, EncodeWritesAsciiBase64AndEveryNonAsciiCharacterBecomesOneQuestionMark) {
    struct Case {
        const char* name;
        std::string text;
        const char* encoded;
        const char* decoded;
    };
    // The round trip is lossy by design of these cases: the two bytes C3 A9 are one letter, so
    // they are encoded as one question mark and come back as "h?llo".
    const Case cases[] = {
        {"empty", "", "", ""},
        {"ascii", "abc", "YWJj", "abc"},
        {"json", R"({"a":1})", "eyJhIjoxfQ==", R"({"a":1})"},
        {"two-byte letter", "h\xC3\xA9llo", "aD9sbG8=", "h?llo"},
        {"three-byte letters", "\xE6\x97\xA5\xE6\x9C\xAC", "Pz8=", "??"},
        {"four-byte emoji",
         "a\xF0\x9F\x98\x80"
         "b",
         "YT9i", "a?b"},
        {"stray byte", "\xFF", "Pw==", "?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ObfuscateHelpers::Encode(c.text), c.encoded) << c.name;
        EXPECT_EQ(ObfuscateHelpers::Decode(c.encoded), c.decoded) << c.name;
    }
}

TEST(ObfuscateHelpersTest, EncodeNeverBreaksLongTextIntoLines) {
    // 300 bytes make 100 groups of three, each written as four characters, so 400 with no padding;
    // a line break would raise the size.
    const std::string encoded = ObfuscateHelpers::Encode(std::string(300, 'x'));
    EXPECT_EQ(encoded.size(), 400u);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
}

TEST(ObfuscateHelpersTest, DecodeReadsHighBytesAsQuestionMarksAndNonBase64AsEmpty) {
    EXPECT_EQ(ObfuscateHelpers::Decode("/w=="), "?");
    // The Base64 holds the bytes 68 C3 A9 6C 6C 6F, and Decode turns each byte above 7F into its
    // own question mark, so one letter gives two here but one in Encode.
    EXPECT_EQ(ObfuscateHelpers::Decode("aMOpbGxv"), "h??llo") << "UTF-8 bytes are not read as UTF-8";
    for (const char* bad : {"abc", "a=bc", "ab=c", "@@@@", "YQ=a", "Y==="}) {
        EXPECT_EQ(ObfuscateHelpers::Decode(bad), "") << bad;
    }
}

// Values worked out independently of this code, from the published SHA-256 and the fixed noise
// constants. A change here means every stored record would read as tampered.
TEST(ObfuscateHelpersTest, CheckStringsStayExactlyWhatEarlierBuildsWrote) {
    struct Case {
        const char* text;
        const char* check;
    };
    const Case cases[] = {
        {"", "fcfb64b0149af4244caea4b99bc427b84199e4785293e3951b429998c8551c6f"},
        {"eyJhIjoxfQ==", "e0654cf3591deb32a77573c79637830bb7ee1cd8fd699d7ee74695971daed9bd"},
        {"The quick brown fox jumps over the lazy dog",
         "69bc2d80db2ecabf9a51d7b0568db308376dfbe4a8d0927602c9e54f073cd794"},
        {"h\xC3\xA9llo", "45df8d940913326ee0b1f5cf06778e95ac4d59e281f60b141dd63c79408a3848"},
    };
    for (const auto& c : cases) EXPECT_EQ(ObfuscateHelpers::CreateCheck(c.text), c.check) << c.text;
}

TEST(ObfuscateHelpersTest, CheckIsAReorderingOfTheDigestInLowerCaseHex) {
    const std::string text = "eyJkYXkiOjMsIndvbiI6dHJ1ZX0=";
    const std::string check = ObfuscateHelpers::CreateCheck(text);
    // Fatal on purpose: the substr and stoi calls below need 32 full pairs of digits.
    ASSERT_EQ(check.size(), 64u);
    EXPECT_TRUE(std::all_of(check.begin(), check.end(),
                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));

    std::array<unsigned char, 32> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
    std::array<unsigned char, 32> fromCheck{};
    for (size_t i = 0; i < 32; ++i)
        fromCheck[i] = static_cast<unsigned char>(std::stoi(check.substr(2 * i, 2), nullptr, 16));
    EXPECT_NE(fromCheck, digest) << "the bytes are scrambled";
    // Sorting both arrays removes the order, so equality then means the same bytes with the same
    // number of repeats.
    std::sort(digest.begin(), digest.end());
    std::sort(fromCheck.begin(), fromCheck.end());
    EXPECT_EQ(fromCheck, digest) << "only scrambled: the same bytes";

    EXPECT_NE(ObfuscateHelpers::CreateCheck(text + "A"), check);
}

}  // namespace
