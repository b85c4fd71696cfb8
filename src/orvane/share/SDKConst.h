#pragma once
#include <string>

namespace Tavrin {

/// The product texts used when sharing, and the store page.
class SDKConst {
  public:
    static constexpr const char* GameName = "Tavrin";
    static constexpr const char* PackageName = "com.orvane.tavrin";
    static constexpr const char* ShareTitle = "Classic Tavrin";
    /// The link follows directly after the trailing blank.
    static constexpr const char* ShareText = "Download and Play Tavrin ";
    static constexpr const char* AppStoreUrl = "https://apps.apple.com/app/tavrin/id6450000000";

    /// The game's store page: "market://details?id=" + the package on Android, the App Store page on iOS,
    /// elsewhere the Android store's public web page for the package.
    static std::string GetGameUrl();
};

}  // namespace Tavrin
