/*
 * Keeps an on/off value per toggle and, through a group, the rule that at most one is on. SetIsOn
 * and a click both go through Set, which settles the value with the group before it updates the
 * mark and raises the events. Toggles join the group's list in OnEnable and leave it in OnDisable,
 * so the group acts on enabled ones. Turning one on makes the group call Set on the others in
 * turn.
 */
#include "uiframe/component/UIToggle.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/InputSystem.h"
#include "engine/Template.h"

namespace UIFrame {

UIToggle::UIToggle(const UIToggle& other)
    : engine::Component(other),
      engine::IPointerClickHandler(),
      VelloMVVM::ValueChangeSource(),
      interactable(other.interactable),
      selectedColor(other.selectedColor),
      defColor(other.defColor),
      order(other.order),
      isOn_(other.isOn_) {
    links_.Copy(other, other.links_, *this, other.group, group);
    links_.Copy(other, other.links_, *this, other.graphic, graphic);
    links_.Copy(other, other.links_, *this, other.txtLabel, txtLabel);
}

void UIToggle::Awake() {
    links_.Resolve(*GetNode());
    UpdateGraphic();
    engine::Text* label = txtLabel.Get();
    if (!label) return;
    // Must come before the label is painted below, or a toggle that starts on would save
    // selectedColor as its off colour.
    if (defColor.a == 0.0f) UpdateDefColor();
    if (isOn_) label->color = selectedColor;
    engine::Ref<UIToggle> self(this);
    // onSelected is raised from this listener, so it needs a label, and a toggle that merely
    // starts on does not raise it.
    labelColouring_ = onValueChanged.Connect([self](bool on) {
        UIToggle* toggle = self.Get();
        if (!toggle) return;
        if (engine::Text* text = toggle->txtLabel.Get())
            text->color = on ? toggle->selectedColor : toggle->defColor;
        if (on) toggle->onSelected.Raise(toggle->order);
    });
}

void UIToggle::UpdateDefColor() {
    if (engine::Text* label = txtLabel.Get()) defColor = label->color;
}

void UIToggle::OnEnable() {
    if (UIToggleGroup* g = group.Get()) g->Register(this);
}

void UIToggle::OnDisable() {
    if (UIToggleGroup* g = group.Get()) g->Unregister(this);
}

void UIToggle::Set(bool value, bool notify) {
    const bool before = isOn_;
    // Written before the group is asked, because AnyTogglesOn reads it. A click on the only toggle
    // that is on makes it false, the group finds none on and, without allowSwitchOff, it returns
    // to true; that equals the old value, so no event follows.
    isOn_ = value;
    UIToggleGroup* g = group.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            // The others go off while this one already counts as on, so their own Set does not
            // turn them back on. Their events come before this toggle's.
            g->NotifyToggleOn(this, notify);
        }
    }
    if (isOn_ == before) return;
    UpdateGraphic();
    if (!notify) return;
    onValueChanged.Raise(isOn_);
    valueChanged_.Raise(isOn_ ? 1 : 0);
}

void UIToggle::UpdateGraphic() {
    if (engine::Node* mark = graphic.Get()) mark->SetActive(isOn_);
}

void UIToggle::OnPointerClick(const engine::PointerEventData& e) {
    // interactable holds back clicks alone; SetIsOn from code still works.
    if (e.pointerId == engine::InputSystem::kWheelPointerId || !IsActiveAndEnabled() || !interactable) return;
    SetIsOn(!isOn_);
}

void UIToggle::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    engine::ReadField(fields, "interactable", interactable);
    context.Link(fields, "group", group);
    context.Link(fields, "graphic", graphic);
    context.Link(fields, "txtLabel", txtLabel);
    engine::ReadField(fields, "selectedColor", selectedColor);
    engine::ReadField(fields, "defColor", defColor);
    engine::ReadField(fields, "order", order);
    engine::ReadField(fields, "isOn", isOn_);
}

// --- group ---

void UIToggleGroup::Register(UIToggle* toggle) {
    // A toggle already listed keeps its single entry and its place, which matters to Start.
    for (const auto& ref : toggles_)
        if (ref.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void UIToggleGroup::Unregister(UIToggle* toggle) {
    // Entries whose toggle no longer exists are dropped along the way.
    std::erase_if(toggles_,
                  [toggle](const engine::Ref<UIToggle>& r) { return !r.Get() || r.Get() == toggle; });
}

bool UIToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<UIToggle*> UIToggleGroup::ActiveToggles() const {
    std::vector<UIToggle*> out;
    for (const auto& ref : toggles_)
        if (UIToggle* t = ref.Get(); t && t->isOn()) out.push_back(t);
    return out;
}

void UIToggleGroup::NotifyToggleOn(UIToggle* toggle, bool notify) {
    // A copy: turning a toggle off may make it leave the group.
    auto toggles = toggles_;
    for (const auto& ref : toggles) {
        UIToggle* other = ref.Get();
        if (!other || other == toggle) continue;
        if (notify)
            other->SetIsOn(false);
        else
            other->SetIsOnWithoutNotify(false);
    }
}

void UIToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    // Without this, Set would refuse to turn the last toggle off: with only one on, its Set(false)
    // would find none on and put it back to true.
    allowSwitchOff = true;
    auto toggles = toggles_;
    for (const auto& ref : toggles) {
        if (UIToggle* t = ref.Get()) {
            if (notify)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = keep;
}

void UIToggleGroup::Start() {
    if (allowSwitchOff || toggles_.empty()) return;
    auto on = ActiveToggles();
    if (on.empty()) {
        // The first is the one registered earliest, so the order of OnEnable decides, not the
        // place among the nodes.
        if (UIToggle* first = toggles_.front().Get()) first->SetIsOn(true);
        return;
    }
    // More than one on: the first keeps its place.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void UIToggleGroup::LoadFields(const nlohmann::json& fields, engine::TemplateContext&) {
    engine::ReadField(fields, "allowSwitchOff", allowSwitchOff);
}

}  // namespace UIFrame
