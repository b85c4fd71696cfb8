/*
 * Lays out a month as a grid of reusable day cells. The cells are cloned from the template on the
 * first update and kept in `days`; each update clears them all and fills a run of them, which
 * `showDays` then lists by day number. Both lists hold plain pointers to components that live in
 * the node tree.
 */
#include "ui/calendar/UICalendar_Days.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"

namespace Tavrin {

// A non-empty `days` means the grid is built. If a copy cannot be made the list stays shorter,
// which is why UpdateView also limits its loop by `days.size()`.
void UICalendar_Days::BuildCells() {
    if (!days.empty()) return;
    UICalendar_Day* first = objDayTemplate.Get();
    if (!first) return;
    engine::Node* cell = first->GetNode();
    engine::Node* parent = cell->Parent();
    const engine::Vec2 origin = cell->AnchoredPosition();
    days.push_back(first);
    for (int i = 1; i < kCells; ++i) {
        engine::Node* copy = parent ? parent->AddChild(cell->Clone()) : nullptr;
        UICalendar_Day* day = copy ? copy->GetComponent<UICalendar_Day>() : nullptr;
        if (!day) return;
        // Cell 9 is in column 9 % 7 = 2 and row 9 / 7 = 1, so with the default step it sits at
        // origin + (260, -120).
        copy->SetAnchoredPosition(origin +
                                  engine::Vec2{cellStep.x * float(i % 7), -cellStep.y * float(i / 7)});
        days.push_back(day);
    }
}

int UICalendar_Days::FirstCellOf(const engine::DateTime& month) {
    return engine::DateTime::FromParts(month.Year(), month.Month(), 1).DayOfWeek();
}

void UICalendar_Days::UpdateView(const engine::DateTime& month, bool limitDate, const engine::DateTime& now) {
    BuildCells();
    for (UICalendar_Day* cell : days) {
        cell->Hide();
        // Only the month's own days carry a day's name, so that a name finds one cell.
        cell->GetNode()->SetName("Cell");
    }
    showDays.clear();
    // If the first is a Wednesday the offset is 3: day 1 goes to `days[3]` and day 31 to
    // `days[33]`.
    const int offset = FirstCellOf(month);
    const int count = engine::DateTime::DaysInMonth(month.Year(), month.Month());
    for (int d = 1; d <= count && offset + d - 1 < int(days.size()); ++d) {
        UICalendar_Day* cell = days[size_t(offset + d - 1)];
        cell->GetNode()->SetName(fmt::format("Day_{0}", d));
        // The start of day d is compared with `now`, so today itself can still be chosen.
        const bool toCome = engine::DateTime::FromParts(month.Year(), month.Month(), d) > now;
        cell->SetDay(d, !(limitDate && toCome));
        showDays.push_back(cell);
    }
}

void UICalendar_Days::Load(UICalendar_Days& grid, const nlohmann::json& f, engine::TemplateContext& context) {
    context.Link(f, "objDayTemplate", grid.objDayTemplate);
    engine::ReadField(f, "cellStep", grid.cellStep);
}

}  // namespace Tavrin
