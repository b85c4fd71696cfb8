#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "uiframe/CloneLinks.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

/// The base of every screen, dialog, page and panel-like widget.
///
/// Visibility is the node's activity: Show makes it active, Hide inactive. A panel with an animation
/// controller (`animator`) instead gets the trigger "Show" on Show and only the trigger "Hide" on Hide: its
/// node stays active and the animation decides what hiding looks like.
///
/// A subclass puts what it needs done when its object is created in OnCreate (calling the base version
/// first), not in Awake, and reads its template fields in LoadFields (also calling the base first); then
/// `UIFrame::RegisterPanel<MyClass>()` makes it usable in templates under its class name.
class UIBase : public engine::Component {
  public:
    UIBase() = default;
    /// Copies the settings; references into the original's own subtree follow into the copy.
    UIBase(const UIBase& other);

    /// The class name without namespaces ("UIDialog"), as templates and UIConfig rows name it.
    const char* TypeName() const override;
    /// The class name with its namespaces ("UIFrame.UIDialog").
    const std::string& FullTypeName() const;

    virtual void Show();
    virtual void Hide();
    /// Whether the panel's node is active.
    bool IsShowing() const;

    /// Reads the template fields of this class; subclasses add theirs after calling the base.
    virtual void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

    /// Runs OnCreate unless it ran already. The UI system calls it for a panel built inactive, whose Awake
    /// would otherwise wait for its first Show.
    void EnsureCreated();
    bool Created() const { return created_; }

    void Awake() final;

    /// Optional; set in the template.
    engine::Ref<engine::Animator> animator;

  protected:
    /// Runs once, when the panel's object is created (its first activation in a world).
    virtual void OnCreate() {}

    CloneLinks links_;

  private:
    bool created_ = false;
};

}  // namespace UIFrame
