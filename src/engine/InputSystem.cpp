/*
 * Turns queued press, move, release, wheel and command events into polled touch state and handler
 * calls on nodes. The queueing methods only append to queue_; Dispatch hands the events in order
 * to Deliver until one has to wait, then works out the phases and deltas that the polling methods
 * read. A press hit-tests the tree and stores its press, click and drag targets in a Pointer;
 * later moves and releases go to those stored targets instead of choosing new ones. Hit testing
 * walks the world's drawing list backwards and asks Catches about each candidate.
 */
#include "engine/InputSystem.h"

#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/HitTarget.h"
#include "engine/PointerTarget.h"
#include "engine/RectMask.h"
#include "engine/World.h"

namespace engine {

// One gesture, kept from its press until the Dispatch after its release. pointers_ holds these
// through unique_ptr, so a reference to one stays valid when the vector grows.
struct InputSystem::Pointer {
    Touch touch;
    // Where the pointer was when this frame's dispatch began; deltaPosition is measured from here.
    Vec2 frameStart;
    // Went up or down this frame: a second change waits for the next frame.
    bool changedThisFrame = false;
    // Base for the delta of a single move, updated on every move that changes the position.
    Vec2 lastEventPosition;
    // Stays at the press position until a drag starts, so the first drag delta covers the whole
    // way from the press.
    Vec2 lastDragPosition;
    // Gets the pointer-up. Emptied when a drag on another node takes the gesture over, so that
    // Release does not send a second one.
    NodeRef pressNode;
    NodeRef clickNode;
    NodeRef dragNode;
    bool dragging = false;
    bool eligibleForClick = false;

    bool Down() const { return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled; }
};

namespace {

// A node being destroyed (or inside a subtree being destroyed) is gone for input even though it still
// exists until the end of the frame.
bool Doomed(const Node* node) {
    for (const Node* n = node; n; n = n->Parent())
        if (n->IsDestroying()) return true;
    return false;
}

// Handlers are found by casting the components to the interface, so implementing it is enough. A
// disabled or destroyed component does not count, which lets the search in FindHandler pass on to
// the parent.
template <class I>
bool HasHandler(const Node& node) {
    for (const auto& c : node.Components())
        if (!c->Destroyed() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// Starts with `from` itself, and gives null for a null start, so a raycast that hit nothing can be
// passed straight in.
template <class I>
Node* FindHandler(Node* from) {
    for (Node* n = from; n; n = n->Parent())
        if (HasHandler<I>(*n)) return n;
    return nullptr;
}

// Calls `method` on every live handler component of `node`. The node and its components are held for
// the call, so a handler may destroy, detach or disable anything, including itself. A node out of its
// world is skipped before its parent chain is looked at: a detached parent may already be gone.
template <class I, class M>
bool Send(Node* node, M method, const PointerEventData& e) {
    if (!node || !node->GetWorld() || Doomed(node)) return false;
    auto keepNode = node->shared_from_this();
    const auto components = node->Components();
    bool any = false;
    for (const auto& c : components) {
        // Checked again before each component, because the handler just called may have taken the
        // node out of its world.
        if (!node->GetWorld()) break;
        // The list is a copy made before the first call, so it can still name components that an
        // earlier handler destroyed, moved away or disabled.
        if (c->Destroyed() || c->GetNode() != node || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<I*>(c.get())) {
            (h->*method)(e);
            any = true;
        }
    }
    return any;
}

NodeRef RefOf(Node* node) {
    return node ? node->Ref() : NodeRef{};
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {}

// Defined here because Pointer is incomplete in the header, and destroying pointers_ needs the
// full type.
InputSystem::~InputSystem() = default;

// --- queueing ---

void InputSystem::QueuePointerDown(int pointerId, Vec2 position) {
    queue_.push_back({Kind::Down, pointerId, position, {}});
}

void InputSystem::QueuePointerMove(int pointerId, Vec2 position) {
    queue_.push_back({Kind::Move, pointerId, position, {}});
}

void InputSystem::QueuePointerUp(int pointerId, Vec2 position) {
    queue_.push_back({Kind::Up, pointerId, position, {}});
}

void InputSystem::QueuePointerCancel(int pointerId) {
    queue_.push_back({Kind::Cancel, pointerId, {}, {}});
}

void InputSystem::QueueCancelAll() {
    // The pointer id is a filler; Deliver does not read it for this kind.
    queue_.push_back({Kind::CancelAll, 0, {}, {}});
}

void InputSystem::QueueScroll(Vec2 position, Vec2 notches) {
    queue_.push_back({Kind::Scroll, kWheelPointerId, position, notches});
}

void InputSystem::QueueAction(InputAction action) {
    queue_.push_back({Kind::Action, 0, {}, {}, action});
}

// --- the input phase ---

void InputSystem::Dispatch() {
    // Pointers released in the previous frame are dropped only now, so that a poll during that
    // frame could still see them as Ended or Canceled.
    std::erase_if(pointers_, [](const std::unique_ptr<Pointer>& p) { return !p->Down(); });
    for (auto& p : pointers_) {
        p->touch.phase = TouchPhase::Stationary;
        p->frameStart = p->touch.position;
        p->changedThisFrame = false;
    }

    // The queue is emptied before delivery, so events queued by handlers collect in a fresh one
    // and cannot extend this loop.
    auto pending = std::exchange(queue_, {});
    size_t delivered = 0;
    while (delivered < pending.size() && Deliver(pending[delivered])) ++delivered;
    // What waits goes before anything the handlers queued meanwhile.
    queue_.insert(queue_.begin(), pending.begin() + static_cast<std::ptrdiff_t>(delivered), pending.end());

    for (auto& p : pointers_) {
        Touch& t = p->touch;
        // A pointer pressed this frame keeps Began and a zero delta even if moves followed the
        // press in the same dispatch.
        if (t.phase == TouchPhase::Began) {
            t.deltaPosition = {};
            continue;
        }
        t.deltaPosition = t.position - p->frameStart;
        // Compares the two ends of the frame only: a pointer that moved away and came back stays
        // Stationary.
        if (t.phase == TouchPhase::Stationary && !(t.position == p->frameStart)) t.phase = TouchPhase::Moved;
    }
    // Remembered for PointerPosition, which falls back to it once the last pointer has been
    // erased.
    if (!pointers_.empty()) lastPosition_ = pointers_.front()->touch.position;
}

// Returning false stops the whole dispatch, which keeps the events in order. With Down, Move and
// Up queued together, the first frame delivers Down and Move, then Up finds changedThisFrame set
// and waits; the next frame clears the flag and delivers it.
bool InputSystem::Deliver(const QueuedEvent& e) {
    switch (e.kind) {
        case Kind::Down: {
            Pointer* old = nullptr;
            // The search includes a pointer already released this frame, so a new press with the
            // same id waits until the old entry has been erased and no id is listed twice.
            for (auto& p : pointers_)
                if (p->touch.fingerId == e.pointerId) old = p.get();
            if (old && old->changedThisFrame) return false;
            if (old) {
                // A press without the release of the previous one: end that gesture first; the press
                // itself then waits for the next frame.
                Release(*old, true);
                return false;
            }
            Press(e.pointerId, e.position);
            return true;
        }
        case Kind::Move:
            if (Pointer* p = FindDown(e.pointerId)) Move(*p, e.position);
            return true;
        case Kind::Up:
        case Kind::Cancel: {
            Pointer* p = FindDown(e.pointerId);
            if (!p) return true;
            if (p->changedThisFrame) return false;
            // The release position counts as a last move. With a 10 px threshold, a press at x =
            // 100 and a release at x = 130 with no move between still begins a drag, drags by 30
            // and then ends it.
            if (e.kind == Kind::Up) Move(*p, e.position);
            Release(*p, e.kind == Kind::Cancel);
            return true;
        }
        case Kind::CancelAll: {
            // All pointers are checked before the first one is released, so the event is either
            // carried out in full or kept whole for the next frame.
            for (auto& p : pointers_)
                if (p->Down() && p->changedThisFrame) return false;
            std::vector<Pointer*> down;
            for (auto& p : pointers_)
                if (p->Down()) down.push_back(p.get());
            for (Pointer* p : down) Release(*p, true);
            return true;
        }
        case Kind::Scroll:
            Scroll(e.position, e.scroll);
            return true;
        case Kind::Action:
            if (actionHandler_) actionHandler_->OnInputAction(e.action);
            return true;
    }
    return true;
}

// Skips a pointer released this frame, which is still listed under its id; later moves and
// releases for it are then ignored.
InputSystem::Pointer* InputSystem::FindDown(int pointerId) {
    for (auto& p : pointers_)
        if (p->touch.fingerId == pointerId && p->Down()) return p.get();
    return nullptr;
}

// Takes a snapshot of the pointer as it is at the call, so callers change pressNode and dragging
// before or after it depending on what the handlers should see. `delta` is in screen pixels and is
// passed on in canvas units too.
PointerEventData InputSystem::MakeData(const Pointer& p, Vec2 delta, const NodeRef& hit) const {
    PointerEventData d;
    d.pointerId = p.touch.fingerId;
    d.position = p.touch.position;
    d.pressPosition = p.touch.pressPosition;
    d.delta = delta;
    d.canvasPosition = screen_.ScreenToCanvas(d.position);
    d.canvasDelta = screen_.PixelsToCanvas(delta);
    d.hitNode = hit;
    d.pressNode = p.pressNode;
    d.dragging = p.dragging;
    return d;
}

void InputSystem::Press(int pointerId, Vec2 position) {
    auto owned = std::make_unique<Pointer>();
    Pointer& p = *owned;
    pointers_.push_back(std::move(owned));
    p.touch = Touch{pointerId, position, {}, position, TouchPhase::Began};
    p.frameStart = position;
    p.changedThisFrame = true;
    p.lastEventPosition = p.lastDragPosition = position;

    Node* hit = Raycast(position);
    // Targets are chosen before any handler runs, so that a handler changing the tree cannot make the
    // press, click and drag targets disagree.
    Node* pressTarget = FindHandler<IPointerDownHandler>(hit);
    Node* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // A node that only handles clicks still counts as the pressed one, so a drag on another node
    // can take the gesture from it. It gets no pointer-down, since that goes to pressTarget alone.
    p.pressNode = RefOf(pressTarget ? pressTarget : clickTarget);
    p.clickNode = RefOf(clickTarget);
    p.dragNode = RefOf(FindHandler<IDragHandler>(hit));
    p.eligibleForClick = true;

    // From here on only weak references: a handler may free any node.
    const PointerEventData e = MakeData(p, {}, RefOf(hit));
    const NodeRef drag = p.dragNode;
    // The raw pointer is still good here because no handler has run since the raycast. The drag
    // target goes through its weak reference, as this call may free it.
    if (pressTarget) Send<IPointerDownHandler>(pressTarget, &IPointerDownHandler::OnPointerDown, e);
    Send<IInitializePotentialDragHandler>(drag.Get(),
                                          &IInitializePotentialDragHandler::OnInitializePotentialDrag, e);
}

void InputSystem::Move(Pointer& p, Vec2 position) {
    if (position == p.touch.position) return;
    const Vec2 delta = position - p.lastEventPosition;
    p.lastEventPosition = position;
    p.touch.position = position;
    // Without a drag target the move only updates the position; the raycast below is not needed.
    if (!p.dragNode) return;

    const NodeRef hit = RefOf(Raycast(position));
    if (!p.dragging) {
        // Measured in a straight line from the press, not along the path, and a distance equal to
        // the threshold does not start a drag yet.
        if (Vec2::Distance(position, p.touch.pressPosition) <= DragThreshold()) return;
        p.dragging = true;
        const NodeRef press = p.pressNode;
        // When one node both takes the press and drags, the press stays open and the release can
        // still click it. A gesture with no press node also counts as taken over.
        const bool takesOver = !(press == p.dragNode);
        if (takesOver) {
            // The drag takes the gesture over: the pressed control lets go and will not click.
            p.eligibleForClick = false;
            p.pressNode = {};
        }
        // With a 10 px threshold, a press at x = 100 and moves to 106 and 112: the first move is
        // too short, the second begins the drag with a delta of 12, while the pointer-up below
        // reports only its own step of 6.
        Send<IBeginDragHandler>(p.dragNode.Get(), &IBeginDragHandler::OnBeginDrag,
                                MakeData(p, position - p.lastDragPosition, hit));
        if (takesOver)
            Send<IPointerUpHandler>(press.Get(), &IPointerUpHandler::OnPointerUp, MakeData(p, delta, hit));
    }
    // On the move that starts the drag this repeats the delta given to OnBeginDrag, so a handler
    // that adds up OnDrag deltas alone gets the full distance.
    const Vec2 dragDelta = position - p.lastDragPosition;
    p.lastDragPosition = position;
    Send<IDragHandler>(p.dragNode.Get(), &IDragHandler::OnDrag, MakeData(p, dragDelta, hit));
}

void InputSystem::Release(Pointer& p, bool canceled) {
    p.touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    p.changedThisFrame = true;

    // A cancel is given no hit node, which also rules out a click.
    Node* hit = canceled ? nullptr : Raycast(p.touch.position);
    // Built before the fields are cleared, so the handlers still see the press node and whether
    // the gesture was a drag.
    const PointerEventData e = MakeData(p, {}, RefOf(hit));
    // Everything is taken out of the pointer first: a handler may queue or poll freely.
    const NodeRef press = p.pressNode;
    // The release hit is resolved to its nearest click handler again, so letting go over another
    // child of the same button still clicks.
    const NodeRef click = p.eligibleForClick && !canceled && p.clickNode &&
                                  FindHandler<IPointerClickHandler>(hit) == p.clickNode.Get()
                              ? p.clickNode
                              : NodeRef{};
    const NodeRef drag = p.dragging ? p.dragNode : NodeRef{};
    p.pressNode = p.clickNode = p.dragNode = {};
    p.eligibleForClick = false;
    p.dragging = false;

    // The order is fixed: pointer-up, then click, then end of drag. Each reference is resolved
    // just before its own call, so a node freed by an earlier handler is skipped.
    Send<IPointerUpHandler>(press.Get(), &IPointerUpHandler::OnPointerUp, e);
    Send<IPointerClickHandler>(click.Get(), &IPointerClickHandler::OnPointerClick, e);
    Send<IEndDragHandler>(drag.Get(), &IEndDragHandler::OnEndDrag, e);
}

void InputSystem::Scroll(Vec2 position, Vec2 notches) {
    Node* hit = Raycast(position);
    Node* target = FindHandler<IScrollHandler>(hit);
    if (!target) return;
    // Filled by hand because the wheel has no Pointer. It changes no up or down state, so several
    // scrolls can be delivered in one frame.
    PointerEventData e;
    e.pointerId = kWheelPointerId;
    e.position = e.pressPosition = position;
    e.canvasPosition = screen_.ScreenToCanvas(position);
    e.scrollDelta = notches;
    e.hitNode = RefOf(hit);
    Send<IScrollHandler>(target, &IScrollHandler::OnScroll, e);
}

// --- polled state ---

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) return Touch{};
    return pointers_[static_cast<size_t>(index)]->touch;
}

bool InputSystem::GetPointerDown() const {
    return !pointers_.empty() && pointers_.front()->touch.phase == TouchPhase::Began;
}

bool InputSystem::GetPointerHeld() const {
    return !pointers_.empty() && pointers_.front()->Down();
}

// Looks at the oldest pointer only. If it is released while a second finger stays down, this is
// true and GetPointerHeld false for that frame; in the next one the second finger is first and
// counts as held.
bool InputSystem::GetPointerUp() const {
    return !pointers_.empty() && !pointers_.front()->Down();
}

Vec2 InputSystem::PointerPosition() const {
    return pointers_.empty() ? lastPosition_ : pointers_.front()->touch.position;
}

bool InputSystem::IsDragging(int pointerId) const {
    for (auto& p : pointers_)
        if (p->touch.fingerId == pointerId && p->Down()) return p->dragging;
    return false;
}

float InputSystem::DragThreshold() const {
    if (dragThreshold_ > 0.0f) return dragThreshold_;
    // At 320 dpi this gives 20 px; at 96 dpi the scaled value is 6, so the floor of 10 applies.
    return std::max(10.0f, 10.0f * screen_.Dpi() / 160.0f);
}

// --- hit testing ---

bool InputSystem::IsHitTarget(const Node& node) {
    // Asks for Enabled rather than active, because Catches checks the active state of the whole
    // parent chain itself.
    for (const auto& c : node.Components()) {
        const auto* target = dynamic_cast<const PointerTarget*>(c.get());
        if (target && !c->Destroyed() && c->Enabled() && target->raycastTarget) return true;
    }
    return false;
}

bool InputSystem::BoxContains(const Node& node, Vec2 canvasPoint) {
    return BoxContainsLocal(node, node.CanvasToLocal(canvasPoint), node.Size());
}

bool InputSystem::BoxContainsLocal(const Node& node, Vec2 localPoint, Vec2 size) {
    const Vec2 scale = node.LossyScale();
    // A box scaled to nothing on either axis has no area to hit.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    // Local points are measured from the pivot: a size of 100 by 40 with its pivot at (0.5, 0.5)
    // gives a box starting at (-50, -20).
    const Rect box{-node.Layout().pivot.Scale(size), size};
    return box.Contains(localPoint);
}

// The hit test of one listed node, from its root down: every node on the way active and not being
// destroyed, its own box holding the point, no rect mask above it clipping the point away, and the
// canvas groups on the way letting raycasts through. The cheap tests come first; most nodes fail early.
bool InputSystem::Catches(const Node& node, Vec2 canvasPoint, HitScratch& scratch) const {
    if (!IsHitTarget(node)) return false;
    // The caller's scratch is reused for each candidate, so the chain does not need new storage
    // every time.
    auto& chain = scratch.chain;
    chain.clear();
    for (const Node* n = &node; n; n = n->Parent()) {
        if (!n->ActiveSelf() || n->IsDestroying()) return false;
        chain.push_back({n, {}, {}});
    }
    // A chain that ends at another node belongs to a detached subtree, not to this world.
    if (chain.back().node != &world_.Root()) return false;
    // The canvas is the root's own frame.
    chain.back().point = canvasPoint;
    chain.back().size = world_.Root().Size();
    // The chain runs from the node (index 0) to the root (last), so this goes downwards: each
    // level's point and size are derived from those of its parent, which must be ready first.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        const HitScratch::Level& parent = chain[i + 1];
        chain[i].point = chain[i].node->ParentToLocal(parent.point, parent.size);
        chain[i].size = chain[i].node->SizeWithin(parent.size);
    }
    if (!BoxContainsLocal(node, chain.front().point, chain.front().size)) return false;

    bool blocked = false;
    // Also from the root down, since a nearer group may override those above it. If a group high
    // up blocks and a lower one has both ignoreParentGroups and blocksRaycasts set, `blocked`
    // turns true and then false again, and the node is hit. The node's own mask (i == 0) is left
    // out because its box was tested above.
    for (size_t i = chain.size(); i-- > 0;) {
        const HitScratch::Level& level = chain[i];
        for (const auto& c : level.node->Components()) {
            if (c->Destroyed() || !c->Enabled()) continue;
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
                blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);
            } else if (i > 0 && dynamic_cast<const RectMask*>(c.get()) &&
                       !BoxContainsLocal(*level.node, level.point, level.size)) {
                return false;
            }
        }
    }
    return !blocked;
}

std::vector<Node*> InputSystem::RaycastAll(Vec2 screenPosition) const {
    const Vec2 point = screen_.ScreenToCanvas(screenPosition);
    const auto& listed = world_.HitTargets().InDrawingOrder();
    std::vector<Node*> out;
    HitScratch scratch;
    // What is drawn last lies on top, so walking backwards gives the topmost node first.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        if (Catches(**it, point, scratch)) out.push_back(*it);
    return out;
}

Node* InputSystem::Raycast(Vec2 screenPosition) const {
    const Vec2 point = screen_.ScreenToCanvas(screenPosition);
    const auto& listed = world_.HitTargets().InDrawingOrder();
    HitScratch scratch;
    // The same walk as in RaycastAll, stopped at the first catch.
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        if (Catches(**it, point, scratch)) return *it;
    return nullptr;
}

}  // namespace engine
