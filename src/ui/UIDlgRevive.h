#pragma once
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "orvane/ads/RewardedResult.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The revive offer after a dead board: "continue" plays a rewarded video and revives on its reward,
/// "close" declines. In classic play a countdown clock declines by itself when it runs out; in the daily
/// challenge the dialog shows how far the score got towards the win score instead, with no time limit.
/// The outcome goes to a one-shot callback, at most once per showing.
class UIDlgRevive : public UIFrame::UIDialog {
  public:
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnContinue;
    engine::NodeRef objClock;
    /// The countdown ring: its fill runs from 1 to 0.
    engine::Ref<engine::Image> imgClockTimer;
    engine::Ref<engine::Text> txtClockNumber;
    engine::NodeRef objDailyProgress;
    /// The daily progress bar: its fill runs from 0 to the progress.
    engine::Ref<engine::Image> imgDailyProgress;
    engine::Ref<engine::Text> txtDailyProgress;
    /// Longest and shortest time of the progress fill, and its easing.
    float doProgressTime = 1.0f;
    float doProgressTimeMin = 0.1f;
    engine::Ease doProgressEase = engine::Ease::Linear;
    /// Told whether the player revived; forgotten once told.
    std::function<void(bool revived)> onClose;

    /// The rewarded placement of the revive.
    static constexpr const char* kPlacement = "revive";

    using UIDialog::Show;
    /// Shows the dialog: the daily progress or the countdown, and the consent form when one is waiting.
    void Show() override;
    /// Shows the dialog and remembers `callback` as onClose.
    void Show(std::function<void(bool revived)> callback);
    /// Hides, then tells onClose `yes` (when set) and forgets it.
    void Close(bool yes);
    /// Hides the dialog and stops the clock.
    void Hide() override;
    /// Stops the ring and the countdown.
    void StopClock();
    /// The continue button: a rewarded video, or the "No Ad" toast when none is ready.
    void OnAdClick();

    /// The clock is running (ring or numbers).
    bool IsClockRunning() const { return ring_.IsActive() || countdown_.Pending(); }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void ShowDailyProgress();
    void StartClock();
    void ShowClockNumber(int number);
    void OnTimeOut();
    void OnVideoResult(Orvane::Toolkits::RewardedResult result);

    engine::ConnectionSet buttons_;
    engine::TweenHandle ring_;
    engine::TweenHandle progress_;
    engine::TimerHandle countdown_;
    /// A video started from this showing has not reported back yet.
    bool videoWaiting_ = false;
};

}  // namespace Tavrin
