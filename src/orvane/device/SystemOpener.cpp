/*
 * Turns text into an escaped address and passes it to the platform's opener only when its scheme
 * is on a short list. OpenMail builds a mailto address and goes through OpenURL, so both routes
 * pass CheckedUri, which tests the scheme before EscapeUri encodes the text. No state is kept
 * between calls.
 */
#include "orvane/device/SystemOpener.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/Log.h"
#include "orvane/device/DeviceBackends.h"

namespace Tavrin {

namespace {

bool IsHex(char c) {
    // The cast matters: isxdigit is undefined for a negative char, which a byte from 0x80 up may
    // be.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

void Encode(std::string& out, unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 0x0f];
}

}  // namespace

std::string SystemOpener::EscapeUri(const std::string& text) {
    static const char* reserved = ":/?#[]@!$&'()*+,;=";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // strchr also matches the terminating zero of the list, so without the c != 0 test a NUL
        // byte would pass as reserved.
        if (IsUnreserved(c) || (c != 0 && std::strchr(reserved, c))) {
            // "100%" becomes "100%25", while "%20" stays as it is, so escaping a second time
            // changes nothing.
            out += static_cast<char>(c);
        } else if (c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
            out += '%';
        } else {
            Encode(out, c);
        }
    }
    return out;
}

std::string SystemOpener::EscapeComponent(const std::string& text, const std::string& keep) {
    std::string out;
    for (unsigned char c : text) {
        if (IsUnreserved(c) || (c != 0 && keep.find(static_cast<char>(c)) != std::string::npos))
            out += static_cast<char>(c);
        else
            Encode(out, c);
    }
    return out;
}

std::optional<std::string> SystemOpener::CheckedUri(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    std::string scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
    for (unsigned char c : scheme)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "market")
        return std::nullopt;
    return EscapeUri(url);
}

std::string SystemOpener::MailUri(const std::string& address, const std::string& subject) {
    // A subject "a&b" becomes "a%26b" and cannot start another query field. The later pass through
    // EscapeUri keeps these escapes.
    return "mailto:" + EscapeComponent(address, "@+") + "?subject=" + EscapeComponent(subject);
}

bool SystemOpener::OpenURL(const std::string& url) {
    const std::optional<std::string> uri = CheckedUri(url);
    if (!uri) {
        engine::Log::Warning(
            "[SystemOpener] Refused to open an address that is not a web, mail or store address.");
        return false;
    }
    engine::Log::Info("[SystemOpener] OpenURL " + *uri);
    return DeviceBackends::UrlOpener().Open(*uri);
}

bool SystemOpener::OpenMail(const std::string& address, const std::string& subject) {
    return OpenURL(MailUri(address, subject));
}

}  // namespace Tavrin
