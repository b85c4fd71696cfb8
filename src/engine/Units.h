#pragma once
#include "engine/Math.h"

namespace engine {

// The measures the game's positions and sizes are given in, and how they convert.
//
//   screen pixels  the window's (or phone screen's) pixels, origin at the bottom-left corner, y up.
//                  Screen maps them to canvas units and back (ScreenToCanvas, ScaleFactor).
//   layout units   what a node's box is written in (anchored position, size, offsets): the units of
//                  its parent's frame. They are canvas units scaled by the localScale of every node
//                  above; a tree without scales has no difference between the two.
//   canvas units   the layout units of the root, the 1080 × 1920 reference canvas: origin at its centre,
//                  y up. Positions on the canvas are in these: Node::WorldPosition and WorldRect (the
//                  names say "world" for the node tree's whole, not for world units), pointer positions,
//                  hit areas, the automation scripts' taps.
//   world units    canvas units × 0.005 (200 canvas units to one world unit), same origin and axes. The
//                  game's rules give some sizes and distances in them: a drag's lift, a shake's
//                  strength, the radius the daily lights land in.

/// The reference canvas, in canvas units.
inline constexpr Vec2 kCanvasSize{1080.0f, 1920.0f};
inline constexpr float kWorldUnitsPerCanvasUnit = 0.005f;
inline constexpr float kCanvasUnitsPerWorldUnit = 1.0f / kWorldUnitsPerCanvasUnit;

constexpr float CanvasToWorld(float canvasUnits) {
    return canvasUnits * kWorldUnitsPerCanvasUnit;
}
constexpr float WorldToCanvas(float worldUnits) {
    return worldUnits / kWorldUnitsPerCanvasUnit;
}
constexpr Vec2 CanvasToWorld(Vec2 canvas) {
    return canvas * kWorldUnitsPerCanvasUnit;
}
constexpr Vec2 WorldToCanvas(Vec2 world) {
    return world / kWorldUnitsPerCanvasUnit;
}

}  // namespace engine
