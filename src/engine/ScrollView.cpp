/*
 * Slides a content node inside a view node in answer to drags, wheel turns and leftover speed.
 * Both boxes are measured in the frame of the content's parent, and CalculateOffset turns them
 * into the shift that would bring the content back over the view. Dragging places the content
 * relative to where the press began; once it ends, LateUpdate springs, glides or clamps it.
 * LateUpdate also keeps a snapshot of the last frame, from which it derives the drag speed and
 * decides whether to raise onValueChanged.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/InputSystem.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Critically damped spring towards `target`; the same curve the play screen uses for a held shape.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x), so the pull depends on elapsed time more than on frame count. From
    // rest, 20 units off with smoothTime 0.1 and a 0.016 s frame, omega is 20, decay about 0.726
    // and the new distance about 19.2.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

// The farther the content is pulled past its edge, the less it follows the finger.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return overStretching;
    // Grows towards viewSize as a limit and keeps the sign of the pull. In a 100 unit view, a pull
    // of 100 gives (1 - 1/1.55) * 100, about 35.5.
    return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

// The path of `node` below `root`, or nothing when it is not a strict descendant.
std::optional<std::string> RelativePath(const Node* root, const Node* node) {
    if (!root || !node || !node->IsDescendantOf(root)) return std::nullopt;
    std::vector<const Node*> chain;
    for (const Node* n = node; n != root; n = n->Parent()) chain.push_back(n);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->Name();
    }
    return path;
}

}  // namespace

ScrollView::ScrollView(const ScrollView& other)
    : Component(other),
      IInitializePotentialDragHandler(),
      IBeginDragHandler(),
      IDragHandler(),
      IEndDragHandler(),
      IScrollHandler(),
      content(other.content),
      viewport(other.viewport),
      contentPath(other.contentPath),
      viewportPath(other.viewportPath),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity) {
    // A reference into the original's subtree would leave the copy scrolling the original's
    // content, so it becomes a path looked up under the copy's own node. References outside the
    // subtree are kept.
    const Node* root = other.GetNode();
    if (auto path = RelativePath(root, other.content.Get())) {
        contentPath = *path;
        content = {};
    }
    // The `&& root` matters when both are null: without it, a viewport given only by path would
    // lose that path here.
    if (other.viewport.Get() == root && root) {
        viewport = {};
        viewportPath.clear();
    } else if (auto vpath = RelativePath(root, other.viewport.Get())) {
        viewportPath = *vpath;
        viewport = {};
    }
}

Node* ScrollView::Content() const {
    if (Node* n = content.Get()) return n;
    if (!contentPath.empty() && GetNode()) return GetNode()->Find(contentPath);
    return nullptr;
}

Node* ScrollView::Viewport() const {
    if (Node* n = viewport.Get()) return n;
    if (!viewportPath.empty() && GetNode()) {
        if (Node* n = GetNode()->Find(viewportPath)) return n;
    }
    return GetNode();
}

Vec2 ScrollView::CanvasToContentParent(Vec2 canvas) const {
    Node* c = Content();
    return c && c->Parent() ? c->Parent()->CanvasToLocal(canvas) : canvas;
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    Node* view = Viewport();
    if (!view) return {};
    const Vec2 size = view->Size();
    // Corners are relative to the pivot: a 200 by 100 view with a centred pivot starts at (-100,
    // -50). All four are converted because rotation can make any of them the extreme one.
    const Vec2 min = -view->Layout().pivot.Scale(size);
    const Vec2 corners[4] = {min, min + Vec2{size.x, 0}, min + Vec2{0, size.y}, min + size};
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (Vec2 corner : corners) {
        const Vec2 p = CanvasToContentParent(view->LocalToCanvas(corner));
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    Node* c = Content();
    if (!c) return {};
    const Vec2 scale = c->LocalScale();
    const Vec2 size = c->Size().Scale({std::abs(scale.x), std::abs(scale.y)});
    const Vec2 pivot = c->Layout().pivot;
    Vec2 min = c->LocalPosition() - pivot.Scale(size);
    Vec2 extent = size;
    // A content smaller than the view counts as the view's size, placed by its pivot, so that it
    // rests where its pivot says instead of bouncing between the edges.
    const Vec2 view = ViewBounds().Size();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(view, axis) - Axis(extent, axis);
        if (excess > 0.0f) {
            // A 40 unit content in a 100 unit view has 60 to spare: pivot 0 adds it all after the
            // content, pivot 1 all before it, and pivot 0.5 puts 30 on each side.
            Axis(min, axis) -= excess * Axis(pivot, axis);
            Axis(extent, axis) = Axis(view, axis);
        }
    }
    return {min, min + extent};
}

// Returns the shift that closes the gap the content would leave at a view edge after moving by
// `delta` from its current place. With a view of 0 to 100 and content of 0 to 300, a delta of +20
// bares 20 units on the left and gives -20. ContentBounds is at least as large as the view, so
// only one side of an axis can be bare at a time. Locked axes stay at zero.
Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted || !Content()) return offset;
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    if (horizontal) {
        c.min.x += delta.x;
        c.max.x += delta.x;
        const float maxOffset = view.max.x - c.max.x;
        const float minOffset = view.min.x - c.min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        c.min.y += delta.y;
        c.max.y += delta.y;
        const float maxOffset = view.max.y - c.max.y;
        const float minOffset = view.min.y - c.min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollView::SetContentAnchoredPosition(Vec2 position) {
    Node* c = Content();
    if (!c) return;
    const Vec2 now = c->AnchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (!(position == now)) c->SetAnchoredPosition(position);
}

float ScrollView::NormalizedOnAxis(int axis) const {
    if (!Content()) return 0.0f;
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = Axis(c.Size(), axis) - Axis(view.Size(), axis);
    if (hidden <= 0.001f) return Axis(view.min, axis) > Axis(c.min, axis) ? 1.0f : 0.0f;
    return (Axis(view.min, axis) - Axis(c.min, axis)) / hidden;
}

void ScrollView::SetNormalizedOnAxis(float value, int axis) {
    Node* c = Content();
    if (!c || !std::isfinite(value)) return;
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    const float hidden = Axis(b.Size(), axis) - Axis(view.Size(), axis);
    // The inverse of NormalizedOnAxis: with 200 units hidden and the view starting at 0, a value
    // of 0.25 wants the content to start at -50. Values outside 0 to 1 are not clamped, and
    // `horizontal` and `vertical` are not consulted.
    const float wantedMin = Axis(view.min, axis) - value * hidden;
    Vec2 position = c->AnchoredPosition();
    const float moved = Axis(position, axis) + wantedMin - Axis(b.min, axis);
    if (std::abs(Axis(position, axis) - moved) > 0.01f) {
        Axis(position, axis) = moved;
        c->SetAnchoredPosition(position);
        Axis(velocity_, axis) = 0.0f;
    }
}

void ScrollView::SetNormalizedPosition(Vec2 value) {
    SetNormalizedOnAxis(value.x, 0);
    SetNormalizedOnAxis(value.y, 1);
}

// --- pointer handlers ---

void ScrollView::OnInitializePotentialDrag(const PointerEventData&) {
    velocity_ = {};
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    Node* c = Content();
    if (!c || !IsActiveAndEnabled() || dragging_) return;
    const Screen& screen = GetWorld() ? GetWorld()->Input().GetScreen() : Screen::Current();
    // From the press, not from where the threshold was crossed: the content sticks to the finger.
    pointerStartLocal_ = CanvasToContentParent(screen.ScreenToCanvas(e.pressPosition));
    contentStartPosition_ = c->AnchoredPosition();
    dragging_ = true;
    dragPointer_ = e.pointerId;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    Node* c = Content();
    if (!c || !dragging_ || e.pointerId != dragPointer_ || !IsActiveAndEnabled()) return;
    const Vec2 local = CanvasToContentParent(e.canvasPosition);
    // Measured from the start of the drag, not from the last event, so the resistance applied
    // below does not build up from one event to the next.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content on its edge; subtracting the damped part lets it
        // out again. An offset of -100 in a 100 unit view ends about 35.5 units past the edge.
        const Vec2 view = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis)
            if (Axis(offset, axis) != 0.0f)
                Axis(position, axis) -= RubberDelta(Axis(offset, axis), Axis(view, axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(const PointerEventData& e) {
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollView::OnScroll(const PointerEventData& e) {
    Node* c = Content();
    if (!c || !IsActiveAndEnabled()) return;
    // A wheel turned away from the user shows what lies above: the content moves down.
    Vec2 delta{e.scrollDelta.x, -e.scrollDelta.y};
    // With a single scrolling axis, the stronger wheel component drives it: a vertical view turns
    // a delta of (3, -1) into (0, 3).
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vec2 position = c->AnchoredPosition() + delta * scrollSensitivity;
    // Clamped is corrected at once; Elastic may run past the edge here, and LateUpdate springs it
    // back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

// --- frame work ---

void ScrollView::Start() {
    if (!Content()) Log::Warning("[ScrollView] " + GetNode()->Path() + " has no content");
}

void ScrollView::OnEnable() {
    // Without a fresh snapshot, the first late update would compare against a state from before
    // the view was enabled.
    RememberState();
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::RememberState() {
    Node* c = Content();
    prevPosition_ = c ? c->AnchoredPosition() : Vec2{};
    prevContentBounds_ = ContentBounds();
    prevViewBounds_ = ViewBounds();
}

void ScrollView::LateUpdate(float deltaTime) {
    Node* c = Content();
    // A zero frame time would divide by zero in the velocity step below. The snapshot stays
    // untouched, so a change made meanwhile is reported later.
    if (!c || deltaTime <= 0.0f) return;
    const Vec2 offset = CalculateOffset({});
    if (!dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        const Vec2 start = c->AnchoredPosition();
        Vec2 position = start;
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = Axis(velocity_, axis);
            if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                // The axis speed goes into the spring and comes back updated, so a glide that
                // crosses the edge carries its momentum into the spring-back.
                Axis(position, axis) = SmoothDamp(Axis(start, axis), Axis(start, axis) + Axis(offset, axis),
                                                  speed, elasticity, deltaTime);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
            } else if (inertia) {
                // The power keeps the slowdown independent of frame rate: at 0.135, two
                // half-second steps each keep about 0.367 of the speed, which multiplies to 0.135
                // again.
                speed *= std::pow(decelerationRate, deltaTime);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                Axis(position, axis) += speed * deltaTime;
            } else {
                speed = 0.0f;
            }
        }
        // The node has not moved yet, so the delta counts from `start`. Even with no speed, this
        // brings content that is out of bounds back to its edge.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - start);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
        // `prevPosition_` must still hold last frame's position here, so RememberState comes
        // later. A 0.016 s frame gives the new speed a weight of 0.16; holding the finger still
        // before the release therefore lets the speed fade.
        const Vec2 newVelocity = (c->AnchoredPosition() - prevPosition_) / deltaTime;
        velocity_ = Vec2::Lerp(velocity_, newVelocity, std::min(1.0f, deltaTime * 10.0f));
    }
    // Axes that cannot move have no speed (a velocity set from outside would otherwise linger).
    if (!horizontal) velocity_.x = 0.0f;
    if (!vertical) velocity_.y = 0.0f;

    // The bounds are compared as well, so resizing the content or the view counts as a change even
    // when the position stays the same.
    const bool changed = !(c->AnchoredPosition() == prevPosition_) ||
                         !(ContentBounds() == prevContentBounds_) || !(ViewBounds() == prevViewBounds_);
    // Taken before the event is raised, so that a move made by a listener still differs from the
    // snapshot and is reported by the next late update.
    RememberState();
    if (changed) onValueChanged.Raise(NormalizedPosition());
}

}  // namespace engine
