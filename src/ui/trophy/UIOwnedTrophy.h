#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "ui/trophy/UIMonthlyTrophys.h"
#include "uiframe/UIFullPanel.h"
#include "uiframe/component/UIScrollLoop.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The trophy collection: the twelve trophies of one year, owned ones in colour and missing ones as
/// silhouettes, the count of owned months, year navigation (buttons and a swipe on a three-page
/// carousel), and a celebration when a year has just been completed.
class UIOwnedTrophy : public UIFrame::UIFullPanel {
  public:
    /// The earliest year that can be shown (the daily screen sets it).
    static inline int startYear = 2023;

    engine::Ref<engine::Text> txtYear;
    engine::Ref<engine::Button> btnLastYear;
    engine::Ref<engine::Button> btnNextYear;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<UIFrame::UIScrollLoop> uiScollLoop;
    engine::Ref<UIMonthlyTrophys> uiMonthlyTrophys;
    engine::Ref<UIMonthlyTrophys> uiMonthlyTrophysL;
    engine::Ref<UIMonthlyTrophys> uiMonthlyTrophysR;
    engine::Ref<engine::Text> txtFinishMonths;
    engine::Color finishTextColor{1.0f, 0.79f, 0.24f, 1.0f};
    engine::NodeRef objColoredRibbon;
    float lightAnimDeltaTime = 0.1f;
    float lightAnimDoTime = 0.1f;
    float lightAnimWaitTime = 0.1f;
    int nowShowYear = 0;

    /// Shows the year; the year just completed is celebrated once.
    void Show(int year);
    /// Shows the current year.
    void Show() override;
    void UpdateTrophys(int year, bool onScoll);
    /// The year celebration: the trophies light up one by one, then their glows and the ribbon.
    void PlayGetAllAnim();
    /// The owned-count label: "12/12", or the count in `color` as rich text before "/12".
    static std::string OwnedCountText(int owned, const engine::Color& color);

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void OnScollComplete(UIFrame::ScollWay way);
    void ShowPanel();

    engine::ConnectionSet listening_;
    std::vector<engine::TimerHandle> celebration_;
};

}  // namespace Tavrin
