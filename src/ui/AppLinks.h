#pragma once

namespace Tavrin {

/// The app's own addresses, opened for the player with the system's opener: the privacy policy, the
/// terms of service (both from the app settings) and a new mail to the support address.
class AppLinks {
  public:
    static bool OpenPrivacyPolicy();
    static bool OpenTermsOfService();
    /// A mail to the app settings' support address whose subject is the product name. The address is
    /// escaped as one part of the address, so nothing in it can add recipients or headers.
    static bool OpenSupportMail();
};

}  // namespace Tavrin
