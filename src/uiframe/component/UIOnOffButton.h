#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "orvane/mvvm/ValueChangeSource.h"
#include "uiframe/CloneLinks.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

/// A sliding switch: a click on `button` (the knob) flips it; the coloured fill `imageFill` grows to
/// `fillSizeXOn` or shrinks to `fillSizeXOff` and the knob slides to `buttonPosXOn` or `buttonPosXOff`
/// over `doAnimTime`. The fill is hidden while the switch is off.
///
/// As a value-change source it reports 1 (on) or 0 (off) after each click.
class UIOnOffButton : public engine::Component, public VelloMVVM::ValueChangeSource {
  public:
    UIOnOffButton() = default;
    /// Copies the settings; references into its own subtree follow into the copy, listeners stay.
    UIOnOffButton(const UIOnOffButton& other);
    const char* TypeName() const override { return "UIOnOffButton"; }
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<UIOnOffButton>(*this);
    }

    engine::NodeRef imageFill;
    engine::Ref<engine::Button> button;
    float doAnimTime = 0.5f;
    /// The ease of both slides (a template value).
    engine::Ease doAnimEase = engine::kDefaultEase;
    float fillSizeXOn = 0.0f;
    float fillSizeXOff = 0.0f;
    float buttonPosXOn = 0.0f;
    float buttonPosXOff = 0.0f;
    bool _isOn = true;
    /// Raised with the new value after a click.
    engine::Event<bool> onButtonClick;

    bool IsOn() const { return _isOn; }
    /// Sets the value and animates the fill and the knob there (also when it is the value already).
    void SetIsOn(bool on);

    void Awake() override;
    void Start() override;
    engine::Event<int>& ValueChangedEvent() override { return valueChanged_; }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void OnClick();

    CloneLinks links_;
    engine::Connection click_;
    engine::TweenHandle fillTween_;
    engine::TweenHandle knobTween_;
    engine::Event<int> valueChanged_;
};

}  // namespace UIFrame
