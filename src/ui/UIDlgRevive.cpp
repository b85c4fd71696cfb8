/*
 * Turns the ways a revive offer can end into one yes-or-no answer. Show starts the daily progress
 * bar or the clock; a button, the timeout or the video's result then leads to Close, which hides
 * the dialog and answers onClose. The clock is a ring tween and a number coroutine running side by
 * side over the same seconds. Starting a video stops both and sets videoWaiting_, so from then on
 * its result decides.
 */
#include "ui/UIDlgRevive.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdManager.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/audio/AudiosConfig.h"
#include "orvane/cmp/GoogleUMP.h"
#include "orvane/platform/Utils.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "ui/ScreenHelpers.h"
#include "uiframe/UIFieldReaders.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::AdManager;
using Orvane::Toolkits::CloudConfig;
using Orvane::Toolkits::RewardedResult;

// Number n shows (seconds − n) seconds after the start, down to 0; `first` was shown at the start.
engine::Task CountDown(engine::World* world, engine::Ref<UIDlgRevive> dialog, int first, double start,
                       std::function<void(UIDlgRevive&, int)> show) {
    // Each wait is measured from `start`, not from the previous number, so late frames do not add
    // up. With first = 5 and start = 100, number 4 is due at 101 and 0 at 105; an overdue number
    // shows without waiting. The parameters are taken by value because the coroutine outlives the
    // call that made it.
    for (int n = first - 1; n >= 0; --n) {
        const double wait = start + double(first - n) - world->Time();
        if (wait > 1e-9) co_await engine::Wait{wait};
        // The dialog may be gone after the wait, so it is looked up anew for each number.
        UIDlgRevive* d = dialog.Get();
        if (!d) co_return;
        show(*d, n);
    }
}

}  // namespace

void UIDlgRevive::OnCreate() {
    UIDialog::OnCreate();
    if (engine::Button* b = btnClose.Get()) buttons_ += b->onClick.Connect([this] { Close(false); });
    if (engine::Button* b = btnContinue.Get()) buttons_ += b->onClick.Connect([this] { OnAdClick(); });
}

// Clears what an earlier showing left running. With videoWaiting_ reset, a late result of an old
// video is ignored until this showing starts its own.
void UIDlgRevive::Show() {
    StopClock();
    videoWaiting_ = false;
    progress_.Kill();
    UIDialog::Show();
    if (GameGloble::gameMode == GameMode::DailyChallenge)
        ShowDailyProgress();
    else
        StartClock();
    auto* consent = Orvane::Toolkits::GoogleUMP::instance();
    if (consent && consent->needShow) consent->ShowConsentForm(kPlacement, nullptr);
}

void UIDlgRevive::Show(std::function<void(bool revived)> callback) {
    Show();
    onClose = std::move(callback);
}

// onClose is emptied before the call, so a callback that shows the dialog again can set a new one
// without losing it on return. A second Close finds it empty and tells nobody.
void UIDlgRevive::Close(bool yes) {
    Hide();
    auto callback = std::move(onClose);
    onClose = nullptr;
    if (callback) callback(yes);
}

void UIDlgRevive::Hide() {
    UIDialog::Hide();
    StopClock();
}

void UIDlgRevive::StopClock() {
    ring_.Kill();
    countdown_.Cancel();
}

void UIDlgRevive::ShowDailyProgress() {
    SetShown(objClock, false);
    SetShown(objDailyProgress, true);
    const int winScore = CloudConfig::dailyWinScore();
    const int score = Game::Instance().Model->NowScore.Value();
    // A win score of 0 or less is reached by any score.
    const float p = winScore > 0 ? std::clamp(float(score) / float(winScore), 0.0f, 1.0f) : 1.0f;
    engine::Image* bar = imgDailyProgress.Get();
    engine::Text* text = txtDailyProgress.Get();
    if (text) text->text = "0%";
    if (!bar) return;
    bar->filled = true;
    bar->fillAmount = 0.0f;
    engine::World* world = GetWorld();
    if (!world) return;
    // The time shrinks with the progress down to a floor: with the defaults, 500 of 2000 points
    // gives p = 0.25 and 0.25 s, while p = 0.05 takes 0.1 s. std::clamp needs doProgressTimeMin to
    // be no larger than doProgressTime.
    const float t = std::clamp(doProgressTime * p, doProgressTimeMin, doProgressTime);
    engine::Ref<engine::Image> barRef(bar);
    engine::Ref<engine::Text> textRef(text);
    progress_ = world->Tweens().Fill(*bar, p, t).SetEase(doProgressEase).OnUpdate([barRef, textRef] {
        engine::Image* b = barRef.Get();
        engine::Text* x = textRef.Get();
        // Rounded down, so 100% appears only once the bar is full.
        if (b && x) x->text = fmt::format("{0}%", static_cast<int>(std::floor(b->fillAmount * 100.0f)));
    });
}

// With 5 seconds, the number 5 shows at once while the ring begins to empty over 5 s. If there is
// a ring image, its completion ends the offer.
void UIDlgRevive::StartClock() {
    SetShown(objClock, true);
    SetShown(objDailyProgress, false);
    // A negative setting counts as 0.
    const int seconds = std::max(0, CloudConfig::reviveTime());
    engine::World* world = GetWorld();
    engine::Ref<UIDlgRevive> self(this);
    if (engine::Image* ring = imgClockTimer.Get()) {
        ring->filled = true;
        ring->fillAmount = 1.0f;
        if (world)
            ring_ = world->Tweens()
                        .Fill(*ring, 0.0f, float(seconds))
                        .SetEase(engine::Ease::Linear)
                        .OnComplete([self] {
                            if (UIDlgRevive* d = self.Get()) d->OnTimeOut();
                        });
    }
    ShowClockNumber(seconds);
    if (!world) return;
    countdown_ = world->Timers().Start(
        *GetNode(), CountDown(world, self, seconds, world->Time(), [](UIDlgRevive& d, int n) {
            d.ShowClockNumber(n);
            // Without a ring the numbers decide when the time is up.
            if (n == 0 && !d.imgClockTimer.Get()) d.OnTimeOut();
        }));
}

void UIDlgRevive::ShowClockNumber(int number) {
    if (engine::Text* text = txtClockNumber.Get()) text->text = std::to_string(number);
    if (AudioManager* audio = ReadyAudio()) audio->PlaySound(AudiosConfig::Instance().timing);
}

void UIDlgRevive::OnTimeOut() {
    Close(false);
}

void UIDlgRevive::OnAdClick() {
    if (AudioManager* audio = ReadyAudio()) audio->PlayButtonClickSound();
    // Read before the video: a revive granted meanwhile must not count as this click's.
    const bool isFirst = Game::Instance().Model->ReviveNum.Value() == 0;
    // When no video is ready or it fails to start, the offer stays open and a running clock goes
    // on. The click is logged either way.
    if (!AdManager::IsRewardedVideoReady(true)) {
        Orvane::Toolkits::Utils::ShowToast("No Ad");
    } else {
        engine::Ref<UIDlgRevive> self(this);
        const bool started = AdManager::ShowRewardedVideo(kPlacement, [self](RewardedResult result) {
            if (UIDlgRevive* d = self.Get()) d->OnVideoResult(result);
        });
        // While the video plays the timeout must not decline.
        if (started) {
            StopClock();
            videoWaiting_ = true;
        }
    }
    ScreenAnalytics::LogEvent("revive_click",
                              {{"game_type", GameGloble::GetGameType()}, {"is_first", isFirst}});
}

void UIDlgRevive::OnVideoResult(RewardedResult result) {
    // A reward reported after the close still arrives here; the outcome was told by then.
    if (!videoWaiting_) return;
    // Cleared before closing, so a repeated report of the same video is dropped. A result other
    // than Rewarded counts as declining.
    videoWaiting_ = false;
    Close(result == RewardedResult::Rewarded);
}

void UIDlgRevive::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "btnClose", btnClose);
    context.Link(f, "btnContinue", btnContinue);
    context.Link(f, "objClock", objClock);
    context.Link(f, "imgClockTimer", imgClockTimer);
    context.Link(f, "txtClockNumber", txtClockNumber);
    context.Link(f, "objDailyProgress", objDailyProgress);
    context.Link(f, "imgDailyProgress", imgDailyProgress);
    context.Link(f, "txtDailyProgress", txtDailyProgress);
    engine::ReadField(f, "doProgressTime", doProgressTime);
    engine::ReadField(f, "doProgressTimeMin", doProgressTimeMin);
    UIFrame::ReadEaseField(f, "doProgressEase", doProgressEase);
}

}  // namespace Tavrin
