#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "ui/journey/DlgJourneyTheme.h"
#include "uiframe/component/UICheckButton.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The hint that a theme is open: the theme's picture, a button that goes to the map (and plays the
/// current level when the map is on screen already), and a switch that stops the daily hint.
class DlgJourneyNew : public DlgJourneyTheme {
  public:
    engine::Ref<engine::Button> btnGo;
    engine::Ref<UIFrame::UICheckButton> toggle;
    /// Go was pressed while the journey page is not on screen: whoever holds the page (the home screen)
    /// turns to it.
    engine::Event<> onOpenJourneyPage;

    void Show() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;
    /// Hides and reports whether the daily hint stays on.
    void OnClose() override;

  private:
    void OnGo();
};

}  // namespace Tavrin
