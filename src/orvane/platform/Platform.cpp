/*
 * Turns Platform values into texts and names, and names back into values, through two tables
 * indexed by the enumerator's number.
 */
#include "orvane/platform/Platform.h"

#include <array>

namespace Orvane::Toolkits {

namespace {
// Entry i belongs to the enumerator with value i, so both tables must change in step with the enum
// and kPlatformCount; a missing entry would be a null pointer.
constexpr std::array<const char*, kPlatformCount> kTexts = {
    "Preinstalled", "PreinstalledPAI", "GooglePlay", "AppleStore", "GetApps", "vivo", "vivoGP", "Flat"};
constexpr std::array<const char*, kPlatformCount> kNames = {
    "PREINSTALLED", "PREINSTALLEDPAI", "GOOGLEPLAY", "APPLESTORE", "GETAPPS", "VIVO", "VIVO_GP", "FLAT"};

bool InRange(Platform platform) {
    const auto i = static_cast<int32_t>(platform);
    return i >= 0 && i < kPlatformCount;
}
}  // namespace

const char* PlatformText(Platform platform) {
    return InRange(platform) ? kTexts[static_cast<size_t>(platform)] : "";
}

const char* PlatformName(Platform platform) {
    return InRange(platform) ? kNames[static_cast<size_t>(platform)] : "";
}

std::optional<Platform> PlatformFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<Platform>(i);
    }
    return std::nullopt;
}

}  // namespace Orvane::Toolkits
