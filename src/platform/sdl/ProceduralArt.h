#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdl {

/// A picture drawn by code, before it becomes a texture.
struct SpriteImage {
    int width = 0;
    int height = 0;
    /// R, G, B, A bytes per pixel, rows from the top, straight alpha.
    std::vector<uint8_t> rgba;
    /// For pictures that stretch (panels, buttons): the left, bottom, right and top borders in pixels
    /// that keep their size while the middle stretches. All zero: the picture stretches whole.
    int border[4] = {0, 0, 0, 0};
    /// Layout units a border pixel takes on screen.
    float borderUnitsPerPixel = 1.0f;
    /// A shape that effects use (the scan-light sweep); drawing the sprite by itself shows nothing.
    bool maskOnly = false;

    bool Sliced() const { return border[0] || border[1] || border[2] || border[3]; }
};

/// Every picture of the game, drawn from shapes at start-up (see docs/art.md for the names). Drawing is
/// pure computation, so it is the same on every machine and needs no display.
class ProceduralArt {
  public:
    /// The names it can draw, in a stable order.
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
    /// nullopt for a name it doesn't know.
    static std::optional<SpriteImage> Draw(std::string_view name);

    /// A rectangle of a picture in pixels, from its top-left corner.
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    /// The game's icon (also "app_icon" at 128 pixels) drawn at `size` × `size` pixels, 16 or more.
    static SpriteImage DrawAppIcon(int size);

    /// A colour block's picture with its colour-blind mark is the block's name with this added
    /// ("block_3_marked").
    static constexpr std::string_view kMarkedSuffix = "_marked";
    /// The marked picture's name for a colour block's ("block_1" … "block_10"); empty for other names.
    static std::string MarkedName(std::string_view name);

    /// Where words go on the title ribbons ("ribbon_red", "ribbon_gold"): the band, clear of its hem.
    static Box RibbonTextBox();
};

}  // namespace sdl
