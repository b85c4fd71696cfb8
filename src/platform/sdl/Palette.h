#pragma once
#include <cstdint>

namespace sdl {

/// A colour of the art, 0 … 1 per channel, straight (not premultiplied) alpha.
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

constexpr Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f,
            a};
}

/// Every picture the front end draws takes its colours, its corner radius and its shadow from here, so
/// that blocks, panels and icons look like one set.
namespace palette {

/// The ten block colours, for the colour blocks 1 … 10 in that order. Chosen to stay apart for players
/// who see fewer colours too: under simulated protanopia, deuteranopia and tritanopia every two of them
/// differ by at least 15 units of CIELAB distance (the palette test measures it); the colour-blind
/// setting adds a mark on top.
inline constexpr Rgba kBlocks[10] = {
    Hex(0xF2544B),  // 1 red
    Hex(0xEE9125),  // 2 orange
    Hex(0xF6D239),  // 3 yellow
    Hex(0x86D553),  // 4 green
    Hex(0x1EA186),  // 5 teal
    Hex(0x51B0FF),  // 6 sky blue
    Hex(0x6D83FC),  // 7 periwinkle
    Hex(0x9449CA),  // 8 purple
    Hex(0xE45BB3),  // 9 pink
    Hex(0x48DFF3),  // 10 cyan (not grey: grey is the "dead" cover)
};
/// The block under an item icon.
inline constexpr Rgba kItemBlock = Hex(0xFFF1DC);
/// The journey themes (Seafaring's sea, Jungle's green, Seaside's sunset) for badges and map pictures.
inline constexpr Rgba kThemes[3] = {Hex(0x3DA9E9), Hex(0x5CC46A), Hex(0xF08A3C)};

inline constexpr Rgba kBackgroundTop = Hex(0x3A2C7A);
inline constexpr Rgba kBackgroundBottom = Hex(0x1B1646);
/// What shows outside the 9:16 canvas when the window has another shape.
inline constexpr Rgba kLetterbox = Hex(0x100C2A);
inline constexpr Rgba kBoard = Hex(0x1E1950);
inline constexpr Rgba kCell = Hex(0x2D2770);
inline constexpr Rgba kPanel = Hex(0xFFF7EC);
inline constexpr Rgba kPanelDark = Hex(0x2A2466);
inline constexpr Rgba kInk = Hex(0x3B2F74);
/// The outline of lettering that floats over the board (combo words, score popups): dark enough to
/// stand out at 3:1 or more against every block colour.
inline constexpr Rgba kLetteringInk = Hex(0x1A1038);
inline constexpr Rgba kGold = Hex(0xFFC93D);
inline constexpr Rgba kSilver = Hex(0xC9CEDB);
inline constexpr Rgba kGreen = Hex(0x4CD16A);
inline constexpr Rgba kBlue = Hex(0x3D9BFF);
inline constexpr Rgba kOrange = Hex(0xFF9A3C);
inline constexpr Rgba kRed = Hex(0xF0506E);
inline constexpr Rgba kPurple = Hex(0x8E5CF0);
inline constexpr Rgba kGrey = Hex(0x8F8CA8);
inline constexpr Rgba kDead = Hex(0x77748C);
inline constexpr Rgba kIce = Hex(0xBFEFFF);
inline constexpr Rgba kVine = Hex(0x3E9E3A);
inline constexpr Rgba kSteel = Hex(0xA7AFC0);
inline constexpr Rgba kBubble = Hex(0x9EE6FF);
inline constexpr Rgba kRope = Hex(0xE9D6A8);
inline constexpr Rgba kLeaf = Hex(0x57C443);

/// The one corner radius, as a share of a square picture's edge (a 116-unit cell gets 24 units).
inline constexpr float kCornerShare = 0.205f;
/// The one shadow: straight down, soft, in pixels of a 128-pixel picture.
inline constexpr float kShadowOffset = 4.0f;
inline constexpr float kShadowBlur = 7.0f;
inline constexpr float kShadowAlpha = 0.38f;
/// Light comes from the top left.
inline constexpr float kLightX = -0.55f;
inline constexpr float kLightY = -0.83f;

}  // namespace palette
}  // namespace sdl
