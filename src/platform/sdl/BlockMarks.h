#pragma once
#include "platform/sdl/ArtCanvas.h"
#include "platform/sdl/Palette.h"

namespace sdl {

/// The marks that tell the ten block colours apart without their colour (the colour-blind setting):
/// one bold glyph per colour, big and simple enough to read on the small blocks of the slots. Colour
/// block 1 gets a dot, 2 a bar, 3 a triangle, 4 a plus, 5 a cross, 6 a ring, 7 a diamond, 8 two bars,
/// 9 a hollow square, 10 two upright bars.
namespace block_marks {

/// Draws the mark of colour block `id` (1 … 10) in the middle of a square block picture whose colour is
/// `colour`, dark on light colours and light on dark ones.
void Paint(art::Canvas& k, int id, Rgba colour);

/// The number of colour blocks that have a mark.
inline constexpr int kCount = 10;

}  // namespace block_marks
}  // namespace sdl
