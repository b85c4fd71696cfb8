#pragma once
#include <string>

#include "engine/Node.h"
#include "orvane/platform/DeviceServices.h"

namespace Tavrin {

/// The window's toast: a short message near the bottom of the screen for 2 s, drawn above the game
/// (a node "[Toast]" under the persistent root); a new toast replaces the one on screen. Also logged,
/// as the headless toast is. Install with DeviceServices::SetToast when the window exists.
class ScreenToastService final : public Orvane::Toolkits::IToastService {
  public:
    void ShowToast(const std::string& text) override;
    /// The toast on screen (null when none).
    engine::Node* Current() const { return current_.Get(); }

    static constexpr double kShowSeconds = 2.0;

  private:
    engine::NodeRef current_;
};

}  // namespace Tavrin
