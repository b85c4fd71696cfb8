/*
 * Checks how a screen's size, match value, density and safe area turn into canvas and world
 * coordinates. The tests change the screen owned by the fixture world's input system through its
 * setters, then compare conversions with worked pixel values and with their own round trips. The
 * remaining tests cover the defaults, platform values that must be refused or limited, and the
 * separation of one world's screen from another's.
 */
#include <gtest/gtest.h>

#include "engine/InputSystem.h"
#include "engine/Screen.h"
#include "support/TestWorld.h"

using engine::Rect;
using engine::Screen;
using engine::Vec2;
using testing_support::WorldTest;

namespace {

class ScreenTest : public WorldTest {
  protected:
    // Returned by reference so that setters act on the world's own screen and not on a copy.
    Screen& screen() { return world->Input().GetScreen(); }
};

// Allows a hundredth on each axis, because the conversions pass through float scale factors.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(ScreenTest, DefaultsAreAPortraitPhone) {
    EXPECT_EQ(screen().Width(), 1080);
    EXPECT_EQ(screen().Height(), 1920);
    EXPECT_FLOAT_EQ(screen().Dpi(), 420.0f);
    EXPECT_EQ(screen().DeviceModel(), "Desktop");
    EXPECT_FLOAT_EQ(screen().MatchWidthOrHeight(), 0.0f);
    EXPECT_EQ(screen().SafeArea().min, (Vec2{0, 0}));
    EXPECT_EQ(screen().SafeArea().size, (Vec2{1080, 1920}));
    // Compares addresses, not values: the global accessor must lead to this very screen.
    EXPECT_EQ(&Screen::Current(), &screen());
}

TEST_F(ScreenTest, CanvasMapsOntoScreensByTheMatchRule) {
    struct Case {
        int width;
        int height;
        // 0 scales by the width ratio, 1 by the height ratio.
        float match;
        float scale;            // pixels per canvas unit
        Vec2 lowerLeftCorner;   // where the canvas corner (-540, -960) lands, in pixels
        Vec2 upperRightCorner;  // and (540, 960)
    };
    // The reference canvas is 1080 × 1920. For the tablet at match 1 the scale is 2048 / 1920 =
    // 1.0667, so the canvas is 1152 px wide and starts at (1536 - 1152) / 2 = 192.
    const Case cases[] = {
        {1080, 1920, 0, 1, {0, 0}, {1080, 1920}},
        {1080, 1920, 1, 1, {0, 0}, {1080, 1920}},
        // Taller phone matching width: bands of 240 px above and below the canvas.
        {1080, 2400, 0, 1, {0, 240}, {1080, 2160}},
        // Matching height: the canvas is wider than the screen and cropped at the sides.
        {1080, 2400, 1, 1.25f, {-135, 0}, {1215, 2400}},
        // Halfway blends the two scales geometrically: sqrt(1 × 1.25).
        {1080, 2400, 0.5f, 1.118034f, {-63.74f, 126.69f}, {1143.74f, 2273.31f}},
        // A tablet: matching width overflows vertically, matching height leaves side bands.
        {1536, 2048, 0, 1536.0f / 1080.0f, {0, -341.33f}, {1536, 2389.33f}},
        {1536, 2048, 1, 2048.0f / 1920.0f, {192, 0}, {1344, 2048}},
    };
    for (const auto& c : cases) {
        const std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match);
        // One screen serves all rows, so each row sets both size and match and inherits nothing
        // from the row before.
        screen().SetSize(c.width, c.height);
        screen().SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(screen().ScaleFactor(), c.scale, 1e-4f) << what;
        ExpectNear(screen().CanvasToScreen({-540, -960}), c.lowerLeftCorner, what);
        ExpectNear(screen().CanvasToScreen({540, 960}), c.upperRightCorner, what);
        // The canvas centre is the screen centre whatever the scale.
        ExpectNear(screen().CanvasToScreen({0, 0}), Vec2{c.width / 2.0f, c.height / 2.0f}, what);
        const Rect onScreen = screen().CanvasRectOnScreen();
        ExpectNear(onScreen.min, c.lowerLeftCorner, what + " rect");
        ExpectNear(onScreen.Max(), c.upperRightCorner, what + " rect");
        // The screen measured in canvas units: 1080 × 2400 px at scale 1.25 shows 864 × 1920
        // units.
        ExpectNear(screen().VisibleCanvasSize(), Vec2{c.width / c.scale, c.height / c.scale},
                   what + " visible");
        // Round trips through canvas and world units.
        for (Vec2 px : {Vec2{0, 0}, Vec2{123, 456}, Vec2{float(c.width), float(c.height)}}) {
            ExpectNear(screen().CanvasToScreen(screen().ScreenToCanvas(px)), px, what + " round trip");
            ExpectNear(screen().WorldToScreen(screen().ScreenToWorld(px)), px, what + " world round trip");
        }
        // A length is only divided by the scale; unlike a point, it gets no centre offset.
        EXPECT_NEAR(screen().PixelsToCanvas(c.scale * 10), 10.0f, 1e-3f) << what;
    }
}

TEST_F(ScreenTest, WorldUnitsAreCanvasUnitsTimesFiveThousandths) {
    ExpectNear(engine::CanvasToWorld({200, -100}), {1.0f, -0.5f}, "to world");
    ExpectNear(engine::WorldToCanvas({1.7f, 0}), {340.0f, 0}, "to canvas");
    // The bottom-left pixel of the default screen is the canvas corner; windows count from the top.
    EXPECT_EQ(screen().FromTopLeft({10, 1900}), (Vec2{10, 20}));
    // World zero is the canvas centre, so the corner (-540, -960) times 0.005 gives (-2.7, -4.8).
    ExpectNear(screen().ScreenToWorld({0, 0}), {-2.7f, -4.8f}, "corner");
}

TEST_F(ScreenTest, SafeAreaFollowsTheScreenUntilSet) {
    screen().SetSize(1080, 2400);
    EXPECT_EQ(screen().SafeArea().size, (Vec2{1080, 2400}));
    screen().SetSafeArea({{0, 102}, {1080, 2166}});
    // An area that was set stays as it is when the size changes.
    screen().SetSize(1080, 2340);
    EXPECT_EQ(screen().SafeArea().min, (Vec2{0, 102}));
    EXPECT_EQ(screen().SafeArea().size, (Vec2{1080, 2166}));
    // After the reset the area follows the current height of 2340, not the 2400 in force when it
    // was set.
    screen().ResetSafeArea();
    EXPECT_EQ(screen().SafeArea().size, (Vec2{1080, 2340}));
}

TEST_F(ScreenTest, DiagonalInInches) {
    screen().SetSize(1536, 2048);
    screen().SetDpi(264);
    // The diagonal is sqrt(1536² + 2048²) = 2560 px, and 2560 / 264 = 9.697.
    EXPECT_NEAR(screen().DiagonalInches(), 9.697f, 1e-3f);
    screen().SetSize(1080, 1920);
    screen().SetDpi(420);
    EXPECT_LT(screen().DiagonalInches(), 7.0f);
}

TEST_F(ScreenTest, NonsenseFromThePlatformKeepsTheOldValues) {
    screen().SetSize(0, 1920);
    screen().SetSize(1080, -5);
    EXPECT_EQ(screen().Size(), (Vec2{1080, 1920}));
    screen().SetDpi(0);
    screen().SetDpi(-1);
    EXPECT_FLOAT_EQ(screen().Dpi(), 420.0f);
    EXPECT_EQ(log->Count("[Screen] ignoring screen size 0x1920"), 1u);
    EXPECT_TRUE(log->HasPart("unknown screen density"));
    // Unlike a bad size or density, a match value out of range is not ignored but limited to 0 …
    // 1.
    screen().SetMatchWidthOrHeight(3);
    EXPECT_FLOAT_EQ(screen().MatchWidthOrHeight(), 1.0f);
    screen().SetMatchWidthOrHeight(-1);
    EXPECT_FLOAT_EQ(screen().MatchWidthOrHeight(), 0.0f);
}

TEST_F(ScreenTest, EachWorldHasItsOwnScreen) {
    screen().SetSize(1536, 2048);
    // Built after the first screen was resized: with shared state one of the two widths below
    // would be wrong.
    engine::World other;
    EXPECT_EQ(other.Input().GetScreen().Width(), 1080);
    EXPECT_EQ(screen().Width(), 1536);
}

}  // namespace
