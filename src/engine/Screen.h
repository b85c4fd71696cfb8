#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/Units.h"

namespace engine {

/// The window (or phone screen) a world is shown on, and the mappings between its pixels and the canvas
/// (engine/Units.h says what each unit is). Platforms with y down flip their positions before queueing.
///
/// The reference canvas keeps its size in canvas units; it is scaled to the screen by the UI scaler's
/// width-or-height match (0 = the canvas width fills the screen width, 1 = the heights match,
/// in between = the geometric blend) and centred. Where the screen is relatively taller or wider than
/// the canvas the mapping simply goes on beyond the canvas edges (letter-box bands, or cropping on
/// the other axis).
///
/// Every world owns one (InputSystem::GetScreen); the platform sets it at start-up and on resize,
/// tests set it directly. Defaults: 1080 × 1920 pixels, 420 dpi, full safe area, model "Desktop",
/// match 0.
class Screen {
  public:
    /// The screen of the world being ticked (or the newest world); a process-wide default screen when
    /// there is no world at all.
    static Screen& Current();

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Size() const { return {float(width_), float(height_)}; }
    /// Sizes below one pixel are refused with a warning (the old size stays).
    void SetSize(int width, int height);

    float Dpi() const { return dpi_; }
    /// A platform that cannot tell its density passes 0 or less: the old value stays.
    void SetDpi(float dpi);
    /// The screen's diagonal in inches.
    float DiagonalInches() const;

    /// The part of the screen not covered by notches and system bars, in pixels (bottom-left origin).
    /// Until one is set it is the whole screen, following size changes.
    Rect SafeArea() const;
    void SetSafeArea(Rect area);
    void ResetSafeArea() { safeAreaSet_ = false; }

    const std::string& DeviceModel() const { return deviceModel_; }
    void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }

    /// The UI scaler's width-or-height match, clamped to 0 … 1.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// How many canvas units the whole screen spans (equals the reference size on a 9:16 screen).
    Vec2 VisibleCanvasSize() const;
    /// Where the reference canvas lands on the screen, in pixels.
    Rect CanvasRectOnScreen() const;

    /// A window position with the origin at the top-left corner and y down (SDL) as screen pixels.
    Vec2 FromTopLeft(Vec2 windowPixels) const { return {windowPixels.x, float(height_) - windowPixels.y}; }

    Vec2 ScreenToCanvas(Vec2 pixels) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    /// Lengths and offsets (no origin shift).
    float PixelsToCanvas(float pixels) const { return pixels / ScaleFactor(); }
    float CanvasToPixels(float canvasUnits) const { return canvasUnits * ScaleFactor(); }
    Vec2 PixelsToCanvas(Vec2 pixels) const { return pixels / ScaleFactor(); }

    Vec2 ScreenToWorld(Vec2 pixels) const { return CanvasToWorld(ScreenToCanvas(pixels)); }
    Vec2 WorldToScreen(Vec2 world) const { return CanvasToScreen(WorldToCanvas(world)); }

  private:
    int width_ = 1080;
    int height_ = 1920;
    float dpi_ = 420.0f;
    Rect safeArea_{};
    bool safeAreaSet_ = false;
    std::string deviceModel_ = "Desktop";
    float match_ = 0.0f;
};

}  // namespace engine
