#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// What the three theme dialogs (new theme, theme over, theme completed) have in common: the current
/// theme's picture and a close button.
class DlgJourneyTheme : public UIFrame::UIDialog {
  public:
    engine::Ref<engine::Image> imgThemePicture;
    engine::Ref<engine::Button> btnClose;

    /// The theme's picture, then the dialog's show.
    void Show() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;
    /// The close button: hides the dialog.
    virtual void OnClose();

    engine::ConnectionSet listening_;
};

/// The notice that the current theme's window has closed; showing it acknowledges the end once.
class DlgJourneyEnd : public DlgJourneyTheme {
  public:
    engine::Ref<engine::Button> btnOk;

    void Show() override;
    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;
};

/// The celebration of a finished theme: showing it acknowledges the completion; hiding it turns the
/// journey tab to the badge collection.
class DlgJourneyCompleted : public DlgJourneyTheme {
  public:
    engine::Ref<engine::Button> btnOk;

    void Show() override;
    void Hide() override;
    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;
};

}  // namespace Tavrin
