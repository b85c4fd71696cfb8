#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Node.h"
#include "uiframe/component/UIHorizontalLayout.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

class UITabButton;

/// The tabs of one bar: selecting one deselects the others, then the row is laid out again (selected and
/// normal tabs may differ in width). `tabBtns` left empty takes the tabs among its node's children.
class UITabBtnGroup : public engine::Component {
  public:
    const char* TypeName() const override { return "UITabBtnGroup"; }

    /// Optional.
    engine::Ref<UIHorizontalLayout> horizontalLayoutGroup;
    std::vector<engine::Ref<UITabButton>> tabBtns;

    /// Called by a tab of the group when a click selected it.
    void OnButtonSelected(UITabButton* button);

    void Awake() override;
    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);
};

}  // namespace UIFrame
