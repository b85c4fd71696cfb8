/*
 * Runs a switch whose fill and knob slide to the place that belongs to its value. Start connects
 * the knob's click to OnClick, which flips the value through SetIsOn, then raises both events and
 * plays the click sound. SetIsOn raises nothing itself, so a value set from code moves the switch
 * without reporting a click.
 */
#include "uiframe/component/UIOnOffButton.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "uiframe/UIFieldReaders.h"
#include "uiframe/UISound.h"

namespace UIFrame {

// The click connection, the tween handles and both events are not copied: a copy begins with none
// and connects to its own knob in Start.
UIOnOffButton::UIOnOffButton(const UIOnOffButton& other)
    : engine::Component(other),
      VelloMVVM::ValueChangeSource(),
      doAnimTime(other.doAnimTime),
      doAnimEase(other.doAnimEase),
      fillSizeXOn(other.fillSizeXOn),
      fillSizeXOff(other.fillSizeXOff),
      buttonPosXOn(other.buttonPosXOn),
      buttonPosXOff(other.buttonPosXOff),
      _isOn(other._isOn) {
    links_.Copy(other, other.links_, *this, other.imageFill, imageFill);
    links_.Copy(other, other.links_, *this, other.button, button);
}

void UIOnOffButton::Awake() {
    // The references have to be settled before Start, which connects to the knob through `button`.
    links_.Resolve(*GetNode());
}

void UIOnOffButton::Start() {
    engine::Button* knob = button.Get();
    if (!knob) return;
    engine::Ref<UIOnOffButton> self(this);
    click_ = knob->onClick.Connect([self] {
        if (UIOnOffButton* sw = self.Get()) sw->OnClick();
    });
}

void UIOnOffButton::OnClick() {
    SetIsOn(!_isOn);
    onButtonClick.Raise(_isOn);
    valueChanged_.Raise(_isOn ? 1 : 0);
    UISound::PlayButtonClick();
}

void UIOnOffButton::SetIsOn(bool on) {
    _isOn = on;
    // Stops the slides of an earlier call, which would otherwise pull the fill and the knob
    // towards the old value.
    fillTween_.Kill();
    knobTween_.Kill();
    engine::World* world = GetWorld();
    engine::Node* fill = imageFill.Get();
    // The fill has to be visible before it grows; when switching off it stays active until the
    // shrinking ends.
    if (fill && on) fill->SetActive(true);
    // Without a world there is nothing to run tweens: the value is stored and the fill and knob
    // stay where they are.
    if (!world) return;
    auto& tweens = world->Tweens();
    if (fill) {
        engine::Ref<UIOnOffButton> self(this);
        engine::NodeRef fillRef = fill->Ref();
        // Only the width is animated; the height is passed on as it is now.
        fillTween_ =
            tweens.Size(*fill, {on ? fillSizeXOn : fillSizeXOff, fill->Layout().sizeDelta.y}, doAnimTime)
                .SetEase(doAnimEase)
                .OnComplete([self, fillRef] {
                    UIOnOffButton* sw = self.Get();
                    // The callback ends both directions, so it looks at the value again and hides
                    // the fill only if the switch is off at that moment.
                    if (sw && !sw->_isOn && fillRef) fillRef->SetActive(false);
                });
    }
    if (engine::Button* knob = button.Get()) {
        knobTween_ = tweens.MoveAnchoredX(*knob->GetNode(), on ? buttonPosXOn : buttonPosXOff, doAnimTime)
                         .SetEase(doAnimEase);
    }
}

void UIOnOffButton::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "imageFill", imageFill);
    context.Link(fields, "button", button);
    engine::ReadField(fields, "doAnimTime", doAnimTime);
    ReadEaseField(fields, "doAnimEase", doAnimEase);
    engine::ReadField(fields, "fillSizeXOn", fillSizeXOn);
    engine::ReadField(fields, "fillSizeXOff", fillSizeXOff);
    engine::ReadField(fields, "buttonPosXOn", buttonPosXOn);
    engine::ReadField(fields, "buttonPosXOff", buttonPosXOff);
    engine::ReadField(fields, "isOn", _isOn);
}

}  // namespace UIFrame
