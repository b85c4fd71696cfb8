/*
 * Moves and scales a node once, on waking, if the screen is tall enough; otherwise the node keeps
 * its authored layout.
 */
#include "common/screenfit/UIResolutionAdaptation.h"

#include "engine/Node.h"
#include "engine/Screen.h"

namespace UIFrame {

bool UIResolutionAdaptation::IsVeryTall(int width, int height) {
    // Integer division drops the fraction: 1080x1920 gives 1 and fails, 1080x2400 gives 2 and
    // passes.
    return width > 0 && height / width > 1;
}

void UIResolutionAdaptation::Awake() {
    const engine::Screen& screen = engine::Screen::Current();
    if (!IsVeryTall(screen.Width(), screen.Height())) return;
    GetNode()->SetAnchoredPosition(anchoredPosition);
    GetNode()->SetLocalScale(localScale);
}

}  // namespace UIFrame
