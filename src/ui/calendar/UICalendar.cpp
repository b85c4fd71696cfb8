/*
 * Shows one month at a time and reports the day the player picks. The arrow buttons, a finished
 * swipe and the first Start all lead to UpdateView, which sets the limits, title and today marker
 * and raises onMonthChanged. uiDays is the grid in the middle, with uiDaysL and uiDaysR beside it;
 * after a swipe these three are linked anew before anything uses them. Cells are addressed by day
 * number less one, and selectedDay points into a grid, so a change of month clears it.
 */
#include "ui/calendar/UICalendar.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/WallClock.h"

namespace Tavrin {

namespace {
engine::DateTime FirstOfMonth(const engine::DateTime& date) {
    return engine::DateTime::FromParts(date.Year(), date.Month(), 1);
}
}  // namespace

void UICalendar::Awake() {
    endDate = FirstOfMonth(engine::WallClock::Today());
    if (engine::Button* b = btnLastMonth.Get())
        listening_ += b->onClick.Connect([this] { UpdateView(showMonth.AddMonths(-1), false); });
    if (engine::Button* b = btnNextMonth.Get())
        listening_ += b->onClick.Connect([this] { UpdateView(showMonth.AddMonths(1), false); });
    // The side grids are connected too, because a swipe can bring either of them to the middle.
    for (UICalendar_Days* grid : {uiDays.Get(), uiDaysL.Get(), uiDaysR.Get()}) ListenToCells(grid);
    if (UIFrame::UIScrollLoop* loop = uiScollLoop.Get())
        listening_ += loop->onScollComplete.Connect([this](UIFrame::ScollWay way) { OnScollComplete(way); });
}

void UICalendar::Start() {
    // An owner that has already chosen a month keeps it.
    if (!HasMonth()) UpdateView(engine::WallClock::Today(), false);
}

void UICalendar::OnDestroy() {
    listening_.Clear();
}

void UICalendar::ListenToCells(UICalendar_Days* grid) {
    if (!grid) return;
    // The cells must exist before they can be connected.
    grid->BuildCells();
    for (UICalendar_Day* cell : grid->days)
        listening_ += cell->onClick.Connect([this](UICalendar_Day& c) { OnClickDay(c); });
}

void UICalendar::SetButtonEnabled(const engine::Ref<engine::Button>& button, bool enabled) {
    if (engine::Button* b = button.Get()) b->interactable = enabled;
}

void UICalendar::UpdateView(const engine::DateTime& monthDate, bool onScoll) {
    const engine::DateTime today = engine::WallClock::Today();
    // With today at 17 May, the next button asks for 1 June, which is later, so nothing changes.
    // Leaving here keeps the old month and selection and raises no event.
    if (limitDate && (monthDate < startDate || monthDate > today)) return;
    const bool canPrevious = monthDate > startDate;
    const bool canNext = monthDate < endDate;
    SetButtonEnabled(btnLastMonth, canPrevious);
    SetButtonEnabled(btnNextMonth, canNext);
    if (UIFrame::UIScrollLoop* loop = uiScollLoop.Get()) {
        // A swipe to the left brings in the next month, so left goes with canNext.
        loop->canMoveLeft = canNext;
        loop->canMoveRight = canPrevious;
    }
    // Done before the grids are refilled, since the same cell may then stand for another day.
    if (selectedDay) selectedDay->SetSelected(false);
    selectedDay = nullptr;
    showMonth = FirstOfMonth(monthDate);
    if (engine::Text* title = txtYearOfMonth.Get())
        title->text = fmt::format("{:02d}/{:04d}", showMonth.Month(), showMonth.Year());
    if (!onScoll) FillGrids();
    PlaceTodayMarker();
    // Raised last, when the month, title and middle grid agree, so a listener can mark finished
    // days at once. After a swipe the side grids are refilled later.
    onMonthChanged.Raise(showMonth);
}

void UICalendar::FillGrids() {
    const engine::DateTime now = engine::WallClock::Now();
    if (UICalendar_Days* grid = uiDays.Get()) grid->UpdateView(showMonth, limitDate, now);
    if (UICalendar_Days* grid = uiDaysL.Get()) grid->UpdateView(showMonth.AddMonths(-1), limitDate, now);
    if (UICalendar_Days* grid = uiDaysR.Get()) grid->UpdateView(showMonth.AddMonths(1), limitDate, now);
}

void UICalendar::PlaceTodayMarker() {
    engine::Node* marker = objTodayImg.Get();
    if (!marker) return;
    const engine::DateTime today = engine::WallClock::Today();
    UICalendar_Days* grid = uiDays.Get();
    const bool thisMonth = today.Year() == showMonth.Year() && today.Month() == showMonth.Month();
    // Counts the cells in front of day 1 as well: if the month starts at cell 3, the 10th is at 3
    // + 10 - 1 = 12. That is why `days` is used here and not showDays.
    const int cell = UICalendar_Days::FirstCellOf(showMonth) + today.Day() - 1;
    if (!thisMonth || !grid || cell >= int(grid->days.size())) {
        marker->SetActive(false);
        return;
    }
    marker->SetActive(true);
    // Behind the cell's number and marks.
    marker->SetParent(grid->days[size_t(cell)]->GetNode(), 0);
    marker->SetAnchoredPosition({0.0f, 0.0f});
}

const std::vector<UICalendar_Day*>& UICalendar::showDays() const {
    if (const UICalendar_Days* grid = uiDays.Get()) return grid->showDays;
    // An empty member list, so that a reference can be returned even without a grid.
    return noDays_;
}

engine::DateTime UICalendar::DateOf(int day) const {
    return engine::DateTime::FromParts(showMonth.Year(), showMonth.Month(), day);
}

// Raises no onSelectDay, unlike a click or AutoSelect, and does not ask whether the day is open. A
// day outside the month leaves the selection as it is.
void UICalendar::SetSelectedDay(int day) {
    const auto& cells = showDays();
    if (day < 1 || day > int(cells.size())) return;
    if (selectedDay) selectedDay->SetSelected(false);
    selectedDay = cells[size_t(day - 1)];
    selectedDay->SetSelected(true);
}

void UICalendar::SetFinishedDays(const std::vector<int>& days) {
    const auto& cells = showDays();
    for (int day : days)
        if (day >= 1 && day <= int(cells.size())) cells[size_t(day - 1)]->SetFinished(true);
}

void UICalendar::SetFinishedDay(int day) {
    const auto& cells = showDays();
    if (day < 1 || day > int(cells.size())) return;
    // The calendar may be gone by the time the animation ends.
    engine::Ref<UICalendar> self(this);
    cells[size_t(day - 1)]->DoFinishAnim([self, day] {
        if (UICalendar* calendar = self.Get()) calendar->AutoSelect(day);
    });
}

void UICalendar::AutoSelect(int nowDay) {
    const auto& cells = showDays();
    const int count = int(cells.size());
    auto open = [&](int d) {
        return cells[size_t(d - 1)]->isCanSelect && !cells[size_t(d - 1)]->isFinished();
    };
    int found = 0;
    // From day 10 with 10 to 12 finished and 13 open, this finds 13. If nothing is open up to the
    // end of the month, the second loop goes down from 9. The bounds keep `d` within the cells:
    // day 40 of 30 skips this loop and starts the second at 30.
    for (int d = std::max(nowDay, 1); d <= count && !found; ++d)
        if (open(d)) found = d;
    for (int d = std::min(nowDay - 1, count); d >= 1 && !found; --d)
        if (open(d)) found = d;
    if (!found) return;
    SetSelectedDay(found);
    onSelectDay.Raise(DateOf(found));
}

void UICalendar::OnClickDay(UICalendar_Day& cell) {
    // Finished days can still be picked by hand; closed ones cannot.
    if (!cell.isCanSelect) return;
    if (selectedDay) selectedDay->SetSelected(false);
    selectedDay = &cell;
    cell.SetSelected(true);
    onSelectDay.Raise(DateOf(cell.day));
}

void UICalendar::OnScollComplete(UIFrame::ScollWay way) {
    UIFrame::UIScrollLoop* loop = uiScollLoop.Get();
    if (!loop || loop->items.size() != 3) return;
    auto gridOf = [](const engine::NodeRef& item) -> UICalendar_Days* {
        engine::Node* node = item.Get();
        return node ? node->GetComponentInChildren<UICalendar_Days>(true) : nullptr;
    };
    // The pages are taken by position: previous, current, next. This comes before UpdateView
    // because the today marker and showDays work on uiDays.
    uiDaysL = gridOf(loop->items[0]);
    uiDays = gridOf(loop->items[1]);
    uiDaysR = gridOf(loop->items[2]);
    UpdateView(showMonth.AddMonths(way == UIFrame::ScollWay::Left ? 1 : -1), true);
    const engine::DateTime now = engine::WallClock::Now();
    // Going from May to June, the middle page already shows June, so just the sides are filled,
    // with May and July.
    if (UICalendar_Days* grid = uiDaysL.Get()) grid->UpdateView(showMonth.AddMonths(-1), limitDate, now);
    if (UICalendar_Days* grid = uiDaysR.Get()) grid->UpdateView(showMonth.AddMonths(1), limitDate, now);
}

void UICalendar::Load(UICalendar& c, const nlohmann::json& f, engine::TemplateContext& context) {
    context.Link(f, "txtYearOfMonth", c.txtYearOfMonth);
    context.Link(f, "btnLastMonth", c.btnLastMonth);
    context.Link(f, "btnNextMonth", c.btnNextMonth);
    context.Link(f, "objTodayImg", c.objTodayImg);
    context.Link(f, "uiDays", c.uiDays);
    context.Link(f, "uiDaysL", c.uiDaysL);
    context.Link(f, "uiDaysR", c.uiDaysR);
    context.Link(f, "uiScollLoop", c.uiScollLoop);
    engine::ReadField(f, "limitDate", c.limitDate);
}

}  // namespace Tavrin
