#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "orvane/mvvm/Assignment.h"
#include "orvane/mvvm/Members.h"

namespace VelloMVVM {

class ViewModel;

/// The bindings of one object, connected to the nearest view model (on the object or above it, else
/// the global model). Added by a model's scan for the expression bindings in object names; it is never
/// copied with its object (a copy gets its own bindings when a model scans it).
class View : public engine::Component, public MvvmObject {
  public:
    View() = default;
    ~View() override;
    const char* TypeName() const override { return "View"; }

    /// The object's view, added (and attached to the nearest model) when it has none.
    static View& GetOrAdd(engine::Node& object);

    /// Creates or renews the binding `variable` with `argument`: "for" a list binding, "click" a click
    /// binding, a builtin setter's name a setter binding, anything else a binding to a member
    /// ("Component.member", "node.member", or a member of the view). An unknown member is logged
    /// ("Method({0}) is invalid: @{1}=({2})") and nothing is added.
    void AddAssignment(const std::string& variable, const std::string& argument);
    /// Binds every assignment to `viewModel` (nothing when it is the current one).
    void AttachViewModel(ViewModel& viewModel);
    void DetachViewModel();
    /// Binds the object's text widget to a text template: "Score {{score}}" shows "Score " and the value
    /// of score. Nothing without a text widget.
    void SetTextDataBinding(const std::string& argument);
    /// The expression a text template becomes.
    static std::string TextTemplateExpression(const std::string& textTemplate);

    /// The model the view is attached to, or null.
    ViewModel* viewModel() const;
    Assignment* GetAssignment(const std::string& variable) const;
    const std::vector<std::pair<std::string, std::shared_ptr<Assignment>>>& Assignments() const {
        return assignments;
    }

    /// Attaches to the nearest model (or the global one); stays unbound when there is none.
    void AttachToNearestModel();
    /// The object was moved: detach and attach to the nearest model again. The engine does not report
    /// moves, so the view notices one in its frame update; code that moves a bound object may call this.
    void OnParentChanged();

    void Awake() override;
    void LateUpdate(float deltaTime) override;
    void OnDestroy() override;

  protected:
    void DeclareMembers(MemberTable& members) override;

  private:
    std::shared_ptr<Assignment> Make(const std::string& variable, const std::string& argument);
    void Release();

    engine::Ref<ViewModel> _viewModel;
    std::vector<std::pair<std::string, std::shared_ptr<Assignment>>> assignments;
    engine::Node* lastParent_ = nullptr;
    bool placed_ = false;
};

}  // namespace VelloMVVM
