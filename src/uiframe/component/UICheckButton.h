#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "orvane/mvvm/ValueChangeSource.h"
#include "uiframe/CloneLinks.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

/// An on/off box: a click flips it. The background `imgBg` shows `spSelectedBg` when on and its normal
/// picture `spNormalBg` (the picture the background has when the button wakes) when off; the icon
/// `imgIcon` shows when off, `imgSelectedIcon` when on. Its node needs a hit target.
///
/// As a value-change source it reports 1 (on) or 0 (off) with each notified change.
class UICheckButton : public engine::Component,
                      public engine::IPointerClickHandler,
                      public VelloMVVM::ValueChangeSource {
  public:
    UICheckButton() = default;
    /// Copies the settings; references into its own subtree follow into the copy, listeners stay.
    UICheckButton(const UICheckButton& other);
    const char* TypeName() const override { return "UICheckButton"; }
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<UICheckButton>(*this);
    }

    engine::Ref<engine::Image> imgBg;
    std::string spNormalBg;
    std::string spSelectedBg;
    engine::NodeRef imgIcon;
    engine::NodeRef imgSelectedIcon;
    bool m_IsOn = false;
    engine::Event<bool> onValueChanged;

    bool isOn() const { return m_IsOn; }
    /// Changes the value and raises onValueChanged (nothing when it is the value already).
    void SetIsOn(bool value) { Set(value, true); }
    /// Changes the value and the look without telling anyone.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(const engine::PointerEventData& e) override;
    void Awake() override;
    engine::Event<int>& ValueChangedEvent() override { return valueChanged_; }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void Set(bool value, bool notify);
    void UpdateView();

    CloneLinks links_;
    bool normalTaken_ = false;
    engine::Event<int> valueChanged_;
};

}  // namespace UIFrame
