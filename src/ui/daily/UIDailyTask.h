#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/DateTime.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonAnimation.h"
#include "ui/calendar/UICalendar.h"
#include "uiframe/UIFullPanel.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

class IScreenNavigation;

/// The daily challenge page: the month calendar with the won days marked, the month's trophy (lit when
/// the month is complete), the challenge button that starts the selected day, the way to the trophy
/// collection and back. A daily win opens it and plays the day's finish and the trophy's celebration.
class UIDailyTask : public UIFrame::UIFullPanel {
  public:
    /// The earliest day of the calendar: 1 January 2023 (2021 with the debug button).
    static engine::DateTime StartDate(bool debug);

    float startDelayTime = 1.0f;
    float dailyWaitTime = 0.2f;
    float dailyFlyTime = 0.5f;
    float dailyDeltaTime = 0.01f;
    engine::Ease dailyFlyEase = engine::Ease::OutQuad;
    /// World units (engine/Units.h) around the trophy where the lights land.
    float flyTargetRadius = 0.5f;
    float goldIconDelayTime = 1.0f;

    bool trophyOwned = false;
    engine::DateTime selectedDate;
    /// Raised after the challenge button started a day.
    engine::Event<> onChallengeClick;

    engine::Ref<UICalendar> uiCalendar;
    engine::Ref<engine::Image> imgTrophy;
    /// Triggers "Owned", "Normal", "Get".
    engine::Ref<engine::Animator> animTrophy;
    /// "Idle" and "Shake".
    engine::Ref<engine::SkeletonAnimation> trophySkeleton;
    engine::NodeRef effectDaliyLight;
    engine::NodeRef objOwnedGoldIcon;
    engine::Ref<engine::Button> btnChallenge;
    engine::Ref<engine::Button> btnOwned;
    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::Button> btnGM;

    /// Hands the page where its back button leads once a daily win opened it: home. Whoever shows the
    /// page full screen wires it first (the daily screens do); showing it so unwired throws
    /// std::logic_error. Placed in another screen (ShowInPlace) it has no back button and needs none.
    void Wire(IScreenNavigation& navigation) { navigation_ = &navigation; }

    /// Shows the page as it was, with the trophy's state restored.
    void Show() override;
    /// Shows the page on the month of `date` with that day selected.
    void Show(const engine::DateTime& date);
    /// As Show(date), for the page placed inside another screen (the home screen's daily tab): it does
    /// not become a full screen of its own.
    void ShowInPlace(const engine::DateTime& date);
    /// The day's finish animation and sound; nothing on a day shown finished already.
    void PlayFinishDayAnim(const engine::DateTime& date);
    /// The trophy celebration: a wave of lights from the selected day to the trophy, then "Get".
    void PlayGetTrophyAnim();

    void OnMonthChanged(const engine::DateTime& month);
    void OnChallengeClick();

    /// The lights under way (tests count them).
    size_t LightsInFlight() const;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    IScreenNavigation& Navigation() const;
    void ShowTrophyState();
    void SendLight(int day);
    void FinishTrophyAnim();

    engine::ConnectionSet listening_;
    std::vector<engine::TimerHandle> celebration_;
    std::vector<engine::NodeRef> lights_;
    IScreenNavigation* navigation_ = nullptr;
};

}  // namespace Tavrin
