#pragma once
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

/// What a routed pointer event carries. Positions are screen pixels (bottom-left origin, y up); the
/// canvas fields are the same values in canvas units, for handlers that move layout boxes.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    /// Where the pointer went down.
    Vec2 pressPosition;
    /// Movement since the previous event of this pointer. For begin-drag and drag it counts from the
    /// previous drag event, and the first one from the press, so the drag deltas add up to the whole move.
    Vec2 delta;
    /// Mouse-wheel notches (y > 0: away from the user); only scroll events set it.
    Vec2 scrollDelta;
    Vec2 canvasPosition;
    Vec2 canvasDelta;
    /// The topmost hit-test node under the pointer at this event (may be empty).
    NodeRef hitNode;
    /// The node that took the press (received pointer-down), empty once a drag took the gesture over.
    NodeRef pressNode;
    bool dragging = false;
};

/// Base of the handler interfaces. A Component derives from Component and any of these; the input
/// system finds the nearest node (hit node, then its ancestors) whose active and enabled components
/// implement the interface and calls every such component of that node.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
};

/// A press began on this node or a descendant.
class IPointerDownHandler : public virtual PointerHandler {
  public:
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

/// The press that this node took has ended (released or cancelled), or a drag taken over by another
/// node ended the press early.
class IPointerUpHandler : public virtual PointerHandler {
  public:
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

/// Press and release both reached this handler and no other node took the gesture as a drag.
class IPointerClickHandler : public virtual PointerHandler {
  public:
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// Sent to the gesture's drag handler when the press begins, before any drag (a scroller stops its
/// inertia here).
class IInitializePotentialDragHandler : public virtual PointerHandler {
  public:
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};

/// The pointer moved beyond the drag threshold. Begin-drag and end-drag go to the node found as the
/// nearest IDragHandler at the press.
class IBeginDragHandler : public virtual PointerHandler {
  public:
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class IDragHandler : public virtual PointerHandler {
  public:
    virtual void OnDrag(const PointerEventData& e) = 0;
};

/// The drag ended: pointer released or cancelled.
class IEndDragHandler : public virtual PointerHandler {
  public:
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

/// Mouse wheel over this node or a descendant.
class IScrollHandler : public virtual PointerHandler {
  public:
    virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace engine
