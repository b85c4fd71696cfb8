#pragma once
#include <functional>

namespace UIFrame {

/// The sounds the framework's widgets play, handed in by the audio side (the UI framework sits below it):
///
///     UIFrame::UISound::SetButtonClickPlayer([] { /* play the button-click clip */ });
///
/// Without a player nothing sounds.
class UISound {
  public:
    static void SetButtonClickPlayer(std::function<void()> player);
    static void PlayButtonClick();
};

}  // namespace UIFrame
