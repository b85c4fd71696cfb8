/*
 * Reads one app setting at a time and hands it to the system's opener, passing the opener's result
 * back to the caller.
 */
#include "ui/AppLinks.h"

#include <string>

#include "engine/Log.h"
#include "orvane/device/SystemOpener.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/share/SDKConst.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::AppSettings;

// Without an app settings record the built-in defaults apply.
std::string Setting(std::string AppSettings::*member) {
    const AppSettings* settings = AppSettings::Get();
    // Returned by value, because the fallback record is a temporary that ends with this statement.
    return settings ? settings->*member : AppSettings{}.*member;
}

}  // namespace

bool AppLinks::OpenPrivacyPolicy() {
    return SystemOpener::OpenURL(Setting(&AppSettings::privacyPolicyURL));
}

bool AppLinks::OpenTermsOfService() {
    return SystemOpener::OpenURL(Setting(&AppSettings::termsOfServiceURL));
}

bool AppLinks::OpenSupportMail() {
    const std::string address = Setting(&AppSettings::supportEmail);
    // Only the presence of an '@' is tested: "help" logs the warning and gives false without
    // reaching the opener.
    if (address.find('@') == std::string::npos) {
        engine::Log::Warning("[AppLinks] the support address is not a mail address; no mail is written");
        return false;
    }
    return SystemOpener::OpenMail(address, SDKConst::GameName);
}

}  // namespace Tavrin
