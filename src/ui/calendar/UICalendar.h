#pragma once
#include <array>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "ui/calendar/UICalendar_Days.h"
#include "uiframe/component/UIScrollLoop.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The month calendar of the daily screen: the month title, previous and next buttons, a swipe between
/// months on a three-page carousel (previous, current and next month), day cells that can be selected,
/// marked finished (with an animation) and a marker on today. It knows nothing of challenges: its owner
/// sets the finished days and listens to `onSelectDay` and `onMonthChanged`.
class UICalendar : public engine::Component {
  public:
    const char* TypeName() const override { return "UICalendar"; }

    engine::Ref<engine::Text> txtYearOfMonth;
    engine::Ref<engine::Button> btnLastMonth;
    engine::Ref<engine::Button> btnNextMonth;
    engine::NodeRef objTodayImg;
    engine::Ref<UICalendar_Days> uiDays;
    engine::Ref<UICalendar_Days> uiDaysL;
    engine::Ref<UICalendar_Days> uiDaysR;
    engine::Ref<UIFrame::UIScrollLoop> uiScollLoop;

    /// The first day of the month shown (none shown yet: the smallest date).
    engine::DateTime showMonth;
    UICalendar_Day* selectedDay = nullptr;
    engine::Event<const engine::DateTime&> onSelectDay;
    engine::Event<const engine::DateTime&> onMonthChanged;
    /// Only months from startDate's to today's, and only days up to today, can be reached.
    bool limitDate = true;
    engine::DateTime startDate = engine::DateTime::FromParts(2023, 1, 1);
    /// The latest month: the first day of the current month when the calendar is created.
    engine::DateTime endDate;

    /// Shows the month of `monthDate` (ignored, with limitDate, outside startDate … today). After a swipe
    /// (`onScoll`) the grids already hold their months.
    void UpdateView(const engine::DateTime& monthDate, bool onScoll);
    /// The current grid's cells of the month shown, in day order.
    const std::vector<UICalendar_Day*>& showDays() const;
    void SetSelectedDay(int day);
    /// Marks the listed days finished, without animation; other numbers are ignored.
    void SetFinishedDays(const std::vector<int>& days);
    /// The day's finish animation, then AutoSelect from that day.
    void SetFinishedDay(int day);
    /// Selects the first open day from `nowDay` on, else the latest open day before it (raising
    /// onSelectDay); nothing when every day is finished or closed.
    void AutoSelect(int nowDay);
    /// The date of a day of the month shown.
    engine::DateTime DateOf(int day) const;
    /// Whether a month is shown yet.
    bool HasMonth() const { return showMonth.Year() > 1; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Load(UICalendar& calendar, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    void OnClickDay(UICalendar_Day& cell);
    void OnScollComplete(UIFrame::ScollWay way);
    void FillGrids();
    void PlaceTodayMarker();
    void ListenToCells(UICalendar_Days* grid);
    static void SetButtonEnabled(const engine::Ref<engine::Button>& button, bool enabled);

    engine::ConnectionSet listening_;
    std::vector<UICalendar_Day*> noDays_;
};

}  // namespace Tavrin
