#pragma once
#include <optional>
#include <string>

namespace Tavrin {

/// Opens addresses for the player (store page, privacy policy, feedback mail) with the system's opener.
/// Addresses are escaped first and only web, mail and store addresses are opened; the opener is started
/// without a shell.
class SystemOpener {
  public:
    /// False (with a log line) when the address is refused or the opener could not be started.
    static bool OpenURL(const std::string& url);
    /// A new mail to `address` whose subject is `subject`: "mailto:" + address + "?subject=" + subject.
    static bool OpenMail(const std::string& address, const std::string& subject);

    /// The address as an absolute URI: every byte that may not stand in one (blanks, quotes, angle
    /// brackets, non-ASCII …) percent-encoded; reserved characters and existing escapes kept.
    static std::string EscapeUri(const std::string& text);
    /// A component of an address: everything but letters, digits and "-._~" percent-encoded.
    static std::string EscapeComponent(const std::string& text, const std::string& keep = "");
    /// The escaped address when its scheme is http, https, mailto or market; none otherwise.
    static std::optional<std::string> CheckedUri(const std::string& url);
    /// "mailto:" + the escaped address + "?subject=" + the escaped subject.
    static std::string MailUri(const std::string& address, const std::string& subject);
};

}  // namespace Tavrin
