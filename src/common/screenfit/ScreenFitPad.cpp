/*
 * Sets the canvas match factor once, on waking; the screen diagonal decides only when the model is
 * no iPad.
 */
#include "common/screenfit/ScreenFitPad.h"

#include "common/screenfit/ScreenSizeFitter.h"
#include "engine/Screen.h"

namespace Tavrin {

void ScreenFitPad::Awake() {
    const bool tablet = ScreenSizeFitter::IsIPad() || ScreenSizeFitter::IsAndroidPad();
    engine::Screen::Current().SetMatchWidthOrHeight(tablet ? 1.0f : 0.0f);
}

}  // namespace Tavrin
