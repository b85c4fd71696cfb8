#pragma once
#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Text.h"
#include "uiframe/UIDialogYesOrNo.h"

namespace UIFrame {

/// A ready-made question: an info text, a yes button and a no button. Yes closes with true, no with false.
class UIDlgAsk : public UIDialogYesOrNo {
  public:
    using UIDialogYesOrNo::Show;
    /// Shows the question `info`.
    void Show(const std::string& info, std::function<void(bool)> onClosed);
    /// The same, with the captions of the two buttons.
    void Show(const std::string& info, const std::string& strYes, const std::string& strNo,
              std::function<void(bool)> onClosed);

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

    engine::Ref<engine::Text> txtInfo;
    engine::Ref<engine::Button> btnYes;
    engine::Ref<engine::Button> btnNo;
    engine::Ref<engine::Text> txtYes;
    engine::Ref<engine::Text> txtNo;

  protected:
    void OnCreate() override;

  private:
    engine::ConnectionSet buttons_;
};

}  // namespace UIFrame
