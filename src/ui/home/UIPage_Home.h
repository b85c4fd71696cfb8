#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animator.h"
#include "engine/DateTime.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "uiframe/component/UITabPage.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The home tab's page: today's date on the daily badge, which flashes while today's daily challenge
/// is still to be won.
class UIPage_Home : public UIFrame::UITabPage {
  public:
    /// Seconds from the page showing to the badge's trigger.
    static constexpr double kBadgeDelay = 2.0;

    /// Triggers "Normal" (today is won) and "Flash".
    engine::Ref<engine::Animator> dailyTaskAnim;
    engine::Ref<engine::Text> txtDailyMonth;
    engine::Ref<engine::Text> txtDailyDay;

    void Show() override;

    /// The month as the badge writes it: the English abbreviation in capitals ("MAR").
    static std::string MonthText(const engine::DateTime& date);
    /// The day of the month with two digits ("05").
    static std::string DayText(const engine::DateTime& date);

    void Start() override;
    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  private:
    void Refresh();

    engine::TimerHandle badge_;
};

}  // namespace Tavrin
