#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvane::Toolkits {

/// The store or channel a build is made for. The values are stored in settings files by number.
enum class Platform : int32_t {
    PREINSTALLED = 0,
    PREINSTALLEDPAI = 1,
    GOOGLEPLAY = 2,
    APPLESTORE = 3,
    GETAPPS = 4,
    VIVO = 5,
    VIVO_GP = 6,
    FLAT = 7,
};

inline constexpr int kPlatformCount = 8;

/// The platform's text ("GooglePlay" for GOOGLEPLAY); "" for a value outside the enumeration.
const char* PlatformText(Platform platform);
/// The enumerator's own name ("GOOGLEPLAY").
const char* PlatformName(Platform platform);
/// Reads an enumerator name; nullopt for anything else.
std::optional<Platform> PlatformFromName(std::string_view name);

}  // namespace Orvane::Toolkits
