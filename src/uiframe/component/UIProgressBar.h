#pragma once
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "uiframe/UIBase.h"

namespace UIFrame {

/// A bar filled from 0 to 1, with an optional text beside it.
class UIProgressBar : public UIBase {
  public:
    UIProgressBar() = default;
    /// Copies the settings; references into its own subtree follow into the copy.
    UIProgressBar(const UIProgressBar& other);
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<UIProgressBar>(*this);
    }

    /// A filled image.
    engine::Ref<engine::Image> imgFill;
    engine::Ref<engine::Text> txtText;

    /// Fills to `progress` (clamped to 0 … 1) and clears the text.
    void SetProgress(float progress);
    void SetProgress(float progress, const std::string& text);

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;
};

}  // namespace UIFrame
