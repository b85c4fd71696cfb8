/*
 * Keeps the node tree, drives the life of the components on it and works out where nodes lie on
 * the canvas. Changes to the tree or to active flags end in RefreshActivity, which walks down and
 * lets RefreshComponent call the Awake, OnEnable and OnDisable hooks. Destruction is queued by the
 * world when there is one and done at once otherwise. Hooks run in the middle of these methods and
 * may change the tree, hence the copies, index loops and extra shared pointers. Layout is not
 * cached: it is worked out from the transforms on each call.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/PointerTarget.h"
#include "engine/World.h"

namespace engine {

World* Component::GetWorld() const {
    return node_ ? node_->GetWorld() : nullptr;
}

// The world is not asked about, so this can be true on a node outside any world, where no hook has
// run.
bool Component::IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (node_) node_->RefreshComponent(*this);
}

std::shared_ptr<Node> Node::Make(std::string name) {
    return std::shared_ptr<Node>(new Node(std::move(name)));
}

Node::~Node() {
    // A child kept alive elsewhere must not point at a parent that is gone.
    for (auto& child : children_) {
        child->parent_ = nullptr;
        child->SetWorldRecursive(nullptr);
    }
}

Node* Node::AddChild(std::shared_ptr<Node> child, int index) {
    // Refuses null, itself and its own ancestors; any of the last two would close the tree into a
    // loop.
    if (!child || child.get() == this || IsDescendantOf(child.get())) return nullptr;
    Node* raw = child.get();
    // Lifted while the old world is still known: SetLive can't reach the hit targets once `world_`
    // is null.
    const std::vector<Node*> lifted =
        raw->world_ ? raw->world_->hitTargets_.Lift(*raw) : std::vector<Node*>{};
    if (raw->parent_) {
        auto& siblings = raw->parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), child));
    }
    raw->parent_ = this;
    // The index counts after the child has left its old place: in [A, B, C], moving A to 1 gives
    // [B, A, C]. A negative or too large index appends.
    if (index < 0 || static_cast<size_t>(index) >= children_.size())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    if (raw->world_ != world_) raw->SetWorldRecursive(world_);
    // Out of any world, the lifted targets stop being live just below.
    if (world_) world_->hitTargets_.PutBack(lifted);
    // Last, so that hooks see the finished tree and world.
    raw->RefreshActivity();
    return raw;
}

Node* Node::CreateChild(std::string name) {
    return AddChild(Make(std::move(name)));
}

void Node::SetParent(Node* parent, int index) {
    // A negative index under the same parent means stay put, not move to the end.
    if (parent == parent_ && index < 0) return;
    auto self = shared_from_this();
    if (parent)
        parent->AddChild(self, index);
    else
        Detach();
}

std::shared_ptr<Node> Node::Detach() {
    // The parent's list may hold the last reference, so this one keeps the node alive. A caller
    // who drops the result may thereby free the node.
    auto self = shared_from_this();
    if (world_) world_->hitTargets_.Lift(*this);
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), self));
        parent_ = nullptr;
    }
    // The world is cleared before the refresh, so OnDisable finds GetWorld() null here.
    if (world_) SetWorldRecursive(nullptr);
    RefreshActivity();
    return self;
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return static_cast<int>(i);
    return 0;
}

// Only the order changes, so no hooks run. As in AddChild, the index counts without the node
// itself.
void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    auto self = shared_from_this();
    const std::vector<Node*> lifted = world_ ? world_->hitTargets_.Lift(*this) : std::vector<Node*>{};
    s.erase(std::find(s.begin(), s.end(), self));
    if (index < 0 || static_cast<size_t>(index) >= s.size())
        s.push_back(self);
    else
        s.insert(s.begin() + index, self);
    if (world_) world_->hitTargets_.PutBack(lifted);
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    // Empty parts are skipped, so "/a//b" finds the same as "a/b", and an empty path gives this
    // node.
    while (!path.empty() && n) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) n = n->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

// Searches depth first: everything below one child comes before the next child. The node itself is
// not considered.
Node* Node::FindDeep(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (auto* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    std::vector<const Node*> chain;
    // The root's name is left out, so the path can be given to the root's Find; the root's own
    // path is empty.
    for (const Node* n = this; n && n->parent_; n = n->parent_) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivity();
}

void Node::Destroy() {
    if (destroying_) return;
    // Set at once, so a second call does nothing and Clone skips this child while it waits in the
    // queue.
    destroying_ = true;
    if (world_)
        world_->QueueDestroy(shared_from_this());
    else
        DestroyNow();
}

void Node::DestroyNow() {
    // Children first, so that a component's OnDestroy can still reach its parent.
    for (auto& child : std::vector<std::shared_ptr<Node>>(children_)) {
        child->destroying_ = true;
        child->DestroyNow();
    }
    for (auto& c : std::vector<std::shared_ptr<Component>>(components_)) {
        if (c->destroyed_) continue;
        if (c->live_) {
            SetLive(*c, false);
            c->OnDisable();
        }
        c->destroyed_ = true;
        // OnDestroy is owed only to components that had their Awake.
        if (c->awoken_) c->OnDestroy();
    }
    if (wasActive_) ++deactivations_;
    wasActive_ = false;
    // Leaving the parent's list could free this node while its members are still being cleared
    // below.
    auto keepAlive = shared_from_this();
    if (parent_) {
        auto& s = parent_->children_;
        auto it = std::find(s.begin(), s.end(), keepAlive);
        if (it != s.end()) s.erase(it);
        parent_ = nullptr;
    }
    world_ = nullptr;
    components_.clear();
    children_.clear();
}

// Changes pointers only and runs no hooks; RefreshActivity has to follow where components should
// react.
void Node::SetWorldRecursive(World* world) {
    world_ = world;
    for (auto& c : children_) c->SetWorldRecursive(world);
}

void Node::RefreshActivity() {
    // Without a world a node is never active, so a tree can be built or cloned with no hooks
    // running.
    const bool active = world_ && !destroying_ && ActiveInHierarchy();
    if (active != wasActive_) {
        wasActive_ = active;
        if (!active) ++deactivations_;
        // A hook may add components or children; index loops see those too.
        for (size_t i = 0; i < components_.size(); ++i) RefreshComponent(*components_[i]);
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        // The shared copy keeps the child alive if a hook removes it from the list.
        auto child = children_[i];
        child->RefreshActivity();
    }
}

// Brings one component in line with its node. Awake runs once, when the node is first active, even
// if the component is disabled; OnEnable also needs `enabled_`. Disabling and enabling again gives
// OnDisable, then OnEnable, with no second Awake.
void Node::RefreshComponent(Component& c) {
    if (c.destroyed_) return;
    auto keep = c.shared_from_this();
    if (wasActive_ && !c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or switched the node off.
        if (c.destroyed_ || !wasActive_) return;
    }
    const bool shouldLive = wasActive_ && c.enabled_ && c.awoken_;
    if (shouldLive && !c.live_) {
        // Marked live before the hook, so a nested refresh doesn't call OnEnable twice.
        SetLive(c, true);
        c.OnEnable();
        // OnEnable may have disabled the component again or taken the node out of its world; then
        // it must not be registered.
        if (world_ && c.live_) world_->RegisterForUpdates(c);
    } else if (!shouldLive && c.live_) {
        SetLive(c, false);
        c.OnDisable();
    }
}

// Counts the live pointer targets on the node, which joins the world's hit targets with the first
// and leaves with the last. With two of them, disabling one keeps the node listed.
void Node::SetLive(Component& c, bool live) {
    c.live_ = live;
    if (!dynamic_cast<PointerTarget*>(&c)) return;
    livePointerTargets_ += live ? 1 : -1;
    if (!world_) return;
    if (live && livePointerTargets_ == 1) world_->hitTargets_.Add(*this);
    if (!live && livePointerTargets_ == 0) world_->hitTargets_.Remove(*this);
}

Component* Node::AddComponentShared(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

// The component must not be null. It is linked before the refresh, so Awake can already reach its
// node, and hooks may run before this returns.
void Node::Attach(std::shared_ptr<Component> component) {
    component->node_ = this;
    components_.push_back(component);
    RefreshComponent(*component);
}

void Node::DestroyComponent(Component* component) {
    if (!component || component->node_ != this || component->destroyed_) return;
    if (world_)
        world_->QueueDestroy(component->shared_from_this());
    else
        DestroyComponentNow(component);
}

void Node::DestroyComponentNow(Component* component) {
    if (component->destroyed_) return;
    auto keep = component->shared_from_this();
    // Set before the hooks, so a refresh or a second destroy from inside them stops early.
    component->destroyed_ = true;
    if (component->live_) {
        SetLive(*component, false);
        component->OnDisable();
    }
    if (component->awoken_) component->OnDestroy();
    std::erase(components_, keep);
}

// Copies the subtree outside any world, so its hooks wait until it is added to one. Components
// whose CloneComponent gives null are left out.
std::shared_ptr<Node> Node::Clone() const {
    auto copy = Make(name_);
    copy->transform_ = transform_;
    copy->activeSelf_ = activeSelf_;
    for (auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto cc = c->CloneComponent()) copy->Attach(std::move(cc));
    }
    for (auto& child : children_) {
        if (!child->destroying_) copy->AddChild(child->Clone());
    }
    return copy;
}

// --- layout ---

Vec2 Node::ParentSize() const {
    if (parent_) return parent_->Size();
    return world_ ? world_->CanvasSize() : Vec2{};
}

Vec2 Node::Size() const {
    // A root in a world fills the canvas, whatever its own anchors and size say.
    if (!parent_ && world_) return world_->CanvasSize();
    return SizeWithin(ParentSize());
}

// The anchors take a share of the parent and `sizeDelta` is added. Anchors 0 to 1 with -20 in a
// parent 200 wide give 180; equal anchors give just `sizeDelta`.
Vec2 Node::SizeWithin(Vec2 parentSize) const {
    const Transform& t = transform_;
    return (t.anchorMax - t.anchorMin).Scale(parentSize) + t.sizeDelta;
}

Vec2 Node::LocalPosition() const {
    if (!parent_) return transform_.anchoredPosition;
    return LocalPositionWithin(ParentSize());
}

// Needs a parent. The result is measured from the parent's pivot: with width 200, pivot 0.5, both
// anchors at 1 and an offset of -10, x is -100 + 200 - 10 = 90.
Vec2 Node::LocalPositionWithin(Vec2 parentSize) const {
    const Vec2 parentMin = -parent_->transform_.pivot.Scale(parentSize);
    const Transform& t = transform_;
    const Vec2 anchorRef = t.anchorMin + (t.anchorMax - t.anchorMin).Scale(t.pivot);
    return parentMin + anchorRef.Scale(parentSize) + t.anchoredPosition;
}

namespace {
// Turns from the x axis towards the y axis: (1, 0) by 90 degrees gives about (0, 1). Zero degrees
// returns the exact input.
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Each level scales, rotates, then shifts. The root's own transform is not applied, so canvas
// points are measured from the root's pivot.
Vec2 Node::LocalToCanvas(Vec2 p) const {
    for (const Node* n = this; n && n->parent_; n = n->parent_) {
        p = Rotate(p.Scale(n->transform_.localScale), n->transform_.localRotation) + n->LocalPosition();
    }
    return p;
}

Vec2 Node::CanvasToLocal(Vec2 p) const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n && n->parent_; n = n->parent_) chain.push_back(n);
    // Goes from the top down, undoing the levels in the opposite order to LocalToCanvas.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->ParentToLocal(p, (*it)->ParentSize());
    return p;
}

// Undoes the shift, then the rotation, then the scale. An axis scaled to 0 can't be undone and
// gives 0.
Vec2 Node::ParentToLocal(Vec2 p, Vec2 parentSize) const {
    const Transform& t = transform_;
    p = Rotate(p - LocalPositionWithin(parentSize), -t.localRotation);
    return {t.localScale.x != 0 ? p.x / t.localScale.x : 0.0f,
            t.localScale.y != 0 ? p.y / t.localScale.y : 0.0f};
}

Vec2 Node::WorldPosition() const {
    return LocalToCanvas({});
}

void Node::SetWorldPosition(Vec2 p) {
    if (!parent_) {
        transform_.anchoredPosition = p;
        return;
    }
    const Vec2 inParent = parent_->CanvasToLocal(p);
    // Adds only the difference, which leaves anchors and pivots out of it: to go from 90 to 50, an
    // offset of -10 becomes -50.
    transform_.anchoredPosition += inParent - LocalPosition();
}

// Multiplies the scales axis by axis and ignores rotation; the root's scale is left out.
Vec2 Node::LossyScale() const {
    Vec2 s{1, 1};
    for (const Node* n = this; n && n->parent_; n = n->parent_) s = s.Scale(n->transform_.localScale);
    return s;
}

// The upright box around all four transformed corners: a 20 by 10 node turned by 90 degrees gives
// about 10 by 20.
Rect Node::WorldRect() const {
    const Vec2 size = Size();
    const Vec2 min = -transform_.pivot.Scale(size);
    const Vec2 corners[4] = {min, min + Vec2{size.x, 0}, min + Vec2{0, size.y}, min + size};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto c : corners) {
        const Vec2 w = LocalToCanvas(c);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {lo, hi - lo};
}

}  // namespace engine
