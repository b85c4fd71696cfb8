/*
 * Keeps one click player in a function-local static, built on first use, so it can be set even
 * during static initialisation.
 */
#include "uiframe/UISound.h"

#include <utility>

namespace UIFrame {

namespace {
std::function<void()>& ButtonClickPlayer() {
    static std::function<void()> player;
    return player;
}
}  // namespace

void UISound::SetButtonClickPlayer(std::function<void()> player) {
    ButtonClickPlayer() = std::move(player);
}

void UISound::PlayButtonClick() {
    if (auto& player = ButtonClickPlayer()) player();
}

}  // namespace UIFrame
