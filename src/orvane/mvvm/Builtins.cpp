/*
 * Supplies the builtin names that bindings can use and the actions behind them. Register fills the
 * table; attribute handlers then run during a model's scan, while setters run whenever a bound
 * value is applied. Click and change handlers leave listeners on the object, which later go
 * through CallOnModelObject to SendMessage and call a method by name on the model's object. The
 * "for" handler instead hands over to a list assignment on the object's view.
 */
#include "orvane/mvvm/Builtins.h"

#include <fmt/format.h>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "orvane/mvvm/ValueChangeSource.h"
#include "orvane/mvvm/View.h"
#include "orvane/mvvm/ViewModel.h"

namespace VelloMVVM {

namespace {

// Keeps the listeners that the "click" and "change" handlers add to an object, one per handler and
// method, so that scanning the object again (after a move, say) does not call a method twice.
class BindingListeners : public engine::Component {
  public:
    const char* TypeName() const override { return "BindingListeners"; }
    void Keep(const std::string& key, engine::Connection connection) {
        // A repeated key overwrites its earlier connection: scanning "click:Buy" twice leaves one
        // entry.
        connections_[key] = std::move(connection);
    }

  private:
    std::map<std::string, engine::Connection> connections_;
};

BindingListeners& ListenersOf(engine::Node& object) {
    if (auto* existing = object.GetComponent<BindingListeners>()) return *existing;
    return *object.AddComponent<BindingListeners>();
}

// Runs long after the scan, when the model may be gone; the event is then ignored. A missing
// method is logged.
void CallOnModelObject(const engine::Ref<ViewModel>& model, const std::string& method) {
    ViewModel* vm = model.Get();
    if (!vm || !vm->GetNode()) return;
    if (!Builtins::SendMessage(*vm->GetNode(), method))
        engine::Log::Error(fmt::format("Method({0}) not found on '{1}'", method, vm->GetNode()->Name()));
}

}  // namespace

void BuiltinTable::Attr(const std::string& methodName, AttrHandler handler, MvvmAttrAttribute marker) {
    attrs_[marker.name.empty() ? methodName : marker.name] = std::move(handler);
}

void Builtins::Register(BuiltinTable& table) {
    table.Attr("AttributeClick", &Builtins::AttributeClick, {"click", {}, {}});
    table.Attr("AttributeChange", &Builtins::AttributeChange, {"change", {}, {}});
    table.Attr("AttributeFor", &Builtins::AttributeFor, {"for", {}, {}});
    table.Setter<const std::string&>("SetText", &Builtins::SetText, {"text", {}, {}});
    table.Setter<bool>("SetActive", &Builtins::SetActive, {"active", {}, {}});
    table.Setter<bool>("SetGray", &Builtins::SetGray, {"gray", {}, {}});
}

void Builtins::AttributeClick(ViewModel& model, engine::Node& object, const std::string& value) {
    auto* button = object.GetComponent<engine::Button>();
    if (!button) return;
    // The listener captures a weak reference because it can outlive the model.
    engine::Ref<ViewModel> ref(&model);
    ListenersOf(object).Keep("click:" + value,
                             button->onClick.Connect([ref, value] { CallOnModelObject(ref, value); }));
}

void Builtins::AttributeChange(ViewModel& model, engine::Node& object, const std::string& value) {
    engine::Ref<ViewModel> ref(&model);
    int n = 0;
    // Iterates over a copy, since ListenersOf may add a component to this same object during the
    // loop.
    for (const auto& component : std::vector<std::shared_ptr<engine::Component>>(object.Components())) {
        auto* source = dynamic_cast<ValueChangeSource*>(component.get());
        if (!source || component->Destroyed()) continue;
        ListenersOf(object).Keep(
            fmt::format("change:{}:{}", value, n++),
            source->ValueChangedEvent().Connect([ref, value](int) { CallOnModelObject(ref, value); }));
    }
}

void Builtins::AttributeFor(ViewModel& /*model*/, engine::Node& object, const std::string& value) {
    // Copies made by a list binding carry their own model, so they are not turned into templates
    // again.
    if (object.GetComponent<ViewModel>()) return;
    View::GetOrAdd(object).AddAssignment("for", value);
}

void Builtins::SetText(engine::Node& object, const std::string& text) {
    if (auto* label = object.GetComponent<engine::Text>()) label->text = text;
}

void Builtins::SetActive(engine::Node& object, bool active) {
    object.SetActive(active);
}

const std::shared_ptr<engine::Material>& Builtins::GrayMaterial() {
    // Built on first use and shared by all gray images, so changing it affects every one of them.
    static const std::shared_ptr<engine::Material> gray = [] {
        auto m = std::make_shared<engine::Material>();
        m->shader = "UI/Gray";
        return m;
    }();
    return gray;
}

void Builtins::SetGray(engine::Node& object, bool gray) {
    auto* image = object.GetComponent<engine::Image>();
    if (!image) return;
    image->material = gray ? GrayMaterial() : nullptr;
}

bool Builtins::SendMessage(engine::Node& node, const std::string& name) {
    bool found = false;
    // A called method may add or remove components, so the loop walks a copy that also keeps them
    // alive. The Destroyed check comes at each step and skips a component that an earlier call
    // destroyed.
    for (const auto& component : std::vector<std::shared_ptr<engine::Component>>(node.Components())) {
        if (component->Destroyed()) continue;
        auto members = ComponentMembers::Of(*component);
        const MemberInfo* m = members->Find(name, MemberKind::Method);
        if (!m) continue;
        // Set before the call, so the answer means that a method exists, not that it succeeded. An
        // exception is logged and the remaining components still get their call.
        found = true;
        try {
            std::vector<Value> arguments;
            PrepareArguments(*m->method, {}, arguments);
            m->method->invoke(arguments);
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("{0} @{1}", e.what(), name));
        }
    }
    return found;
}

}  // namespace VelloMVVM
