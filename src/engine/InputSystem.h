#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/InputAction.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "engine/Screen.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One pointer as the game polls it during a frame.
struct Touch {
    int fingerId = -1;
    /// Screen pixels, bottom-left origin, y up.
    Vec2 position;
    /// Movement since the previous frame (zero in the frame it began).
    Vec2 deltaPosition;
    /// Where it went down.
    Vec2 pressPosition;
    TouchPhase phase = TouchPhase::Canceled;
};

/// Pointer input of a world.
///
/// The platform, tests and the automation driver queue pointer events at any time; the world's input
/// phase (Dispatch, first in every frame) delivers them in order, both to the polled state below and
/// as routed events to handler components (PointerEvents.h). Events queued during the phase wait for
/// the next frame.
///
/// One pointer changes between up and down at most once per frame, so that a poll never misses a
/// press or a release: a release queued in the frame its press was delivered (or a new press after a
/// release) waits, together with every event queued after it, for the next frame.
///
/// Routing: a press hit-tests the canvas at its position (topmost first, see RaycastAll). The nearest
/// pointer-down handler from the hit node upwards takes the press; the nearest drag handler becomes
/// the gesture's drag target; the nearest click handler its click target. A move farther than
/// DragThreshold() from the press position starts a drag on the drag target; if that is not the node
/// that took the press, the press ends there (pointer-up) and can no longer click. A release clicks
/// when its own hit leads to the same click target. Targets are held weakly: a node or component
/// destroyed or disabled mid-gesture just stops receiving events.
class InputSystem {
  public:
    /// Scroll events carry this pointer id.
    static constexpr int kWheelPointerId = -100;

    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    Screen& GetScreen() { return screen_; }
    const Screen& GetScreen() const { return screen_; }

    // --- queueing (positions in screen pixels) ---
    /// A press of a pointer already down first cancels the old press.
    void QueuePointerDown(int pointerId, Vec2 position);
    /// Moves and releases of a pointer that is not down are ignored.
    void QueuePointerMove(int pointerId, Vec2 position);
    void QueuePointerUp(int pointerId, Vec2 position);
    /// Ends a press without a click (the system took the touch away).
    void QueuePointerCancel(int pointerId);
    /// Cancels every pointer that is down when this event is delivered (focus lost, app paused).
    void QueueCancelAll();
    /// Mouse wheel over `position`, in notches (y > 0: away from the user).
    void QueueScroll(Vec2 position, Vec2 notches);
    /// A keyboard or gamepad command, delivered to the action handler in its turn among the pointer
    /// events.
    void QueueAction(InputAction action);
    size_t PendingEvents() const { return queue_.size(); }
    /// Who receives the actions; null drops them. The handler must outlive its registration.
    void SetActionHandler(IInputActionHandler* handler) { actionHandler_ = handler; }
    IInputActionHandler* ActionHandler() const { return actionHandler_; }

    /// Input phase of a frame: delivers the pointer events queued since the last frame.
    void Dispatch();

    // --- polled state of this frame ---
    /// Pointers down this frame plus those released this frame, oldest press first.
    int TouchCount() const { return static_cast<int>(pointers_.size()); }
    /// Out of range: a touch with finger id -1 and phase Canceled.
    Touch GetTouch(int index) const;
    /// Mouse-style view of the first touch: went down this frame / is down / went up this frame.
    bool GetPointerDown() const;
    bool GetPointerHeld() const;
    bool GetPointerUp() const;
    /// The first touch's position, or where the last pointer was seen.
    Vec2 PointerPosition() const;
    /// True while that pointer's gesture is a drag.
    bool IsDragging(int pointerId) const;

    // --- routing ---
    /// Pixels a pointer must move from its press before a drag starts: set by SetDragThreshold, or else
    /// 10 px at 160 dpi scaled with the screen's density, never below 10 px.
    float DragThreshold() const;
    /// Zero or less goes back to the density-scaled default.
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    /// Every hit-test node under a screen position, topmost first: later siblings before earlier ones,
    /// children before their parent. A node counts when it is active in the hierarchy, not being
    /// destroyed, carries an enabled pointer target with raycastTarget (Image, Text, HitTarget), no
    /// CanvasGroup above it blocks raycasts, no RectMask above it clips the point away, and its box
    /// (rotation and scale applied) contains the point. Only the world's HitTargets are looked at.
    std::vector<Node*> RaycastAll(Vec2 screenPosition) const;
    /// The topmost of those, or null.
    Node* Raycast(Vec2 screenPosition) const;
    /// Whether `node` itself carries an enabled hit target.
    static bool IsHitTarget(const Node& node);
    /// Whether a canvas point lies in the node's box; never for a node scaled to zero.
    static bool BoxContains(const Node& node, Vec2 canvasPoint);

  private:
    enum class Kind { Down, Move, Up, Cancel, CancelAll, Scroll, Action };
    struct QueuedEvent {
        Kind kind;
        int pointerId;
        Vec2 position;
        Vec2 scroll;
        InputAction action = InputAction::Confirm;
    };
    struct Pointer;

    // False when the event has to wait for the next frame.
    bool Deliver(const QueuedEvent& e);
    Pointer* FindDown(int pointerId);
    void Press(int pointerId, Vec2 position);
    void Move(Pointer& p, Vec2 position);
    void Release(Pointer& p, bool canceled);
    void Scroll(Vec2 position, Vec2 notches);
    PointerEventData MakeData(const Pointer& p, Vec2 delta, const NodeRef& hit) const;
    // The nodes from a hit-test candidate up to the root, with the point and box in each one's frame.
    struct HitScratch {
        struct Level {
            const Node* node;
            Vec2 point;
            Vec2 size;
        };
        std::vector<Level> chain;
    };
    bool Catches(const Node& node, Vec2 canvasPoint, HitScratch& scratch) const;
    static bool BoxContainsLocal(const Node& node, Vec2 localPoint, Vec2 size);

    World& world_;
    Screen screen_;
    std::vector<QueuedEvent> queue_;
    std::vector<std::unique_ptr<Pointer>> pointers_;
    float dragThreshold_ = 0.0f;
    Vec2 lastPosition_;
    IInputActionHandler* actionHandler_ = nullptr;
};

}  // namespace engine
