/*
 * Names a screenshot by the clock, has the installed screen capture write it, and loads it back
 * for display.
 */
#include "orvane/device/Screenshot.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/DataDirectory.h"
#include "engine/WallClock.h"
#include "orvane/device/DeviceBackends.h"

namespace Tavrin {

// Zero padding keeps the names in time order when sorted as text: month 3 becomes 03. Two shots
// within one second get the same name.
std::string Screenshot::FileName(const engine::DateTime& t) {
    return fmt::format("Screenshot_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}.png", t.Year(), t.Month(), t.Day(),
                       t.Hour(), t.Minute(), t.Second());
}

void Screenshot::StartShot(std::function<void(const std::string& path)> done) {
    const std::string path = engine::DataDirectory::File(FileName(engine::WallClock::Now()));
    if (path.empty()) {
        // Here the callback runs before StartShot returns, so callers must be ready for that.
        if (done) done("");
        return;
    }
    DeviceBackends::ScreenCapture().CaptureToPng(path, [path, done = std::move(done)](bool ok) {
        if (done) done(ok ? path : std::string());
    });
}

std::optional<std::string> Screenshot::DisplayScreenshot(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failed file check count as a missing file instead of
    // throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    return DeviceBackends::ScreenCapture().LoadPicture(path);
}

}  // namespace Tavrin
