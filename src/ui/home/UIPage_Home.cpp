/*
 * Fills the daily badge with today's month and day and, after a delay, sets its animation
 * according to whether today's challenge is won. Start and Show both go through Refresh, so the
 * date is read anew each time the tab shows.
 */
#include "ui/home/UIPage_Home.h"

#include <array>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/Template.h"
#include "engine/WallClock.h"
#include "game/core/GameGloble.h"
#include "game/data/DailyTaskData.h"

namespace Tavrin {

std::string UIPage_Home::MonthText(const engine::DateTime& date) {
    static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int month = date.Month();
    // Months count from 1 and the table from 0: March is 3 and reads kMonths[2], "MAR". A month
    // outside 1 to 12 gives an empty text instead of reading past the table.
    return month >= 1 && month <= 12 ? kMonths[size_t(month - 1)] : "";
}

std::string UIPage_Home::DayText(const engine::DateTime& date) {
    return fmt::format("{:02}", date.Day());
}

void UIPage_Home::Start() {
    Refresh();
}

void UIPage_Home::Show() {
    UITabPage::Show();
    Refresh();
}

void UIPage_Home::Refresh() {
    const engine::DateTime today = engine::WallClock::Today();
    if (engine::Text* month = txtDailyMonth.Get()) month->text = MonthText(today);
    if (engine::Text* day = txtDailyDay.Get()) day->text = DayText(today);
    // Start and Show can follow each other closely; cancelling the earlier timer leaves a single
    // trigger, counted from the latest refresh.
    badge_.Cancel();
    badge_ = Extentions::DelayDoAction(*this, kBadgeDelay, [this] {
        // Looked up when the timer fires, not when it is set, so the trigger matches the record
        // and the date of that moment.
        const bool won = GameGloble::dailyTaskData().CheckDateFinish(engine::WallClock::Today());
        if (engine::Animator* anim = dailyTaskAnim.Get()) anim->SetTrigger(won ? "Normal" : "Flash");
    });
}

void UIPage_Home::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UITabPage::LoadFields(fields, context);
    context.Link(fields, "dailyTaskAnim", dailyTaskAnim);
    context.Link(fields, "txtDailyMonth", txtDailyMonth);
    context.Link(fields, "txtDailyDay", txtDailyDay);
}

}  // namespace Tavrin
