#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "uiframe/CloneLinks.h"
#include "uiframe/component/UIToggle.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// One choice of the feedback form: its toggle, its label and the id of its table row.
class UIFeedbackOption : public engine::ComponentOf<UIFeedbackOption> {
  public:
    UIFeedbackOption() = default;
    /// Copies the settings; references into its own subtree follow into the copy.
    UIFeedbackOption(const UIFeedbackOption& other);
    const char* TypeName() const override { return "UIFeedbackOption"; }

    engine::Ref<UIFrame::UIToggle> toggle;
    engine::Ref<engine::Text> text;
    int id = 0;

    /// Takes its table row's id and label. A copy not yet awake finds its own toggle and label first.
    void Setup(int rowId, const std::string& label);
    std::string str() const;
    void setStr(const std::string& label);
    bool isSelected() const;

    void Awake() override;
    static void Load(UIFeedbackOption& option, const nlohmann::json& fields,
                     engine::TemplateContext& context);

  private:
    UIFrame::CloneLinks links_;
};

}  // namespace Tavrin
