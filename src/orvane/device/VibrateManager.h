#pragma once
#include <string>

#include "engine/RunScope.h"

namespace Tavrin {

/// Haptic feedback when lines clear, behind the player's switch "isVivrateOn" (1 = on, the default).
class VibrateManager {
  public:
    /// Read from the store on first use, then cached.
    static bool Enabled();
    /// Caches and stores the switch.
    static void SetEnabled(bool enabled);
    /// When enabled: 1 line → light impact, 2 → medium, 3 → heavy, more → soft; 0 or less → nothing.
    static void DoClearVibrate(int lineCnt);

    static constexpr const char* kKey = "isVivrateOn";

  private:
    static inline engine::RunLocal<bool> _enabled{true};
    static inline engine::RunLocal<bool> _loaded{false};
};

/// Plain vibration through the platform's vibrator service (nothing in the game calls it).
class Vibration {
  public:
    static void Vibrate(long long milliseconds);
};

/// A short toast made from the current screen. The same toast service as Utils::ShowToast.
class Toast {
  public:
    static void ShowToast(const std::string& text);
};

}  // namespace Tavrin
