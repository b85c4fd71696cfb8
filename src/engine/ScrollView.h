#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"

namespace engine {

enum class MovementType {
    /// The content may be moved anywhere.
    Unrestricted,
    /// The content may be pulled past its edges with growing resistance and springs back on release.
    Elastic,
    /// The content never leaves its bounds.
    Clamped,
};

/// A scrolling area: `content` moves inside `viewport` when dragged or scrolled with the wheel, and
/// glides on with `inertia` after a release, its speed falling to `decelerationRate` of itself per
/// second. The viewport defaults to the view's own node; the content is a child of the viewport (its
/// anchored position is what moves, in the viewport's layout units). Add a RectMask to the viewport to
/// keep content scrolled out of sight from being touched.
///
/// Drags reach it through the input system even when they begin on a button inside the content: the
/// view is the nearest drag handler above the button, and the button's press then does not click.
///
/// `content` / `viewport` may instead be given as paths relative to the view's node (templates);
/// a copy of the view refers to the copy's own content that way.
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    ScrollView() = default;
    /// Copies the settings; a content or viewport inside the original's subtree becomes a path.
    ScrollView(const ScrollView& other);
    const char* TypeName() const override { return "ScrollView"; }
    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<ScrollView>(*this); }

    NodeRef content;
    NodeRef viewport;
    std::string contentPath;
    std::string viewportPath;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes (roughly) to spring back into its bounds.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The fraction of its speed the content keeps after one second of gliding.
    float decelerationRate = 0.135f;
    /// Canvas units moved per wheel notch.
    float scrollSensitivity = 60.0f;
    /// Raised in the frame's late update after the content (or its bounds) changed, with the new
    /// normalized position.
    Event<Vec2> onValueChanged;

    Node* Content() const;
    Node* Viewport() const;

    /// 0 … 1 on each axis: 0 shows the content's left / bottom edge, 1 its right / top edge. Outside
    /// 0 … 1 while pulled past an edge. A content no larger than the view answers 0 (or 1 when it
    /// lies left of / below the view's edge).
    Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    float HorizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    float VerticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    /// Moves the content there at once and stops its movement on that axis.
    void SetNormalizedPosition(Vec2 value);
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

    /// Canvas units per second (in the viewport's frame).
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float deltaTime) override;

  protected:
    /// Moves the content, leaving axes that do not scroll alone.
    void SetContentAnchoredPosition(Vec2 position);

  private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
        Vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    // Both in the content's parent frame; the content's box is widened to the view where it is smaller.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    Vec2 CanvasToContentParent(Vec2 canvas) const;
    void RememberState();

    Vec2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = 0;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Vec2 prevPosition_;
    Bounds prevContentBounds_;
    Bounds prevViewBounds_;
};

}  // namespace engine
