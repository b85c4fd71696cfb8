#include "ui/daily/DailyScreens.h"

#include <functional>
#include <memory>

#include "engine/ComponentRegistry.h"
#include "engine/DateTime.h"
#include "game/core/GameGloble.h"
#include "game/daily/DailyChallenge.h"
#include "game/daily/DailyPlayStart.h"
#include "game/daily/IDailyScreens.h"
#include "game/play/PlayHooks.h"
#include "game/ui/GameTopUI.h"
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

/// The daily screens as the daily game's end and the pause menu reach them.
class DailyScreens : public IDailyScreens {
  public:
    void ShowDailyTask(const engine::DateTime& date) override {
        if (UIDailyTask* page = Page()) page->Show(date);
    }
    bool IsDailyTaskShowing() const override {
        UIFrame::UISystem* ui = UIFrame::UISystem::Existing();
        UIDailyTask* page = ui ? ui->FindUI<UIDailyTask>() : nullptr;
        return page && page->IsShowing();
    }
    void PlayFinishDayAnim(const engine::DateTime& date) override {
        if (UIDailyTask* page = Page()) page->PlayFinishDayAnim(date);
    }
    void PlayGetTrophyAnim() override {
        if (UIDailyTask* page = Page()) page->PlayGetTrophyAnim();
    }
    void ShowDailyEnd(double delay) override {
        if (UIFrame::UISystem* ui = Ui()) ui->ShowPanel<UIDailyEnd>(delay);
    }

    /// From the pause menu: `onChallenge` once, when the page's challenge button is pressed.
    void OpenFromPauseMenu(const engine::DateTime& date, std::function<void()> onChallenge) {
        UIDailyTask* page = Page();
        if (!page) return;
        challenge_ = page->onChallengeClick.Connect([this, onChallenge = std::move(onChallenge)] {
            challenge_.Disconnect();
            if (onChallenge) onChallenge();
        });
        page->Show(date);
    }

  private:
    static UIDailyTask* Page() {
        UIFrame::UISystem* ui = Ui();
        return ui ? ui->LoadUI<UIDailyTask>() : nullptr;
    }

    engine::Connection challenge_;
};

}  // namespace

void InstallDailyScreens() {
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

    auto screens = std::make_shared<DailyScreens>();
    DailyChallenge::InstallScreens(screens);
    PlayHooks::startDailyChallenge = [](BlockGameManager& game, const engine::DateTime& date,
                                        bool isRestart) { DailyPlayStart::Start(game, date, isRestart); };
    PlayHooks::dailyChallengeEnd = [](bool isWin) { GameGloble::DailyChallengeEnd(isWin); };
    GameTopUI::links.saveDailyRecord = [] { DailyChallenge::SaveRecord(); };
    GameTopUI::links.openDailyScreen = [screens](const engine::DateTime& date,
                                                 std::function<void()> onChallenge) {
        screens->OpenFromPauseMenu(date, std::move(onChallenge));
    };
}

}  // namespace Tavrin
