#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "engine/Text.h"
#include "orvane/mvvm/ValueChangeSource.h"
#include "uiframe/CloneLinks.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

class UIToggleGroup;

/// A labelled toggle. A click flips it; in a group (`group`) turning one on turns the others off, and,
/// unless the group allows none, a click on the one that is on leaves it on. `graphic` (the check mark)
/// shows while it is on.
///
/// With a label `txtLabel`, the label is coloured `selectedColor` while on and `defColor` while off
/// (`defColor` left fully transparent takes the label's own colour), and each change to on raises
/// `onSelected` with `order`. Its node needs a hit target. As a value-change source it reports 1 (on) or
/// 0 (off) with each notified change.
class UIToggle : public engine::Component,
                 public engine::IPointerClickHandler,
                 public VelloMVVM::ValueChangeSource {
  public:
    UIToggle() = default;
    /// Copies the settings; references into its own subtree follow into the copy, the group is shared,
    /// listeners stay.
    UIToggle(const UIToggle& other);
    const char* TypeName() const override { return "UIToggle"; }
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<UIToggle>(*this);
    }

    bool interactable = true;
    engine::Ref<UIToggleGroup> group;
    engine::NodeRef graphic;
    engine::Ref<engine::Text> txtLabel;
    engine::Color selectedColor = engine::Color::White();
    engine::Color defColor = engine::Color::Clear();
    int order = 0;
    engine::Event<bool> onValueChanged;
    engine::Event<int> onSelected;

    bool isOn() const { return isOn_; }
    /// Changes the value (as the group allows) and raises onValueChanged when it changed.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    /// Takes the label's colour as `defColor`.
    void UpdateDefColor();

    void OnPointerClick(const engine::PointerEventData& e) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    engine::Event<int>& ValueChangedEvent() override { return valueChanged_; }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    friend class UIToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();

    CloneLinks links_;
    bool isOn_ = false;
    engine::Connection labelColouring_;
    engine::Event<int> valueChanged_;
};

/// Toggles of which at most one is on. With `allowSwitchOff` false (the default) one stays on: the first
/// toggle is turned on when the group starts with none on.
class UIToggleGroup : public engine::Component {
  public:
    const char* TypeName() const override { return "UIToggleGroup"; }

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    /// The active toggles that are on.
    std::vector<UIToggle*> ActiveToggles() const;
    /// Turns every other toggle of the group off (notifying them).
    void NotifyToggleOn(UIToggle* toggle, bool notify = true);
    void SetAllTogglesOff(bool notify = true);

    void Start() override;
    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    friend class UIToggle;
    void Register(UIToggle* toggle);
    void Unregister(UIToggle* toggle);
    std::vector<engine::Ref<UIToggle>> toggles_;
};

}  // namespace UIFrame
