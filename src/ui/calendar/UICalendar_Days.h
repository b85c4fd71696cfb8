#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "ui/calendar/UICalendar_Day.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// One month grid: 42 day cells, six weeks of seven days in reading order, Sunday first. The cell
/// template is the first cell; the other 41 are copies beside it, `cellStep` apart (x to the right, y
/// down a week).
class UICalendar_Days : public engine::Component {
  public:
    const char* TypeName() const override { return "UICalendar_Days"; }

    static constexpr int kCells = 42;

    engine::Ref<UICalendar_Day> objDayTemplate;
    engine::Vec2 cellStep{130.0f, 120.0f};
    /// The 42 cells in reading order.
    std::vector<UICalendar_Day*> days;
    /// The cells of the month shown, in day order: showDays[d − 1] is day d.
    std::vector<UICalendar_Day*> showDays;

    /// Makes the 42 cells (once).
    void BuildCells();
    /// Shows `month`: every cell cleared, then the month's days from the weekday of its first day on.
    /// With `limitDate`, days after `now` cannot be chosen.
    void UpdateView(const engine::DateTime& month, bool limitDate, const engine::DateTime& now);
    /// The cell position of day 1 of `month`: the weekday of the month's first day (Sunday = 0).
    static int FirstCellOf(const engine::DateTime& month);

    static void Load(UICalendar_Days& grid, const nlohmann::json& fields, engine::TemplateContext& context);
};

}  // namespace Tavrin
