#pragma once
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Node;
class World;

/// A hit area that game rules query by geometry rather than through pointer routing (the board's
/// cells): a box in its node's own frame, so it follows the node's position, scale and rotation.
/// Canvas units throughout (engine/Units.h converts to world units).
class BoxHitArea : public ComponentOf<BoxHitArea> {
  public:
    const char* TypeName() const override { return "BoxHitArea"; }

    /// The box's centre, offset from the centre of the node's own box, in the node's layout units.
    Vec2 offset;
    /// The box's size in the node's layout units; zero on both axes takes the node's own size.
    Vec2 size;

    /// The box's corners on the canvas: lower-left, lower-right, upper-right, upper-left of the
    /// node's frame.
    std::array<Vec2, 4> CanvasCorners() const;
    /// Edges included. Never for a node scaled to zero or an area without a node.
    bool Contains(Vec2 canvasPoint) const;
    /// Whether the area and an axis-aligned box on the canvas share some inside; merely touching edges
    /// do not count, so neighbouring cells of a grid do not overlap.
    bool Overlaps(Vec2 centerCanvas, Vec2 sizeCanvas) const;

    /// Every node of the world's tree whose enabled area (on a node active in the hierarchy) overlaps
    /// the box, topmost first in drawing order.
    static std::vector<Node*> OverlapBox(World& world, Vec2 centerCanvas, Vec2 sizeCanvas);
    /// The topmost such node whose area contains the point, or null.
    static Node* HitTest(World& world, Vec2 canvasPoint);
    static std::vector<Node*> HitTestAll(World& world, Vec2 canvasPoint);

  private:
    bool Degenerate() const;
};

}  // namespace engine
