#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Node.h"
#include "uiframe/component/UITabPage.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

class UIDailyTask;

/// The home screen's daily tab: the daily challenge page itself, placed inside the tab. The tabs lead
/// away from it, so its back button is left out, and the home screen's background shows behind it.
class UIPage_Daily : public UIFrame::UITabPage {
  public:
    engine::Ref<UIDailyTask> dailyTask;

    /// The tab page shows, and with it the calendar on the day chosen last (today at first).
    void Show() override;
    void Start() override;
    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;
};

}  // namespace Tavrin
