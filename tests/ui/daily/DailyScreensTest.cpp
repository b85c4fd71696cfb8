// The daily screen's calendar and the trophy collection on the shipped templates: the month grid against
// the standard library's calendar, the limits of the reachable months and days, the finish and the
// choice of the next day, the owned count, the silhouettes and the year celebration; where the back
// buttons lead.
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/core/GameGloble.h"
#include "game/data/DailyTaskData.h"
#include "ui/ScreensFixture.h"
#include "ui/daily/DailyScreens.h"
#include "ui/daily/UIDailyEnd.h"
#include "ui/daily/UIDailyTask.h"
#include "ui/trophy/UIDlgTrophyView.h"
#include "ui/trophy/UIOwnedTrophy.h"

namespace {

using engine::DateTime;
using Tavrin::GameGloble;
using Tavrin::UICalendar;
using Tavrin::UICalendar_Day;
using Tavrin::UICalendar_Days;
using Tavrin::UIDailyTask;
using Tavrin::UIOwnedTrophy;

DateTime Day(int y, int m, int d) {
    return DateTime::FromParts(y, m, d);
}

class DailyScreensTest : public screens_test::ScreensTest {
  protected:
    // Wire has to come before Show, because an unwired page throws. A frame passes before the page
    // is handed to the test.
    UIDailyTask* OpenPage(const DateTime& date) {
        UIDailyTask* page = ui->LoadUI<UIDailyTask>();
        EXPECT_NE(page, nullptr);
        page->Wire(navigation);
        page->Show(date);
        Frames(1);
        return page;
    }
    static UICalendar& CalendarOf(UIDailyTask& page) { return *page.uiCalendar.Get(); }
    // Gives 0, which is no day of a month, when nothing is selected.
    static int Selected(const UICalendar& calendar) {
        return calendar.selectedDay ? calendar.selectedDay->day : 0;
    }
    static void Click(const engine::Ref<engine::Button>& button) { button->onClick.Raise(); }
};

// Compares the position of each day, not just its label, with the weekday worked out by
// std::chrono, for eleven years of months including leap years and changes of year.
TEST_F(DailyScreensTest, EveryMonthOf2020To2030SitsInTheGridAsTheStandardCalendarSaysSundayFirst) {
    // Today lies after the whole range, so no tested month is in the future.
    clock->Set(DateTime::FromParts(2031, 1, 1, 12, 0, 0));
    UICalendar& calendar = CalendarOf(*OpenPage(Day(2031, 1, 1)));
    // With the limit on, months before the start date would be moved forward to January 2023 and
    // 2020 to 2022 could not be shown.
    calendar.limitDate = false;
    namespace chr = std::chrono;
    for (int y = 2020; y <= 2030; ++y) {
        for (unsigned m = 1; m <= 12; ++m) {
            const chr::year_month ym{chr::year{y}, chr::month{m}};
            // Doubles as the index of the first day's cell, since each row starts on Sunday.
            // February 2024 starts on a Thursday: first is 4, and day 29 sits in cell 4 + 29 - 1 =
            // 32.
            const unsigned first = chr::weekday{chr::sys_days{ym / 1}}.c_encoding();  // Sunday = 0
            const unsigned count = unsigned((ym / chr::last).day());
            calendar.UpdateView(Day(y, int(m), 15), false);
            const UICalendar_Days& grid = *calendar.uiDays.Get();
            // Six rows of seven. A month of 31 days that starts on a Saturday needs 6 + 31 = 37
            // cells, so five rows would not do.
            ASSERT_EQ(grid.days.size(), 42u);
            ASSERT_EQ(grid.showDays.size(), count) << y << "-" << m;
            EXPECT_EQ(DateTime::IsLeapYear(y), chr::year{y}.is_leap());
            for (unsigned d = 1; d <= count; ++d) {
                // showDays holds the cells of this month's days alone, so day d is at d - 1, while
                // days also counts the blank cells before the first. Both must lead to the same
                // cell object.
                const UICalendar_Day* cell = grid.showDays[d - 1];
                ASSERT_EQ(cell, grid.days[first + d - 1]) << y << "-" << m << "-" << d;
                EXPECT_EQ(cell->GetNode()->Name(), "Day_" + std::to_string(d));
                EXPECT_EQ(cell->txtDay->text, std::to_string(d));
            }
            // The neighbours hold the months around it.
            const chr::year_month before = ym - chr::months{1};
            // The left neighbour is the month before, across the turn of the year too: for January
            // 2020 it must hold the 31 days of December 2019.
            EXPECT_EQ(calendar.uiDaysL->showDays.size(), unsigned((before / chr::last).day()));
            EXPECT_EQ(calendar.uiDaysL->showDays.front(),
                      calendar.uiDaysL->days[chr::weekday{chr::sys_days{before / 1}}.c_encoding()]);
            EXPECT_EQ(calendar.txtYearOfMonth->text, fmt::format("{:02d}/{}", m, y));
        }
    }
}

TEST_F(DailyScreensTest, TheCalendarReachesOnlyFromItsStartMonthToTodayAndNoDayToCome) {
    clock->Set(DateTime::FromParts(2024, 4, 10, 10, 0, 0));
    UIDailyTask& page = *OpenPage(Day(2024, 4, 10));
    UICalendar& calendar = CalendarOf(page);
    EXPECT_EQ(calendar.startDate, Day(2023, 1, 1));
    // The index is the day less one: entry 9 is today, the 10th, and entry 10 is tomorrow.
    EXPECT_TRUE(calendar.showDays()[9]->isCanSelect);
    EXPECT_FALSE(calendar.showDays()[10]->isCanSelect);
    EXPECT_EQ(calendar.showDays()[10]->txtDay->color, calendar.showDays()[10]->disabledTextColor);
    EXPECT_FALSE(calendar.btnNextMonth->interactable);
    EXPECT_TRUE(calendar.btnLastMonth->interactable);
    // The swipe runs against the buttons: moving left leads to the next month and moving right to
    // the previous one.
    EXPECT_FALSE(calendar.uiScollLoop->canMoveLeft);

    // A click on a day to come does nothing.
    calendar.showDays()[14]->onClick.Raise(*calendar.showDays()[14]);
    EXPECT_EQ(Selected(calendar), 10);
    calendar.showDays()[2]->onClick.Raise(*calendar.showDays()[2]);
    EXPECT_EQ(Selected(calendar), 3);
    EXPECT_EQ(page.selectedDate, Day(2024, 4, 3));

    // Raises the click although the button is not interactable; the month shown must still not go
    // past today's.
    Click(calendar.btnNextMonth);
    EXPECT_EQ(calendar.showMonth, Day(2024, 4, 1)) << "no month after today's";
    calendar.UpdateView(Day(2023, 1, 1), false);
    EXPECT_FALSE(calendar.btnLastMonth->interactable);
    EXPECT_FALSE(calendar.uiScollLoop->canMoveRight);
    // One day before the start date, so the view is brought back to the first month it may show.
    calendar.UpdateView(Day(2022, 12, 31), false);
    EXPECT_EQ(calendar.showMonth, Day(2023, 1, 1)) << "no month before the start";

    // The marker on today only in today's month, in today's cell (April 2024 starts on a Monday: cell
    // 1 + 9 for the 10th).
    calendar.UpdateView(Day(2024, 4, 1), false);
    ASSERT_TRUE(calendar.objTodayImg->ActiveSelf());
    EXPECT_EQ(calendar.objTodayImg->Parent(), calendar.uiDays->days[10]->GetNode());
    EXPECT_EQ(calendar.objTodayImg->SiblingIndex(), 0) << "behind the cell's number";
    calendar.UpdateView(Day(2024, 3, 1), false);
    EXPECT_FALSE(calendar.objTodayImg->ActiveSelf());
}

TEST_F(DailyScreensTest, AFinishedDayAnimatesThenTheNextOpenDayIsChosenAndANewMonthHasNoOldMarks) {
    // Today is in late April, which leaves all of March in the past and open to selection, and
    // lets April be shown at the end.
    clock->Set(DateTime::FromParts(2024, 4, 30, 10, 0, 0));
    UICalendar& calendar = CalendarOf(*OpenPage(Day(2024, 3, 12)));
    std::vector<DateTime> chosen;
    auto listening = calendar.onSelectDay.Connect([&](const DateTime& d) { chosen.push_back(d); });
    std::vector<int> later;
    // With 13 to 20 finished and 12 about to be, the next open day is the 21st.
    for (int d = 13; d <= 20; ++d) later.push_back(d);
    calendar.SetFinishedDays(later);
    calendar.SetFinishedDays({0, 32, -4});  // not days of March: ignored
    // Finishing a single day starts the growing mark. The day counts as finished at once, but the
    // next day is chosen when the animation ends.
    calendar.SetFinishedDay(12);
    UICalendar_Day& cell = *calendar.showDays()[11];
    EXPECT_TRUE(cell.isFinished());
    EXPECT_LT(cell.imgFinished->GetNode()->LocalScale().x, 0.2f) << "the mark grows in";
    // The duration is read from the cell, and the choice is checked 0.05 s before and 0.05 s after
    // it.
    Run(cell.doFinishTime - 0.05);
    EXPECT_TRUE(chosen.empty());
    Run(0.1);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], Day(2024, 3, 21));
    EXPECT_EQ(Selected(calendar), 21);

    // Every later day finished: the latest earlier open day.
    for (int d = 21; d <= 31; ++d) later.push_back(d);
    calendar.SetFinishedDays(later);
    // Adds to the finished days and does not replace them. If 13 to 31 were forgotten here, the
    // 13th would be chosen; as it is, the search finds nothing after 12 and goes back past 11 and
    // 10 to the 9th.
    calendar.SetFinishedDays({11, 10});
    calendar.AutoSelect(12);
    EXPECT_EQ(chosen.back(), Day(2024, 3, 9));

    // The same grid position serves different days. March 2024 starts in cell 5, so the 12th is in
    // cell 16; April starts in cell 1, which puts the 16th there. A mark that stayed with its cell
    // would make that day look finished.
    calendar.UpdateView(Day(2024, 4, 1), false);
    for (const UICalendar_Day* day : calendar.showDays()) EXPECT_FALSE(day->isFinished());
}

TEST_F(DailyScreensTest, TheCollectionCountsOwnedMonthsInColourAndShowsTheOthersAsSilhouettes) {
    auto& flags = GameGloble::dailyTaskData();
    // The trophies are recorded before the collection is shown, which then counts March and July
    // as 2 of 12.
    flags.SetMonthGetTrophy(Day(2023, 3, 1));
    flags.SetMonthGetTrophy(Day(2023, 7, 1));
    auto* trophies = ui->LoadUI<UIOwnedTrophy>();
    ASSERT_NE(trophies, nullptr);
    trophies->Show(2023);
    Frames(1);
    EXPECT_EQ(trophies->txtYear->text, "2023");
    EXPECT_EQ(trophies->txtFinishMonths->text, "<color=#FFC93DFF>2</color>/12");
    const auto& items = trophies->uiMonthlyTrophys->lstTrophies;
    ASSERT_EQ(items.size(), 12u);
    for (int m = 1; m <= 12; ++m) {
        const Tavrin::UITrophyItem& item = *items[size_t(m - 1)].Get();
        const bool owned = m == 3 || m == 7;
        EXPECT_EQ(item.owned, owned) << m;
        EXPECT_EQ(item.objOwnedEffect->ActiveSelf(), owned) << m;
        // White leaves the sprite's own colours as they are, black turns it into a silhouette.
        EXPECT_EQ(item.image->color, owned ? engine::Color::White() : engine::Color::Black()) << m;
        EXPECT_EQ(item.image->sprite, "trophy_" + std::to_string(m));
        EXPECT_EQ(item.text->text, fmt::format("{:02d}/2023", m));
    }
    EXPECT_FALSE(trophies->btnLastYear->interactable) << "2023 is the first year";
    EXPECT_TRUE(trophies->btnNextYear->interactable);

    // A tap on a silhouette does nothing; on an owned trophy it opens the figure.
    items[0]->button->onClick.Raise();
    EXPECT_FALSE(ui->CheckUIShow<Tavrin::UIDlgTrophyView>());
    // Entry 2 is March, one of the owned months; the figure's data name ends in the month number,
    // 3.
    items[2]->button->onClick.Raise();
    ASSERT_TRUE(ui->CheckUIShow<Tavrin::UIDlgTrophyView>());
    EXPECT_EQ(ui->FindUI<Tavrin::UIDlgTrophyView>()->trophySkeleton->skeletonData, "TrophySkeleton_3");

    // 2024 has its own set; the current year (2024 here) has no next.
    Click(trophies->btnNextYear);
    EXPECT_EQ(trophies->nowShowYear, 2024);
    EXPECT_EQ(trophies->uiMonthlyTrophys->lstTrophies[0]->image->sprite, "trophy2024_1");
    EXPECT_EQ(trophies->txtFinishMonths->text, "<color=#FFC93DFF>0</color>/12");
    EXPECT_FALSE(trophies->btnNextYear->interactable);
}

TEST_F(DailyScreensTest, AYearJustCompletedLightsUpMonthByMonthOnce) {
    auto& flags = GameGloble::dailyTaskData();
    // The twelfth month completes the year, and the data then keeps 2023 as a year still to be
    // celebrated.
    for (int m = 1; m <= 12; ++m) flags.SetMonthGetTrophy(Day(2023, m, 1));
    ASSERT_EQ(flags.thisYearAllFinished, 2023);
    auto* trophies = ui->LoadUI<UIOwnedTrophy>();
    trophies->Show(2023);
    EXPECT_EQ(trophies->txtFinishMonths->text, "12/12");
    // Showing the collection uses up the pending year at once, before the animation has run. The
    // stored copy is read back too, so the celebration would not return after a restart in the
    // middle of it.
    EXPECT_EQ(flags.thisYearAllFinished, 0);
    EXPECT_EQ(Tavrin::DailyTaskData::Load().thisYearAllFinished, 0) << "stored at once";
    const auto& items = trophies->uiMonthlyTrophys->lstTrophies;
    // An owned trophy starts fully transparent here, without its glow, and is faded in when its
    // turn comes.
    EXPECT_FLOAT_EQ(items[0]->image->color.a, 0.0f);
    EXPECT_FALSE(items[0]->objOwnedEffect->ActiveSelf());
    Sounds().Clear();
    // Trophy m starts to light up m × 0.1 s in and takes 0.1 s; 0.1 s after the twelfth the glows and
    // the ribbon show.
    Run(0.25);
    // The first trophy fades from 0.1 s to 0.2 s and is complete at 0.25 s; the twelfth does not
    // start until 1.2 s.
    EXPECT_FLOAT_EQ(items[0]->image->color.a, 1.0f) << "the first trophy is lit";
    EXPECT_FLOAT_EQ(items[11]->image->color.a, 0.0f);
    // Now at 1.29 s: all twelve sounds have started, but the last fade runs until 1.3 s, so the
    // ribbon is still hidden. The next 0.03 s lead to 1.32 s, just past the end.
    Run(1.04);
    EXPECT_EQ(Sounds().EffectCount("dailyLightTrophy"), 12u);
    EXPECT_GT(items[11]->image->color.a, 0.0f);
    EXPECT_FALSE(trophies->objColoredRibbon->ActiveSelf());
    Run(0.03);
    EXPECT_FLOAT_EQ(items[11]->image->color.a, 1.0f);
    EXPECT_TRUE(trophies->objColoredRibbon->ActiveSelf());
    EXPECT_TRUE(items[5]->objOwnedEffect->ActiveSelf());

    trophies->Hide();
    trophies->Show(2023);
    // Longer than the whole celebration of 1.3 s, so a second run would have raised the sound
    // count above twelve.
    Run(2.0);
    EXPECT_EQ(Sounds().EffectCount("dailyLightTrophy"), 12u) << "the celebration plays once";
    EXPECT_FALSE(trophies->objColoredRibbon->ActiveSelf());
}

TEST_F(DailyScreensTest, TheBackButtonsLeadHomeThroughTheNavigation) {
    clock->Set(DateTime::FromParts(2024, 4, 10, 10, 0, 0));
    // Set before anything is shown, because the back button of the lost day's panel depends on
    // there being a home scene.
    navigation.home = true;
    Tavrin::DailyScreens daily(navigation);

    // Opened while a game goes on (the pause menu): back only closes the page.
    GameGloble::gameState = Tavrin::GameState::Playing;
    daily.ShowDailyTask(Day(2024, 4, 10));
    Frames(1);
    UIDailyTask* page = ui->FindUI<UIDailyTask>();
    ASSERT_TRUE(page && page->IsShowing());
    Click(page->btnBack);
    EXPECT_FALSE(page->IsShowing());
    EXPECT_EQ(navigation.homeOpened, 0);

    // Opened by a daily win: that game is over, so back leads home.
    GameGloble::gameState = Tavrin::GameState::End;
    daily.ShowDailyTask(Day(2024, 4, 10));
    Frames(1);
    Click(page->btnBack);
    // homeOpened adds up over the test: still 0 after the first case, 1 here and 2 after the lost
    // day's panel.
    EXPECT_EQ(navigation.homeOpened, 1);

    // The lost day's panel.
    daily.ShowDailyEnd(0.0);
    // Even with a delay of zero, a frame passes before the panel is expected to be visible.
    Frames(1);
    auto* end = ui->FindUI<Tavrin::UIDailyEnd>();
    ASSERT_TRUE(end && end->IsShowing());
    ASSERT_TRUE(end->btnBack->GetNode()->ActiveSelf());
    Click(end->btnBack);
    EXPECT_EQ(navigation.homeOpened, 2);
    EXPECT_EQ(Events("daily_fail").size(), 1u);

    // A build without a home scene offers only the retry.
    navigation.home = false;
    daily.ShowDailyEnd(0.0);
    Frames(1);
    EXPECT_FALSE(end->btnBack->GetNode()->ActiveSelf());
}

// Neither screen is given a navigation here. Show has to throw std::logic_error, so a forgotten
// Wire is noticed at the first showing and not later at a press of the back button.
TEST_F(DailyScreensTest, ShowingADailyScreenUnwiredIsAFaultOfTheAssembly) {
    EXPECT_THROW(ui->LoadUI<UIDailyTask>()->Show(), std::logic_error);
    EXPECT_THROW(ui->LoadUI<Tavrin::UIDailyEnd>()->Show(), std::logic_error);
}

}  // namespace
