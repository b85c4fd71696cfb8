/*
 * Supplies the desktop versions of the device services and the registry through which callers
 * reach the installed ones. Each registry slot starts with a desktop object; the setters swap it
 * and the getters dereference whatever the slot holds at that moment. The services also use each
 * other through the registry: shared text goes to the clipboard installed at the time of the call.
 */
#include "orvane/device/DeviceBackends.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/RunScope.h"
#include "orvane/platform/MainLoop.h"

extern char** environ;

namespace Tavrin {

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "";
}

void LogHaptics::Play(HapticPreset preset) {
    engine::Log::Info(std::string("[Haptics] ") + HapticPresetName(preset));
}

void LogVibrator::Vibrate(int64_t milliseconds) {
    engine::Log::Info(fmt::format("[Vibration] Vibrate {} ms", milliseconds));
}

bool XdgOpenUrlOpener::Open(const std::string& uri) {
    // An argument vector, no shell: nothing in the address can become a command or an option.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), const_cast<char*>(uri.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets /dev/null as its standard input, so it cannot read from the game's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawnp looks the program up in PATH and returns the error number itself, not through
    // errno, so rc is what gets logged.
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        engine::Log::Error(fmt::format("[SystemOpener] xdg-open could not be started (error {})", rc));
        return false;
    }
    // Someone must wait for the child or it stays a zombie after it exits. A detached thread does
    // so, because waiting here would block the caller until xdg-open ends.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // True means that the process was started, not that the address was opened; the exit status is
    // discarded.
    return true;
}

void DesktopSendAction::SendText(const std::string& text) {
    DeviceBackends::Clipboard().SetText(text);
    engine::Log::Info("[ShareUtil] send text/plain (to the clipboard)");
}

void DesktopSendAction::SendImage(const std::string& uri) {
    engine::Log::Info("[ShareUtil] send image/png " + uri);
}

void NoScreenCapture::CaptureToPng(const std::string&, std::function<void(bool ok)> done) {
    engine::Log::Warning("[Screenshot] There is no screen to capture.");
    // The failure is handed to the main loop instead of being called from here, and the callback
    // is moved into the task because this call may have returned by then.
    Orvane::Toolkits::MainLoop::Post([done = std::move(done)] {
        if (done) done(false);
    });
}

std::optional<std::string> NoScreenCapture::LoadPicture(const std::string&) {
    return std::nullopt;
}

namespace {

template <class I, class Desktop>
struct Slot {
    std::shared_ptr<I> backend = std::make_shared<Desktop>();
    // Null builds a new desktop object, so state does not carry over: a clipboard reset this way
    // starts without the earlier text.
    void Set(std::shared_ptr<I> b) { backend = b ? std::move(b) : std::make_shared<Desktop>(); }
};

struct Registry {
    Slot<IHaptics, LogHaptics> haptics;
    Slot<IVibrator, LogVibrator> vibrator;
    Slot<IClipboard, MemoryClipboard> clipboard;
    Slot<IUrlOpener, XdgOpenUrlOpener> urlOpener;
    Slot<ISendAction, DesktopSendAction> sendAction;
    Slot<IScreenCapture, NoScreenCapture> screenCapture;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
Registry& TheRegistry() {
    static engine::RunLocal<Registry> registry;
    return registry;
}

}  // namespace

// The reference is borrowed from the slot. Fetch it again for each use, since a setter may release
// the object behind it; this holds for all the getters below.
IHaptics& DeviceBackends::Haptics() {
    return *TheRegistry().haptics.backend;
}
IVibrator& DeviceBackends::Vibrator() {
    return *TheRegistry().vibrator.backend;
}
IClipboard& DeviceBackends::Clipboard() {
    return *TheRegistry().clipboard.backend;
}
IUrlOpener& DeviceBackends::UrlOpener() {
    return *TheRegistry().urlOpener.backend;
}
ISendAction& DeviceBackends::SendAction() {
    return *TheRegistry().sendAction.backend;
}
IScreenCapture& DeviceBackends::ScreenCapture() {
    return *TheRegistry().screenCapture.backend;
}

// The slot shares ownership, so a caller that keeps its own pointer can still reach the back-end
// after installing it.
void DeviceBackends::SetHaptics(std::shared_ptr<IHaptics> b) {
    TheRegistry().haptics.Set(std::move(b));
}
void DeviceBackends::SetVibrator(std::shared_ptr<IVibrator> b) {
    TheRegistry().vibrator.Set(std::move(b));
}
void DeviceBackends::SetClipboard(std::shared_ptr<IClipboard> b) {
    TheRegistry().clipboard.Set(std::move(b));
}
void DeviceBackends::SetUrlOpener(std::shared_ptr<IUrlOpener> b) {
    TheRegistry().urlOpener.Set(std::move(b));
}
void DeviceBackends::SetSendAction(std::shared_ptr<ISendAction> b) {
    TheRegistry().sendAction.Set(std::move(b));
}
void DeviceBackends::SetScreenCapture(std::shared_ptr<IScreenCapture> b) {
    TheRegistry().screenCapture.Set(std::move(b));
}

}  // namespace Tavrin
