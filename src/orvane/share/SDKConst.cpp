/*
 * The branch is settled at compile time, so a build contains only the address that fits its own
 * platform.
 */
#include "orvane/share/SDKConst.h"

namespace Tavrin {

std::string SDKConst::GetGameUrl() {
#if defined(__ANDROID__)
    return std::string("market://details?id=") + PackageName;
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    return AppStoreUrl;
#else
    return std::string("https://play.google.com/store/apps/details?id=") + PackageName;
#endif
}

}  // namespace Tavrin
