#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/DateTime.h"

namespace Tavrin {

/// Screenshots through the platform's screen capture (nothing in the game calls these).
class Screenshot {
  public:
    /// After the current frame is drawn, writes the screen as "Screenshot_yyyy-MM-dd_HH-mm-ss.png" in
    /// the data folder and answers its path; "" when nothing could be captured.
    static void StartShot(std::function<void(const std::string& path)> done);
    /// The sprite name that shows the PNG at `path`; none when the file is missing.
    static std::optional<std::string> DisplayScreenshot(const std::string& path);
    /// "Screenshot_{0}.png" with {0} = `time` as "yyyy-MM-dd_HH-mm-ss".
    static std::string FileName(const engine::DateTime& time);
};

}  // namespace Tavrin
