#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "uiframe/UIFullPanel.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

class IScreenNavigation;

/// The panel of a lost daily challenge: try the day again, or go home.
class UIDailyEnd : public UIFrame::UIFullPanel {
  public:
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnRestart;

    /// Hands the panel where its back button leads: home (the button is hidden in a build without a
    /// home scene). The daily screens do it when they load the panel; showing it unwired throws
    /// std::logic_error.
    void Wire(IScreenNavigation& navigation);
    void Show() override;

    void ClickBack();
    void ClickRestart();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    IScreenNavigation& Navigation() const;

    engine::ConnectionSet buttons_;
    IScreenNavigation* navigation_ = nullptr;
};

}  // namespace Tavrin
