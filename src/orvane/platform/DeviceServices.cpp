/*
 * Keeps one replaceable back-end for each small device service and hands it out by reference, with
 * the desktop back-ends as the starting set. The getters and setters of DeviceServices all go
 * through one registry of slots, which is built on first use. The desktop locale back-end reads
 * the environment anew on each call, picks the first variable that has a value and splits it into
 * language and country.
 */
#include "orvane/platform/DeviceServices.h"

#include <cctype>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/RunScope.h"

namespace Orvane::Toolkits {

void LogToastService::ShowToast(const std::string& text) {
    engine::Log::Info("[Toast] " + text);
}

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An empty variable counts as unset, so LC_ALL="" with LANG="de_DE.UTF-8" falls through to LANG. A
// value such as "C" does end the search, and Split then yields neither language nor country.
std::string UserLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = Env(name);
        if (!v.empty()) return v;
    }
    return {};
}

bool AllLetters(const std::string& s) {
    if (s.empty()) return false;
    // The unsigned char matters: passing a negative char to isalpha is undefined behaviour.
    for (unsigned char c : s)
        if (!std::isalpha(c)) return false;
    return true;
}

}  // namespace

EnvironmentLocaleService::Parts EnvironmentLocaleService::Split(const std::string& locale) {
    // "pt-br" is cut at "-" into "pt" and "br", and the case changes below make it {"pt", "BR"}. A
    // part with a non-letter is emptied on its own: "es_419" keeps "es" and has no country.
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    Parts parts;
    const auto sep = name.find_first_of("_-");
    parts.language = name.substr(0, sep);
    if (sep != std::string::npos) parts.country = name.substr(sep + 1);
    if (!AllLetters(parts.language)) parts.language.clear();
    if (!AllLetters(parts.country)) parts.country.clear();
    for (auto& c : parts.language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : parts.country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return parts;
}

std::string EnvironmentLocaleService::Country() const {
    return Split(UserLocale()).country;
}
std::string EnvironmentLocaleService::DefaultCountry() const {
    return Split(Env("LANG")).country;
}
std::string EnvironmentLocaleService::Language() const {
    return Split(UserLocale()).language;
}

namespace {

template <class I, class Desktop>
struct Slot {
    std::shared_ptr<I> service = std::make_shared<Desktop>();
    // Null builds a fresh desktop back-end, so state kept by an earlier one, such as a frame rate,
    // is back at its defaults.
    void Set(std::shared_ptr<I> s) { service = s ? std::move(s) : std::make_shared<Desktop>(); }
};

struct Registry {
    Slot<IToastService, LogToastService> toast;
    Slot<INetworkReachability, AlwaysReachableNetwork> network;
    Slot<IPermissionService, NoPermissionService> permissions;
    Slot<ILocaleService, EnvironmentLocaleService> locale;
    Slot<IApplicationRuntime, DesktopApplicationRuntime> application;
};

Registry& TheRegistry() {
    static engine::RunLocal<Registry> registry;
    return registry;
}

}  // namespace

// The reference holds only while this service stays in its slot, because a later Set call may
// release its last owner. The same goes for the getters below.
IToastService& DeviceServices::Toast() {
    return *TheRegistry().toast.service;
}
INetworkReachability& DeviceServices::Network() {
    return *TheRegistry().network.service;
}
IPermissionService& DeviceServices::Permissions() {
    return *TheRegistry().permissions.service;
}
ILocaleService& DeviceServices::Locale() {
    return *TheRegistry().locale.service;
}
IApplicationRuntime& DeviceServices::Application() {
    return *TheRegistry().application.service;
}

void DeviceServices::SetToast(std::shared_ptr<IToastService> s) {
    TheRegistry().toast.Set(std::move(s));
}
void DeviceServices::SetNetwork(std::shared_ptr<INetworkReachability> s) {
    TheRegistry().network.Set(std::move(s));
}
void DeviceServices::SetPermissions(std::shared_ptr<IPermissionService> s) {
    TheRegistry().permissions.Set(std::move(s));
}
void DeviceServices::SetLocale(std::shared_ptr<ILocaleService> s) {
    TheRegistry().locale.Set(std::move(s));
}
void DeviceServices::SetApplication(std::shared_ptr<IApplicationRuntime> s) {
    TheRegistry().application.Set(std::move(s));
}

}  // namespace Orvane::Toolkits
