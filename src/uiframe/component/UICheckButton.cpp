/*
 * Keeps an on/off value and makes the background and the two icons follow it. Clicks and both
 * public setters end in Set, which stores the value, refreshes the look and then, if asked, raises
 * the two change events. Awake refreshes the look once without raising either.
 */
#include "uiframe/component/UICheckButton.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/InputSystem.h"
#include "engine/Template.h"

namespace UIFrame {

// normalTaken_ is copied together with spNormalBg: a copy of a button that is on may already show
// the selected picture, and would otherwise take that for its normal one.
UICheckButton::UICheckButton(const UICheckButton& other)
    : engine::Component(other),
      engine::IPointerClickHandler(),
      VelloMVVM::ValueChangeSource(),
      spNormalBg(other.spNormalBg),
      spSelectedBg(other.spSelectedBg),
      m_IsOn(other.m_IsOn),
      normalTaken_(other.normalTaken_) {
    links_.Copy(other, other.links_, *this, other.imgBg, imgBg);
    links_.Copy(other, other.links_, *this, other.imgIcon, imgIcon);
    links_.Copy(other, other.links_, *this, other.imgSelectedIcon, imgSelectedIcon);
}

// The authored look may not match the authored value; start from the value.
void UICheckButton::Awake() {
    links_.Resolve(*GetNode());
    UpdateView();
}

void UICheckButton::Set(bool value, bool notify) {
    if (value == m_IsOn) return;
    // Value and look are settled before the events go out, so a listener that reads isOn() gets
    // the new value.
    m_IsOn = value;
    UpdateView();
    if (!notify) return;
    onValueChanged.Raise(m_IsOn);
    valueChanged_.Raise(m_IsOn ? 1 : 0);
}

void UICheckButton::UpdateView() {
    engine::Image* bg = imgBg.Get();
    // Taken once, before the first change of picture below; later the background may be showing
    // spSelectedBg.
    if (bg && !normalTaken_) {
        spNormalBg = bg->sprite;
        normalTaken_ = true;
    }
    // With no selected picture the background is left alone and only the icons tell the state.
    if (bg && !spSelectedBg.empty()) bg->sprite = m_IsOn ? spSelectedBg : spNormalBg;
    if (engine::Node* icon = imgIcon.Get()) icon->SetActive(!m_IsOn);
    if (engine::Node* icon = imgSelectedIcon.Get()) icon->SetActive(m_IsOn);
}

void UICheckButton::OnPointerClick(const engine::PointerEventData& e) {
    // Every pointer of this engine is a primary one except the wheel.
    if (e.pointerId == engine::InputSystem::kWheelPointerId || !IsActiveAndEnabled()) return;
    SetIsOn(!m_IsOn);
}

void UICheckButton::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "imgBg", imgBg);
    engine::ReadField(fields, "spNormalBg", spNormalBg);
    engine::ReadField(fields, "spSelectedBg", spSelectedBg);
    context.Link(fields, "imgIcon", imgIcon);
    context.Link(fields, "imgSelectedIcon", imgSelectedIcon);
    engine::ReadField(fields, "isOn", m_IsOn);
}

}  // namespace UIFrame
