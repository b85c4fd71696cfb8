/*
 * Keeps the bindings of one node as a list of named assignments and ties them all to one model at
 * a time. Adding a binding creates or reuses its assignment and, when a model is held, attaches it
 * at once; otherwise it waits for the next attach. A change of parent seen in the frame update
 * drops the model and searches again from the new place. Assignments are shared and point back to
 * the view, so that pointer must be cleared before the view goes away.
 */
#include "orvane/mvvm/View.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Text.h"
#include "orvane/mvvm/BindingNames.h"
#include "orvane/mvvm/ViewModel.h"

namespace VelloMVVM {

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        // Searching goes on behind the inserted text, so a replacement that contains the pattern
        // is not replaced again.
        at += to.size();
    }
}

}  // namespace

View::~View() {
    Release();
}

View& View::GetOrAdd(engine::Node& object) {
    if (View* existing = object.GetComponent<View>()) return *existing;
    View* view = object.AddComponent<View>();
    view->lastParent_ = object.Parent();
    // Tells a later Awake that the parent is already recorded and the search for a model is done.
    view->placed_ = true;
    view->AttachToNearestModel();
    return *view;
}

ViewModel* View::viewModel() const {
    return _viewModel.Get();
}

Assignment* View::GetAssignment(const std::string& variable) const {
    for (const auto& [name, a] : assignments)
        if (name == variable) return a.get();
    return nullptr;
}

// Earlier cases win: a setter registered as "for" or "click" is not reached here, and a setter's
// name hides a view member of the same name.
std::shared_ptr<Assignment> View::Make(const std::string& variable, const std::string& argument) {
    if (variable == "for") return std::make_shared<ForeachAssignment>(this);
    if (variable == "click") return std::make_shared<ClickAssignment>(this);
    if (const SetterInfo* setter = ViewModel::FindAssignment(variable))
        return std::make_shared<CustomAttributeAssignment>(this, *setter);

    const MemberName name = SplitMemberName(variable);
    std::shared_ptr<const MemberTable> target;
    if (name.component == kObjectComponentName) {
        target = ComponentMembers::OfNode(*GetNode());
    } else if (name.component.empty()) {
        target = ComponentMembers::Of(*this);
    } else if (engine::Component* c = FindComponentByName(*GetNode(), name.component)) {
        target = ComponentMembers::Of(*c);
    }
    // A component that was not found leaves the target null and ends in the same log line as an
    // unknown method.
    auto method = target ? AttributeAssignment::ResolveMethod(*target, name.member) : nullptr;
    if (!method) {
        engine::Log::Error(
            fmt::format("Method({0}) is invalid: @{1}=({2})", name.member, variable, argument));
        return nullptr;
    }
    return std::make_shared<AttributeAssignment>(this, std::move(target), std::move(method));
}

void View::AddAssignment(const std::string& variable, const std::string& argument) {
    std::shared_ptr<Assignment> assignment;
    for (const auto& [name, a] : assignments)
        if (name == variable) assignment = a;
    // A renewed binding lets go of the model before its argument changes, so the attach below
    // starts from the new argument.
    if (assignment) {
        assignment->DetachViewModel();
    } else {
        assignment = Make(variable, argument);
        if (!assignment) return;
        assignments.emplace_back(variable, assignment);
    }
    assignment->argument = argument;
    if (ViewModel* model = _viewModel.Get()) {
        // A failed attach is only logged: the assignment stays in the list and is tried again with
        // the next model.
        try {
            assignment->AttachViewModel(*model);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

void View::AttachViewModel(ViewModel& model) {
    if (_viewModel.Get() == &model) return;
    DetachViewModel();
    _viewModel = &model;
    // Walks a copy because an attach may add bindings to this view. The model is set beforehand,
    // so such additions attach to it too.
    for (const auto& [name, a] : std::vector(assignments)) {
        try {
            a->AttachViewModel(model);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
}

void View::DetachViewModel() {
    for (const auto& [name, a] : assignments) a->DetachViewModel();
    _viewModel = {};
}

void View::AttachToNearestModel() {
    engine::Node* node = GetNode();
    if (!node) return;
    ViewModel* model = node->GetComponentInParent<ViewModel>();
    if (!model) model = ViewModel::global();
    if (model) AttachViewModel(*model);
}

void View::OnParentChanged() {
    engine::Node* node = GetNode();
    if (!node) return;
    lastParent_ = node->Parent();
    DetachViewModel();
    AttachToNearestModel();
}

std::string View::TextTemplateExpression(const std::string& textTemplate) {
    std::string e = textTemplate;
    // "Score {{score}}" first becomes "Score "+(score)+"" and then loses the empty tail. A lone
    // "{{a}}" shrinks to (a), which keeps the value's own type instead of making it a text.
    ReplaceAll(e, "{{", "\"+(");
    ReplaceAll(e, "}}", ")+\"");
    e = "\"" + e + "\"";
    ReplaceAll(e, "\"\"+", "");
    ReplaceAll(e, "+\"\"", "");
    // "{{a}}{{b}}…" would lose its leading empty text and add a and b as numbers; keep it a text.
    const size_t firstClose = textTemplate.find("}}");
    if (textTemplate.starts_with("{{") && firstClose != std::string::npos &&
        textTemplate.compare(firstClose + 2, 2, "{{") == 0)
        e = "\"\"+" + e;
    return e;
}

void View::SetTextDataBinding(const std::string& argument) {
    engine::Node* node = GetNode();
    if (!node || !node->GetComponent<engine::Text>()) return;
    AddAssignment(std::string(kTextAttributeName), TextTemplateExpression(argument));
}

void View::DeclareMembers(MemberTable& members) {
    members
        .Method("SetTextDataBinding", [this](const std::string& argument) { SetTextDataBinding(argument); })
        .ParameterNames({"argument"});
}

void View::Awake() {
    if (placed_) return;
    // Added by code rather than by a scan: attach like a scanned view.
    placed_ = true;
    lastParent_ = GetNode()->Parent();
    // A model may already have been attached by hand before this point; it is kept.
    if (!_viewModel.Get()) AttachToNearestModel();
}

void View::LateUpdate(float) {
    // Compares the direct parent only, by address.
    if (GetNode()->Parent() != lastParent_) OnParentChanged();
}

// Runs from OnDestroy and again from the destructor. An assignment may outlive the view, for
// example while an entry's update holds it, hence the cleared back pointer.
void View::Release() {
    DetachViewModel();
    for (const auto& [name, a] : assignments) a->view = nullptr;
}

void View::OnDestroy() {
    Release();
}

}  // namespace VelloMVVM
