#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "orvane/mvvm/Builtins.h"
#include "orvane/mvvm/Expression.h"
#include "orvane/mvvm/Members.h"

namespace VelloMVVM {

class View;
class ViewModel;
class ViewData;

/// One binding of a view: connects the view's object to view data. Owned by its View; the entries it
/// is attached to hold it weakly and call it back.
class Assignment : public std::enable_shared_from_this<Assignment> {
  public:
    explicit Assignment(View* owner) : view(owner) {}
    virtual ~Assignment() = default;
    Assignment(const Assignment&) = delete;
    Assignment& operator=(const Assignment&) = delete;

    /// Binds to `viewModel`'s entries; false (logged) when it cannot.
    virtual bool AttachViewModel(ViewModel& viewModel) = 0;
    /// Unbinds from every entry.
    virtual void DetachViewModel() = 0;
    /// Forgets an entry that is going away.
    virtual void ClearViewData(ViewData& viewData) = 0;
    /// Re-resolves an entry that a nearer entry of the same name may now shadow.
    virtual void Reset(ViewData& viewData) = 0;
    /// Re-applies when dirty (the mark is cleared first). May raise EvalError.
    virtual void Update() = 0;
    void SetDirty() { _dirty = true; }
    bool IsDirty() const { return _dirty; }

    /// The owning view; null once the view is gone.
    View* view;
    /// The binding's expression text (for a list binding, the data name).
    std::string argument;
    bool _dirty = true;
};

/// What the attribute, setter and click bindings share: an expression whose variables are bound to the
/// nearest entries of their names.
class ExpressionAssignment : public Assignment {
  public:
    using Assignment::Assignment;
    ~ExpressionAssignment() override;
    void DetachViewModel() override;
    void ClearViewData(ViewData& viewData) override;
    void Reset(ViewData& viewData) override;
    const Expression& expression() const { return expression_; }

  protected:
    /// Parses the argument; false with the parse error's message on bad input.
    bool Parse(std::string& error);
    void BindVariables(ViewModel& viewModel);
    void Unbind();
    /// Parses the argument (a parse error is logged and answers false), binds its variables and marks
    /// the assignment for the next update.
    bool ParseAndBind(ViewModel& viewModel);

    Expression expression_;
};

/// A binding to a method or property setter of a component, the view or the object ("Text.color={…}").
class AttributeAssignment : public ExpressionAssignment {
  public:
    AttributeAssignment(View* owner, std::shared_ptr<const MemberTable> target,
                        std::shared_ptr<const MethodInfo> method)
        : ExpressionAssignment(owner), target_(std::move(target)), method_(std::move(method)) {}
    bool AttachViewModel(ViewModel& viewModel) override;
    void Update() override;

    /// The target's method named like `member`, else its property setter of that name, else its method
    /// "Set" + `member` (first letter upper case); null when there is none.
    static std::shared_ptr<const MethodInfo> ResolveMethod(const MemberTable& target,
                                                           const std::string& member);
    const MethodInfo& method() const { return *method_; }

  private:
    std::shared_ptr<const MemberTable> target_;
    std::shared_ptr<const MethodInfo> method_;
};

/// A binding to a builtin setter ("text", "active", "gray").
class CustomAttributeAssignment : public ExpressionAssignment {
  public:
    CustomAttributeAssignment(View* owner, SetterInfo setter)
        : ExpressionAssignment(owner), setter_(std::move(setter)) {}
    bool AttachViewModel(ViewModel& viewModel) override;
    void Update() override;
    const TypeDesc& valueType() const { return *setter_.valueType; }

  private:
    SetterInfo setter_;
};

/// "click={…}": a click on the object's button evaluates the expression. A script with a parse error
/// still attaches (and a click then evaluates nothing).
class ClickAssignment : public ExpressionAssignment {
  public:
    using ExpressionAssignment::ExpressionAssignment;
    bool AttachViewModel(ViewModel& viewModel) override;
    void DetachViewModel() override;
    void Update() override { _dirty = false; }
    /// What a click does.
    void Click();

  private:
    engine::Connection click_;
};

/// "for=name": the object is a hidden template repeated once per element of the entry's list; each copy
/// has its own model with the entries "item" and "index".
class ForeachAssignment : public Assignment {
  public:
    using Assignment::Assignment;
    ~ForeachAssignment() override;
    bool AttachViewModel(ViewModel& viewModel) override;
    void DetachViewModel() override;
    void ClearViewData(ViewData& viewData) override;
    void Reset(ViewData& viewData) override;
    void Update() override;

    /// The copies' models, in order.
    std::vector<ViewModel*> Copies() const;

    std::string item = "item";
    std::string index = "index";

  private:
    void Unbind();

    engine::Ref<ViewModel> model_;
    ViewData* data_ = nullptr;
    std::vector<engine::Ref<ViewModel>> copies_;
};

}  // namespace VelloMVVM
