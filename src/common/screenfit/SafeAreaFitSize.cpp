#include "common/screenfit/SafeAreaFitSize.h"

#include "engine/Node.h"
#include "engine/Screen.h"

namespace Tavrin {

void SafeAreaFitSize::OnEnable() {
    const engine::Screen& screen = engine::Screen::Current();
    const engine::Rect safe = screen.SafeArea();
    const float topPixels = float(screen.Height()) - safe.min.y - safe.size.y;
    const float bottomPixels = safe.min.y;
    // The insets are measured in pixels; the box lives in layout units of the scaled canvas.
    const float top = screen.PixelsToCanvas(topPixels) + _originTop;
    const float bottom = screen.PixelsToCanvas(bottomPixels) + _originBottom;
    auto& layout = GetNode()->Layout();
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 1.0f};
    layout.pivot = {0.5f, 0.5f};
    layout.sizeDelta = {0.0f, -(top + bottom)};
    layout.anchoredPosition = {0.0f, (bottom - top) / 2.0f};
}

}  // namespace Tavrin
