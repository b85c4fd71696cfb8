/*
 * Connects the daily challenge's game logic and the pause menu to its screens. DailyModule
 * registers the screen types when it is built and passes its DailyScreens to the code that ends a
 * daily game. DailyScreens fetches a page or panel through the UI system on demand and hands it
 * the navigation before showing it, since both throw when shown without it. Without a UI system
 * its calls do nothing.
 */
#include "ui/daily/DailyScreens.h"

#include <utility>

#include "engine/ComponentRegistry.h"
#include "engine/DateTime.h"
#include "game/board/BlockGameManager.h"
#include "game/daily/DailyChallenge.h"
#include "game/daily/DailyPlayStart.h"
#include "ui/calendar/UICalendar.h"
#include "ui/daily/UIDailyEnd.h"
#include "ui/daily/UIDailyTask.h"
#include "ui/trophy/UICupMoveControler.h"
#include "ui/trophy/UIDlgTrophyView.h"
#include "ui/trophy/UIOwnedTrophy.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

UIFrame::UISystem* Ui() {
    return UIFrame::UISystem::Instance();
}

}  // namespace

// Wiring is repeated on each call, so callers can use the page without knowing whether it was
// loaded before.
UIDailyTask* DailyScreens::Page() {
    UIFrame::UISystem* ui = Ui();
    UIDailyTask* page = ui ? ui->LoadUI<UIDailyTask>() : nullptr;
    if (page) page->Wire(navigation_);
    return page;
}

void RegisterDailyScreens() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<UICalendar_Day>("UICalendar_Day", &UICalendar_Day::Load);
    ComponentRegistry::Register<UICalendar_Days>("UICalendar_Days", &UICalendar_Days::Load);
    ComponentRegistry::Register<UICalendar>("UICalendar", &UICalendar::Load);
    ComponentRegistry::Register<UITrophyItem>("UITrophyItem", &UITrophyItem::Load);
    ComponentRegistry::Register<UIMonthlyTrophys>("UIMonthlyTrophys", &UIMonthlyTrophys::Load);
    ComponentRegistry::Register<UICupMoveControler>("UICupMoveControler", &UICupMoveControler::Load);
    UIFrame::EnsurePanelRegistered<UIDailyTask>();
    UIFrame::EnsurePanelRegistered<UIDailyEnd>();
    UIFrame::EnsurePanelRegistered<UIOwnedTrophy>();
    UIFrame::EnsurePanelRegistered<UIDlgTrophyView>();
}

void DailyScreens::ShowDailyTask(const engine::DateTime& date) {
    if (UIDailyTask* page = Page()) page->Show(date);
}

// Uses Existing() and FindUI() where Page() uses Instance() and LoadUI(), so asking does not wire
// the page; a null from either means not showing.
bool DailyScreens::IsDailyTaskShowing() const {
    UIFrame::UISystem* ui = UIFrame::UISystem::Existing();
    UIDailyTask* page = ui ? ui->FindUI<UIDailyTask>() : nullptr;
    return page && page->IsShowing();
}

void DailyScreens::PlayFinishDayAnim(const engine::DateTime& date) {
    if (UIDailyTask* page = Page()) page->PlayFinishDayAnim(date);
}

void DailyScreens::PlayGetTrophyAnim() {
    if (UIDailyTask* page = Page()) page->PlayGetTrophyAnim();
}

void DailyScreens::ShowDailyEnd(double delay) {
    UIFrame::UISystem* ui = Ui();
    if (!ui) return;
    // Wiring has to come before ShowPanel, because UIDailyEnd::Show throws without navigation.
    if (UIDailyEnd* panel = ui->LoadUI<UIDailyEnd>()) panel->Wire(navigation_);
    ui->ShowPanel<UIDailyEnd>(delay);
}

// Without a page nothing is connected and `onChallenge` is not called. The page raises its event
// after it has started the daily challenge, so `onChallenge` runs with the game's daily state
// already set.
void DailyScreens::OpenFromPauseMenu(const engine::DateTime& date, std::function<void()> onChallenge) {
    UIDailyTask* page = Page();
    if (!page) return;
    challenge_ = page->onChallengeClick.Connect([this, onChallenge = std::move(onChallenge)] {
        // Disconnecting before the call keeps a later press of the button from calling
        // `onChallenge` again.
        challenge_.Disconnect();
        if (onChallenge) onChallenge();
    });
    page->Show(date);
}

DailyModule::DailyModule(IScreenNavigation& navigation) : screens_(navigation) {
    RegisterDailyScreens();
}

void DailyModule::StartDailyChallenge(BlockGameManager& game, const engine::DateTime& date, bool isRestart) {
    DailyPlayStart::Start(game, date, isRestart);
}

void DailyModule::DailyChallengeEnd(BlockGameManager& game, bool isWin) {
    // Passing `screens_` makes the end of the game use the same navigation as the pause menu.
    DailyChallenge::End(isWin, *game.GetNode(), game.dailyWinJumpDelay, screens_);
}

void DailyModule::SaveDailyRecord() {
    DailyChallenge::SaveRecord();
}

}  // namespace Tavrin
