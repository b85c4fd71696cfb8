#include "orvane/localdata/ObfuscateHelpers.h"

#include <openssl/evp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "orvane/localdata/TextCoding.h"

namespace Orvane::Toolkits {

namespace {

// The scramble's noise is the classic integer noise (x ^= x << 13, then a cubic with three large
// constants, wrapping at 32 bits), mapped to 0..1. Every check string ever stored depends on these six
// values: change one and every saved record reads as tampered and is replaced by defaults. Never change
// them.
constexpr int kNoiseShift = 13;
constexpr uint32_t kNoiseCubic = 15731;
constexpr uint32_t kNoiseLinear = 789221;
constexpr uint32_t kNoiseConstant = 1376312589;
constexpr uint32_t kNoiseMask = 0x7fffffff;
// The masked value / 2^30 lies in 0..2, so 1 minus it lies in -1..1.
constexpr double kNoiseScale = 1073741824.0;
// Pairs whose noise falls below this are swapped: about half of the 1,024 pairs.
constexpr double kSwapThreshold = 0.5;

double Noise(int x) {
    uint32_t n = static_cast<uint32_t>(x);
    n = (n << kNoiseShift) ^ n;
    const uint32_t mixed = n * (n * n * kNoiseCubic + kNoiseLinear) + kNoiseConstant;
    return std::abs(1.0 - static_cast<double>(mixed & kNoiseMask) / kNoiseScale);
}

// The digest is looked up once and its context kept: looking it up by name, with the library's locks,
// on every save cost several times the digest itself.
void Sha256(std::string_view text, std::array<unsigned char, 32>& digest) {
    struct Context {
        EVP_MD* md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        ~Context() {
            EVP_MD_CTX_free(context);
            EVP_MD_free(md);
        }
    };
    thread_local const Context kept;
    unsigned int length = 0;
    if (kept.md && kept.context && EVP_DigestInit_ex2(kept.context, kept.md, nullptr) == 1 &&
        EVP_DigestUpdate(kept.context, text.data(), text.size()) == 1 &&
        EVP_DigestFinal_ex(kept.context, digest.data(), &length) == 1)
        return;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
}

}  // namespace

std::string ObfuscateHelpers::Encode(std::string_view toEncode) {
    return TextCoding::Base64Encode(TextCoding::ToAscii(toEncode));
}

std::string ObfuscateHelpers::Decode(std::string_view encodedData) {
    std::string bytes = TextCoding::Base64Decode(encodedData).value_or(std::string());
    for (char& c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return bytes;
}

std::string ObfuscateHelpers::CreateCheck(std::string_view text) {
    std::array<unsigned char, 32> digest{};
    Sha256(text, digest);

    // The noise only ever sees a sum of two bytes: its 511 answers are worked out once, each as a mask
    // of all ones where the pair swaps.
    static const std::array<unsigned char, 511> kSwapMasks = [] {
        std::array<unsigned char, 511> masks{};
        for (size_t sum = 0; sum < masks.size(); ++sum)
            masks[sum] = Noise(static_cast<int>(sum)) < kSwapThreshold ? 0xff : 0;
        return masks;
    }();
    // Every pair is summed as it stands now, earlier swaps included. Byte i is carried through its row
    // (the pair (i, i) never changes anything). Half the pairs swap, at random, so the swap is done
    // without a branch, which the processor could only guess wrong half the time.
    for (size_t i = 0; i < digest.size(); ++i) {
        unsigned char held = digest[i];
        for (size_t j = 0; j < digest.size(); ++j) {
            if (j == i) continue;
            const unsigned char other = digest[j];
            const auto difference = static_cast<unsigned char>((held ^ other) & kSwapMasks[held + other]);
            digest[j] = static_cast<unsigned char>(other ^ difference);
            held = static_cast<unsigned char>(held ^ difference);
        }
        digest[i] = held;
    }

    static constexpr char kHex[] = "0123456789abcdef";
    std::string check;
    check.reserve(64);
    for (unsigned char b : digest) {
        check.push_back(kHex[b >> 4]);
        check.push_back(kHex[b & 0x0f]);
    }
    return check;
}

}  // namespace Orvane::Toolkits
