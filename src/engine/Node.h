#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

class Node;
class World;

/// A weak reference to a node that can say whether the node still exists. Cheap to copy; keep these
/// (never raw pointers) across frames.
class NodeRef {
  public:
    NodeRef() = default;
    explicit NodeRef(const std::shared_ptr<Node>& node) : node_(node) {}
    /// The node, or null once it has been destroyed (a node marked for destruction still answers until
    /// the end of the frame).
    Node* Get() const;
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    Node* operator->() const { return Get(); }
    bool operator==(const NodeRef& o) const {
        return !node_.owner_before(o.node_) && !o.node_.owner_before(node_);
    }

  private:
    std::weak_ptr<Node> node_;
};

/// A weak reference to a component, null once the component or its node is destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* component) {  // NOLINT: implicit on purpose, references are taken from raw component pointers
        if (component) ptr_ = std::static_pointer_cast<T>(component->shared_from_this());
    }
    T* Get() const {
        auto p = ptr_.lock();
        return p && !p->Destroyed() ? p.get() : nullptr;
    }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }

  private:
    std::weak_ptr<T> ptr_;
};

/// A scene object. Parents own their children; sibling order is drawing order (later on top) and the
/// order of hit testing (later first). A node belongs to a World while it is in that world's tree;
/// detached nodes keep their components asleep until attached.
///
/// Destruction is deferred: Destroy marks the node and the world removes it (and its subtree) at the end
/// of the frame, after which every NodeRef to it reports it gone. A node outside any world is removed
/// from its parent at once.
class Node : public std::enable_shared_from_this<Node> {
  public:
    static std::shared_ptr<Node> Make(std::string name = "Node");
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    NodeRef Ref() { return NodeRef(shared_from_this()); }
    World* GetWorld() const { return world_; }

    // --- tree ---
    Node* Parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    /// Takes `child` from wherever it was and puts it at `index` among this node's children (-1: last).
    Node* AddChild(std::shared_ptr<Node> child, int index = -1);
    Node* CreateChild(std::string name);
    /// Moves this node under `parent` (null detaches it). Its layout values are kept as they are.
    void SetParent(Node* parent, int index = -1);
    /// Takes this node out of its parent; the caller then owns it.
    std::shared_ptr<Node> Detach();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsDescendantOf(const Node* ancestor) const;
    /// A direct child by name.
    Node* FindChild(std::string_view name) const;
    /// A path of child names separated by '/', relative to this node.
    Node* Find(std::string_view path) const;
    /// The first node of this subtree (depth first, self excluded) with that name.
    Node* FindDeep(std::string_view name) const;
    /// Names from the world's root down to this node, joined by '/'.
    std::string Path() const;

    // --- activity ---
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    /// Grows each time the node stops being active in the hierarchy (or leaves its world). Timers and
    /// tasks bound to the node remember it, so that a deactivation drops them even if the node is
    /// activated again before they would run.
    uint64_t DeactivationCount() const { return deactivations_; }
    bool IsDestroying() const { return destroying_; }
    void Destroy();

    // --- layout ---
    Transform& Layout() { return transform_; }
    const Transform& Layout() const { return transform_; }
    Vec2 AnchoredPosition() const { return transform_.anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { transform_.anchoredPosition = p; }
    Vec2 LocalScale() const { return transform_.localScale; }
    void SetLocalScale(Vec2 s) { transform_.localScale = s; }
    void SetLocalScale(float s) { transform_.localScale = {s, s}; }
    float LocalRotation() const { return transform_.localRotation; }
    void SetLocalRotation(float degrees) { transform_.localRotation = degrees; }
    void SetSizeDelta(Vec2 size) { transform_.sizeDelta = size; }
    /// The node's own box size in its layout units (anchors resolved against the parent).
    Vec2 Size() const;
    /// The pivot's position in the parent's frame (origin at the parent's pivot).
    Vec2 LocalPosition() const;
    /// Size() for a parent box of `parentSize`, without asking the parent.
    Vec2 SizeWithin(Vec2 parentSize) const;
    /// One step of CanvasToLocal for a node with a parent: a point of the parent's frame in this node's
    /// frame, for a parent box of `parentSize`.
    Vec2 ParentToLocal(Vec2 pointInParent, Vec2 parentSize) const;
    /// The pivot's position on the canvas, in canvas units (not world units: see engine/Units.h).
    Vec2 WorldPosition() const;
    /// Moves the node so that its pivot lands at `p` on the canvas.
    void SetWorldPosition(Vec2 p);
    /// The product of the scales from the root down to this node.
    Vec2 LossyScale() const;
    /// The bounding box of the node's rectangle on the canvas, rotation and scale applied.
    Rect WorldRect() const;
    /// Converts between the canvas and this node's own frame (origin at its pivot).
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    Vec2 LocalToCanvas(Vec2 localPoint) const;

    // --- components ---
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// Adds an already made component (templates, copies).
    Component* AddComponentShared(std::shared_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Destroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Destroyed()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    /// Destroys one component, deferred like nodes.
    void DestroyComponent(Component* component);

    /// A deep copy: name, activity, layout, copyable components and children. The copy is detached.
    std::shared_ptr<Node> Clone() const;

  private:
    friend class World;
    friend class Component;
    explicit Node(std::string name) : name_(std::move(name)) {}

    void Attach(std::shared_ptr<Component> component);
    void SetWorldRecursive(World* world);
    // Brings components in line with the node's activity: Awake/OnEnable when it became active in a
    // world, OnDisable when it stopped.
    void RefreshActivity();
    void RefreshComponent(Component& c);
    // Every change of a component's live flag goes through here: the world lists the nodes that carry a
    // live pointer target.
    void SetLive(Component& c, bool live);
    Vec2 LocalPositionWithin(Vec2 parentSize) const;
    void DestroyNow();
    void DestroyComponentNow(Component* component);
    Vec2 ParentSize() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    Node* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_;
    bool activeSelf_ = true;
    bool wasActive_ = false;  // active in a world's hierarchy as of the last refresh
    bool destroying_ = false;
    uint64_t deactivations_ = 0;
    int livePointerTargets_ = 0;
};

inline Node* NodeRef::Get() const {
    auto p = node_.lock();
    return p.get();
}

}  // namespace engine
