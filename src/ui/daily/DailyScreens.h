#pragma once
#include <functional>

#include "engine/Event.h"
#include "game/core/GameModules.h"
#include "game/daily/IDailyScreens.h"

namespace Tavrin {

class IScreenNavigation;
class UIDailyTask;

/// Makes the daily challenge's screens known to templates: the calendar, trophy and daily components
/// and their panels.
void RegisterDailyScreens();

/// The daily screens as the daily game's end and the pause menu reach them. Their back buttons lead
/// through `navigation`.
class DailyScreens final : public IDailyScreens {
  public:
    explicit DailyScreens(IScreenNavigation& navigation) : navigation_(navigation) {}

    void ShowDailyTask(const engine::DateTime& date) override;
    bool IsDailyTaskShowing() const override;
    void PlayFinishDayAnim(const engine::DateTime& date) override;
    void PlayGetTrophyAnim() override;
    void ShowDailyEnd(double delay) override;

    /// From the pause menu: `onChallenge` once, when the page's challenge button is pressed.
    void OpenFromPauseMenu(const engine::DateTime& date, std::function<void()> onChallenge);

  private:
    /// The daily page, loaded and wired (null without a UI system).
    UIDailyTask* Page();

    IScreenNavigation& navigation_;
    engine::Connection challenge_;
};

/// The daily challenge as the play screen and the pause menu run it, with its screens. Making one makes
/// the screens known to templates.
class DailyModule final : public IDailyMode {
  public:
    explicit DailyModule(IScreenNavigation& navigation);

    void StartDailyChallenge(BlockGameManager& game, const engine::DateTime& date, bool isRestart) override;
    void DailyChallengeEnd(BlockGameManager& game, bool isWin) override;
    void SaveDailyRecord() override;

    /// The daily screen the pause menu opens.
    DailyScreens& Screens() { return screens_; }

  private:
    DailyScreens screens_;
};

}  // namespace Tavrin
