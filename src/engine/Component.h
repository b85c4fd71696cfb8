#pragma once
#include <memory>
#include <string>

namespace engine {

class Node;
class World;

/// Behaviour attached to a node. The hooks run in this order over a component's life:
///   Awake     once, the first time its node is active in a world's tree;
///   OnEnable  each time it becomes enabled while its node is active (after Awake);
///   Start     once, before its first Update;
///   Update / LateUpdate  every frame while enabled and active;
///   OnDisable each time it stops being enabled-and-active (also just before destruction);
///   OnDestroy once, when it or its node is destroyed, if Awake ran.
/// Hooks may create, activate or destroy nodes; such changes are safe and take effect as documented
/// on Node.
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;

    Node* GetNode() const { return node_; }
    World* GetWorld() const;
    /// The name used in templates and in the dump; defaults to the registered type name.
    virtual const char* TypeName() const { return "Component"; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Awoken() const { return awoken_; }
    bool Destroyed() const { return destroyed_; }

    /// A copy for Node::Clone; components that cannot be copied answer null and are left out of copies.
    virtual std::shared_ptr<Component> CloneComponent() const { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void LateUpdate(float /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    Component() = default;
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

  private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    bool inUpdateList_ = false;
};

/// Gives a copyable component its CloneComponent; `Base` is Component or one of its kinds.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
