#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "uiframe/UIFullPanel.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The panel of a lost daily challenge: try the day again, or go home.
class UIDailyEnd : public UIFrame::UIFullPanel {
  public:
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnRestart;

    void ClickBack();
    void ClickRestart();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    engine::ConnectionSet buttons_;
};

}  // namespace Tavrin
