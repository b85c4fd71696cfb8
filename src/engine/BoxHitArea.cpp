/*
 * Finds which nodes' rectangles lie under a canvas point or box. The static queries walk the tree
 * from the world's root, topmost first, and ask each enabled area through Contains or Overlaps.
 * Contains brings the point into the node's local space, while Overlaps takes the area's corners
 * out to the canvas, where a rotated area is no longer aligned with the query.
 */
#include "engine/BoxHitArea.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/World.h"

namespace engine {

namespace {

// Topmost first: later siblings before earlier ones, children before their parent.
template <class F>
void VisitTopmostFirst(const Node& node, F&& f) {
    // An inactive node hides its whole subtree from the queries, not just its own areas.
    if (!node.ActiveSelf() || node.IsDestroying()) return;
    const auto& children = node.Children();
    for (size_t i = children.size(); i-- > 0;) VisitTopmostFirst(*children[i], f);
    // An answer of true from f ends the visit of this node only; the walk goes on with the rest of
    // the tree.
    for (auto* area : node.GetComponents<BoxHitArea>())
        if (area->Enabled() && f(*area)) return;
}

struct Extent {
    float min;
    float max;
};

Extent Project(const std::array<Vec2, 4>& corners, Vec2 axis) {
    Extent e{1e30f, -1e30f};
    for (Vec2 c : corners) {
        const float d = c.x * axis.x + c.y * axis.y;
        e.min = std::min(e.min, d);
        e.max = std::max(e.max, d);
    }
    return e;
}

}  // namespace

// Contains and Overlaps ask this first: it covers the missing node they would otherwise use, and a
// zero scale, which can't be undone when mapping a point back to local space.
bool BoxHitArea::Degenerate() const {
    const Node* node = GetNode();
    if (!node) return true;
    const Vec2 s = node->LossyScale();
    const Vec2 own = size.x == 0.0f && size.y == 0.0f ? node->Size() : size;
    return s.x == 0.0f || s.y == 0.0f || own.x <= 0.0f || own.y <= 0.0f;
}

std::array<Vec2, 4> BoxHitArea::CanvasCorners() const {
    const Node* node = GetNode();
    if (!node) return {};
    const Vec2 nodeSize = node->Size();
    const Vec2 own = size.x == 0.0f && size.y == 0.0f ? nodeSize : size;
    // Local coordinates start at the pivot: with pivot (0, 0) and node size 100 by 40, the middle
    // is at (50, 20) before the offset.
    const Vec2 center = (Vec2{0.5f, 0.5f} - node->Layout().pivot).Scale(nodeSize) + offset;
    const Vec2 h = own * 0.5f;
    return {node->LocalToCanvas(center + Vec2{-h.x, -h.y}), node->LocalToCanvas(center + Vec2{h.x, -h.y}),
            node->LocalToCanvas(center + Vec2{h.x, h.y}), node->LocalToCanvas(center + Vec2{-h.x, h.y})};
}

bool BoxHitArea::Contains(Vec2 canvasPoint) const {
    if (Degenerate()) return false;
    const Node* node = GetNode();
    const Vec2 nodeSize = node->Size();
    const Vec2 own = size.x == 0.0f && size.y == 0.0f ? nodeSize : size;
    const Vec2 center = (Vec2{0.5f, 0.5f} - node->Layout().pivot).Scale(nodeSize) + offset;
    const Vec2 p = node->CanvasToLocal(canvasPoint) - center;
    // Points exactly on the edge count as inside, whereas Overlaps doesn't count boxes that merely
    // touch.
    return std::abs(p.x) <= own.x * 0.5f && std::abs(p.y) <= own.y * 0.5f;
}

bool BoxHitArea::Overlaps(Vec2 centerCanvas, Vec2 sizeCanvas) const {
    if (Degenerate() || sizeCanvas.x <= 0.0f || sizeCanvas.y <= 0.0f) return false;
    const auto area = CanvasCorners();
    const Vec2 h = sizeCanvas * 0.5f;
    const std::array<Vec2, 4> query = {centerCanvas + Vec2{-h.x, -h.y}, centerCanvas + Vec2{h.x, -h.y},
                                       centerCanvas + Vec2{h.x, h.y}, centerCanvas + Vec2{-h.x, h.y}};
    // Separating axes of two rectangles: the query's two axes and the area's two edge directions.
    const Vec2 axes[4] = {{1, 0}, {0, 1}, area[1] - area[0], area[3] - area[0]};
    for (Vec2 axis : axes) {
        const Extent a = Project(area, axis);
        const Extent b = Project(query, axis);
        // One axis with a gap proves the rectangles apart; they overlap only if none of the four
        // has one.
        if (a.max <= b.min || b.max <= a.min) return false;
    }
    return true;
}

std::vector<Node*> BoxHitArea::OverlapBox(World& world, Vec2 centerCanvas, Vec2 sizeCanvas) {
    std::vector<Node*> out;
    VisitTopmostFirst(world.Root(), [&](const BoxHitArea& a) {
        if (!a.Overlaps(centerCanvas, sizeCanvas)) return false;
        out.push_back(a.GetNode());
        return true;  // one entry per node
    });
    return out;
}

std::vector<Node*> BoxHitArea::HitTestAll(World& world, Vec2 canvasPoint) {
    std::vector<Node*> out;
    VisitTopmostFirst(world.Root(), [&](const BoxHitArea& a) {
        if (!a.Contains(canvasPoint)) return false;
        out.push_back(a.GetNode());
        return true;
    });
    return out;
}

Node* BoxHitArea::HitTest(World& world, Vec2 canvasPoint) {
    auto all = HitTestAll(world, canvasPoint);
    // The walk is topmost first, so the front entry is the node drawn over the others.
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
