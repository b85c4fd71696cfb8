#pragma once
#include "engine/Math.h"

namespace engine {

/// A node's layout box, in layout units of its parent, as a UI layout engine keeps it: the anchors pick
/// a point (or a stretch) of the parent's box, `anchoredPosition` offsets the node's pivot from there,
/// and `sizeDelta` is its size (or what is added to the stretch).
struct Transform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 localScale{1.0f, 1.0f};
    /// Degrees, counter-clockwise.
    float localRotation = 0.0f;
};

}  // namespace engine
