/*
 * Keeps the screen's size, density and safe area, refusing unusable sizes and densities, and maps
 * between pixels and canvas units. The mappings all go through ScaleFactor, computed afresh from
 * the current size and match, and put the canvas origin at the screen's centre.
 */
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Screen& Screen::Current() {
    if (World* w = World::Current()) return w->Input().GetScreen();
    static Screen fallback;
    return fallback;
}

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning(fmt::format("[Screen] ignoring screen size {}x{}", width, height));
        return;
    }
    width_ = width;
    height_ = height;
}

void Screen::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        Log::Warning(fmt::format("[Screen] unknown screen density, keeping {} dpi", dpi_));
        return;
    }
    dpi_ = dpi;
}

float Screen::DiagonalInches() const {
    return std::sqrt(float(width_) * float(width_) + float(height_) * float(height_)) / dpi_;
}

Rect Screen::SafeArea() const {
    return safeAreaSet_ ? safeArea_ : Rect{{0, 0}, Size()};
}

void Screen::SetSafeArea(Rect area) {
    safeArea_ = area;
    safeAreaSet_ = true;
}

void Screen::SetMatchWidthOrHeight(float match) {
    // Clamping alone would let NaN through and spoil every mapping.
    match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.0f;
}

float Screen::ScaleFactor() const {
    // Blending in log space keeps a half match fair to both axes: halfway between ×2 and ×0.5 is ×1.
    const float logWidth = std::log2(float(width_) / kCanvasSize.x);
    const float logHeight = std::log2(float(height_) / kCanvasSize.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

Vec2 Screen::VisibleCanvasSize() const {
    return Size() / ScaleFactor();
}

Rect Screen::CanvasRectOnScreen() const {
    const Vec2 size = kCanvasSize * ScaleFactor();
    // The corner goes negative where the canvas overflows: 1000 pixels of screen and 1200 of
    // canvas start it at -100.
    return {(Size() - size) * 0.5f, size};
}

Vec2 Screen::ScreenToCanvas(Vec2 pixels) const {
    // Exact inverse of CanvasToScreen, apart from rounding: the shift comes off before scaling.
    return (pixels - Size() * 0.5f) / ScaleFactor();
}

Vec2 Screen::CanvasToScreen(Vec2 canvas) const {
    return canvas * ScaleFactor() + Size() * 0.5f;
}

}  // namespace engine
