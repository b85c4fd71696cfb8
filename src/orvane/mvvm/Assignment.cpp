/*
 * Connects view objects to view data entries. Attaching parses the argument, if it is an
 * expression, finds the nearest entry for the names used and registers the assignment there. Being
 * marked dirty does no work by itself: a later Update clears the mark, evaluates and applies the
 * result. Click bindings differ, since they evaluate on the click, and list bindings turn the
 * entry's elements into clones of a template. Entries are held as raw pointers, so ClearViewData
 * must run before an entry dies, while Reset moves a binding to a nearer entry.
 */
#include "orvane/mvvm/Assignment.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/Button.h"
#include "engine/Log.h"
#include "orvane/mvvm/View.h"
#include "orvane/mvvm/ViewData.h"
#include "orvane/mvvm/ViewModel.h"

namespace VelloMVVM {

// --- expression bindings ---

ExpressionAssignment::~ExpressionAssignment() {
    Unbind();
}

bool ExpressionAssignment::Parse(std::string& error) {
    try {
        expression_.Parser(argument);
        return true;
    } catch (const ParseError& e) {
        error = e.what();
        return false;
    }
}

bool ExpressionAssignment::ParseAndBind(ViewModel& viewModel) {
    std::string error;
    if (!Parse(error)) {
        engine::Log::Error(fmt::format("Parser Expression error \"{0}\"\n{1}", argument, error));
        return false;
    }
    BindVariables(viewModel);
    SetDirty();
    return true;
}

void ExpressionAssignment::BindVariables(ViewModel& viewModel) {
    for (auto& [name, variable] : expression_.variables) {
        ViewData& data = viewModel.GetViewDataInParent(name);
        variable->model = &viewModel;
        variable->data = &data;
        data.AttachCall(*this);
    }
}

// Variables whose entry was already cleared are skipped, so this can run repeatedly, and it never
// touches an entry that ClearViewData has dropped.
void ExpressionAssignment::Unbind() {
    for (auto& [name, variable] : expression_.variables) {
        if (!variable->data) continue;
        variable->data->DetachCall(*this);
        variable->data = nullptr;
        variable->model = {};
    }
}

void ExpressionAssignment::DetachViewModel() {
    Unbind();
    SetDirty();
}

// Only the pointer is dropped, with no DetachCall, because the entry itself is going away. The
// variable keeps its model but stays without an entry until the next attach.
void ExpressionAssignment::ClearViewData(ViewData& viewData) {
    for (auto& [name, variable] : expression_.variables) {
        if (variable->data != &viewData) continue;
        variable->data = nullptr;
        SetDirty();
    }
}

// Example: "hp" is bound to a parent's entry and a child model then gains its own "hp". The lookup
// now answers the child's entry, so the registration moves there and the expression is evaluated
// again. If the lookup still answers the same entry, nothing changes and the assignment is not
// marked.
void ExpressionAssignment::Reset(ViewData& viewData) {
    for (auto& [name, variable] : expression_.variables) {
        if (variable->data != &viewData) continue;
        ViewModel* model = variable->model.Get();
        if (!model) continue;
        ViewData& nearest = model->GetViewDataInParent(name);
        if (&nearest == &viewData) continue;
        viewData.DetachCall(*this);
        variable->data = &nearest;
        nearest.AttachCall(*this);
        SetDirty();
    }
}

// --- attribute bindings ---

std::shared_ptr<const MethodInfo> AttributeAssignment::ResolveMethod(const MemberTable& target,
                                                                     const std::string& member) {
    if (member.empty()) return nullptr;
    if (const MemberInfo* m = target.Find(member, MemberKind::Method)) return m->method;
    if (const MemberInfo* p = target.Find(member, MemberKind::Property); p && p->set) {
        auto set = p->set;
        const TypeDesc* type = p->type;
        // Wraps the property setter as a method with one required parameter, so Update can treat
        // both alike. A setter that refuses the value raises EvalError.
        return std::make_shared<MethodInfo>(MethodInfo{
            member, {Parameter{"value", type, std::nullopt}}, [set, type, member](std::vector<Value>& args) {
                if (!set(args[0]))
                    throw EvalError(
                        fmt::format("{0} does not take {1} ({2})", member, args[0].ToText(), type->name));
                return Value();
            }});
    }
    std::string setter = member;
    // For "color" this looks up "SetColor". The cast to unsigned char matters because toupper is
    // undefined for negative char values.
    setter[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(setter[0])));
    if (const MemberInfo* m = target.Find("Set" + setter, MemberKind::Method)) return m->method;
    return nullptr;
}

bool AttributeAssignment::AttachViewModel(ViewModel& viewModel) {
    Unbind();
    // A method without parameters has nowhere to put the value, so it is refused. The old bindings
    // are already released by then.
    if (method_->parameters.empty()) {
        engine::Log::Error(fmt::format("Expression \"{0}\" has no parameters", argument));
        return false;
    }
    return ParseAndBind(viewModel);
}

void AttributeAssignment::Update() {
    if (!_dirty) return;
    // Cleared before evaluating, so an expression that throws is not retried until something marks
    // it again, and a mark set during the evaluation survives for the next update.
    _dirty = false;
    if (!view || !target_->Alive()) return;
    const Value v = expression_.Eval();
    std::vector<Value> given;
    // A single parameter receives the whole value, even a list. With two parameters, a list such
    // as [3, 4] is spread to 3 and 4, and a value that is not a sequence raises EvalError.
    if (method_->parameters.size() == 1) {
        given.push_back(v);
    } else {
        if (v.IsNull()) return;
        if (!v.IsSequence()) {
            throw EvalError(fmt::format("Method({0}) takes {1} arguments, not {2}", method_->name,
                                        method_->parameters.size(), v.ToText()));
        }
        given = v.Elements();
    }
    // One null among the arguments cancels the call, leaving the target as it was.
    for (const Value& a : given)
        if (a.IsNull()) return;
    std::vector<Value> arguments;
    Value failed;
    const TypeDesc* failedType = nullptr;
    if (!PrepareArguments(*method_, given, arguments, &failed, &failedType)) {
        engine::Log::Error(fmt::format("Error Convert {0}:{1} to {2} @{3}", failed.ToText(),
                                       failed.TypeName(), failedType->name, argument));
        return;
    }
    method_->invoke(arguments);
}

// --- setter bindings ---

bool CustomAttributeAssignment::AttachViewModel(ViewModel& viewModel) {
    Unbind();
    return ParseAndBind(viewModel);
}

void CustomAttributeAssignment::Update() {
    if (!_dirty) return;
    _dirty = false;
    engine::Node* object = view ? view->GetNode() : nullptr;
    if (!object) return;
    const Value v = expression_.Eval();
    Value converted;
    // Unlike in attribute bindings, null is not filtered out beforehand: the conversion decides
    // whether the setter accepts it.
    if (!ConvertTo(v, *setter_.valueType, converted)) {
        engine::Log::Error(fmt::format("Error Convert {0}:{1} to {2} @{3}", v.ToText(), v.TypeName(),
                                       setter_.valueType->name, argument));
        return;
    }
    setter_.set(*object, converted);
}

// --- click bindings ---

bool ClickAssignment::AttachViewModel(ViewModel& viewModel) {
    DetachViewModel();
    std::string error;
    // A parse error is only logged, and attaching carries on and answers true.
    if (!Parse(error)) engine::Log::Error(error);
    BindVariables(viewModel);
    engine::Node* object = view ? view->GetNode() : nullptr;
    if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr)
        click_ = button->onClick.Connect([this] { Click(); });
    SetDirty();
    return true;
}

void ClickAssignment::DetachViewModel() {
    // A re-attach adds a fresh listener, so the old one goes: one click, one evaluation.
    click_.Disconnect();
    ExpressionAssignment::DetachViewModel();
}

// Exceptions end here as a log entry, so a failing script does not disturb the button's event.
// Variables are read at the time of the click, which is why Update has nothing to apply.
void ClickAssignment::Click() {
    try {
        expression_.Eval();
    } catch (const std::exception& e) {
        engine::Log::Error(fmt::format("{0} @{1}", e.what(), argument));
    }
}

// --- list bindings ---

ForeachAssignment::~ForeachAssignment() {
    Unbind();
}

void ForeachAssignment::Unbind() {
    if (data_) data_->DetachCall(*this);
    data_ = nullptr;
    model_ = {};
}

bool ForeachAssignment::AttachViewModel(ViewModel& viewModel) {
    Unbind();
    if (engine::Node* object = view ? view->GetNode() : nullptr) object->SetActive(false);
    model_ = &viewModel;
    data_ = &viewModel.GetViewDataInParent(argument);
    data_->AttachCall(*this);
    SetDirty();
    return true;
}

// The copies stay until the next Update, which finds no entry, treats the list as empty and
// destroys them.
void ForeachAssignment::DetachViewModel() {
    Unbind();
    SetDirty();
}

void ForeachAssignment::ClearViewData(ViewData& viewData) {
    if (data_ != &viewData) return;
    data_ = nullptr;
    SetDirty();
}

void ForeachAssignment::Reset(ViewData& viewData) {
    if (data_ != &viewData) return;
    ViewModel* model = model_.Get();
    if (!model) return;
    ViewData& nearest = model->GetViewDataInParent(argument);
    if (&nearest == &viewData) return;
    viewData.DetachCall(*this);
    data_ = &nearest;
    nearest.AttachCall(*this);
    SetDirty();
}

// Models that are gone are left out, so a position here can differ from the element's index until
// Update has run.
std::vector<ViewModel*> ForeachAssignment::Copies() const {
    std::vector<ViewModel*> out;
    for (const auto& c : copies_)
        if (ViewModel* vm = c.Get()) out.push_back(vm);
    return out;
}

void ForeachAssignment::Update() {
    if (!_dirty) return;
    _dirty = false;
    engine::Node* templateNode = view ? view->GetNode() : nullptr;
    if (!templateNode) return;
    // Must come first, because the shrinking step below uses the copies without a null check.
    // Survivors close up: if the middle of three copies was destroyed elsewhere, the third becomes
    // number 1 and a new one is added at the end.
    std::erase_if(copies_, [](const engine::Ref<ViewModel>& c) {
        ViewModel* vm = c.Get();
        return !vm || vm->GetNode()->IsDestroying();
    });
    const std::vector<Value> elements = data_ ? data_->value().Elements() : std::vector<Value>{};
    const size_t n = elements.size();
    // With 5 copies and 2 elements, copies 2 to 4 are destroyed and the first two are reused.
    if (n < copies_.size()) {
        for (size_t i = n; i < copies_.size(); ++i) copies_[i]->GetNode()->Destroy();
        copies_.resize(n);
    }
    engine::Node* parent = templateNode->Parent();
    while (copies_.size() < n && parent) {
        auto copy = templateNode->Clone();
        // Copies follow the template in element order: with the template at sibling index 3 and
        // two copies present, the next goes to 3 + 1 + 2 = 6.
        const int at = templateNode->SiblingIndex() + 1 + static_cast<int>(copies_.size());
        engine::Node* placed = parent->AddChild(std::move(copy), at);
        if (!placed) break;
        // The model is added while the copy is still hidden, so the copy already has its own model
        // when it becomes active.
        auto* model = placed->AddComponent<ViewModel>();
        placed->SetActive(true);
        copies_.emplace_back(model);
    }
    // Reused copies are written too, since their element or index may have changed. The double
    // bound covers a list left short because a child could not be placed.
    for (size_t i = 0; i < copies_.size() && i < n; ++i) {
        ViewModel* model = copies_[i].Get();
        if (!model) continue;
        model->Set(index, static_cast<int>(i));
        model->Set(item, elements[i]);
    }
}

}  // namespace VelloMVVM
