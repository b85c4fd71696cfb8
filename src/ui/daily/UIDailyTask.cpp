/*
 * Runs the daily challenge page: a month calendar, the month's trophy, and the animations for a
 * finished day and a won trophy. `selectedDate` ties it together: the calendar's selection writes
 * it, a month change picks a new one, and the challenge button starts the game with it. A month
 * change also reloads the finished days and the trophy's look and ownership. The trophy
 * celebration is a chain of timers kept in `celebration_`, while the lights it sends out run on
 * their own timers. Navigation must be wired before either Show.
 */
#include "ui/daily/UIDailyTask.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "common/Extentions.h"
#include "configs/TrophyConfig.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/Units.h"
#include "engine/WallClock.h"
#include "engine/World.h"
#include "game/core/GameGloble.h"
#include "game/data/DailyTaskData.h"
#include "game/play/PlayWiring.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/audio/AudiosConfig.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/platform/AppSettings.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "ui/ScreenHelpers.h"
#include "ui/trophy/UIOwnedTrophy.h"
#include "uiframe/UIFieldReaders.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

bool SameMonth(const engine::DateTime& a, const engine::DateTime& b) {
    return a.Year() == b.Year() && a.Month() == b.Month();
}

bool DebugMode() {
    const auto* settings = Orvane::Toolkits::Dispatcher::appSettings();
    return settings && settings->debugEnabled;
}

}  // namespace

// With debug on the calendar reaches back to January 2021 instead of January 2023.
engine::DateTime UIDailyTask::StartDate(bool debug) {
    return engine::DateTime::FromParts(debug ? 2021 : 2023, 1, 1);
}

void UIDailyTask::OnCreate() {
    UIFullPanel::OnCreate();
    selectedDate = engine::WallClock::Today();
    const bool debug = DebugMode();
    if (engine::Button* gm = btnGM.Get()) gm->GetNode()->SetActive(debug);
    // This is static, so the owned-trophy page begins at the same year as this calendar.
    UIOwnedTrophy::startYear = StartDate(debug).Year();
    if (UICalendar* calendar = uiCalendar.Get()) {
        calendar->startDate = StartDate(debug);
        listening_ +=
            calendar->onSelectDay.Connect([this](const engine::DateTime& day) { selectedDate = day; });
        listening_ += calendar->onMonthChanged.Connect(
            [this](const engine::DateTime& month) { OnMonthChanged(month); });
    }
    if (engine::Button* b = btnChallenge.Get())
        listening_ += b->onClick.Connect([this] { OnChallengeClick(); });
    if (engine::Button* b = btnOwned.Get())
        listening_ += b->onClick.Connect([this] {
            PlayClick();
            if (UIFrame::UISystem* system = UIFrame::UISystem::Instance())
                if (auto* trophies = system->LoadUI<UIOwnedTrophy>()) trophies->Show(selectedDate.Year());
        });
    if (engine::Button* b = btnBack.Get())
        listening_ += b->onClick.Connect([this] {
            PlayClick();
            Hide();
            // Opened by a daily win: that game is over, so back leads home.
            if (GameGloble::gameState == GameState::End) Navigation().OpenHome();
        });
}

IScreenNavigation& UIDailyTask::Navigation() const {
    if (!navigation_) {
        engine::Log::Error("[UIDailyTask] the daily screen was shown without its wiring");
        throw std::logic_error("the daily screen was not wired");
    }
    return *navigation_;
}

// Keeps the selected day and the month already on display. Navigation() is called for its check,
// so an unwired page throws before it becomes visible.
void UIDailyTask::Show() {
    Navigation();
    UIFullPanel::Show();
    ShowTrophyState();
    if (engine::Node* gold = objOwnedGoldIcon.Get()) gold->SetActive(false);
}

void UIDailyTask::Show(const engine::DateTime& date) {
    Navigation();
    UIFullPanel::Show();
    // Set before the calendar updates, because OnMonthChanged reads `selectedDate` to decide
    // whether to keep it. Date() drops the time of day, which would otherwise spoil the comparison
    // with the challenge date.
    selectedDate = date.Date();
    if (UICalendar* calendar = uiCalendar.Get()) calendar->UpdateView(selectedDate, false);
    if (engine::Node* gold = objOwnedGoldIcon.Get()) gold->SetActive(false);
}

// Only activates the node: it skips both the panel's own Show and the navigation check, so it also
// works on a page that is not wired.
void UIDailyTask::ShowInPlace(const engine::DateTime& date) {
    GetNode()->SetActive(true);
    selectedDate = date.Date();
    if (UICalendar* calendar = uiCalendar.Get()) calendar->UpdateView(selectedDate, false);
    ShowTrophyState();
    if (engine::Node* gold = objOwnedGoldIcon.Get()) gold->SetActive(false);
}

// An owned trophy loops its idle animation on track 0; one not yet owned has its tracks cleared
// and does not move. `trophyOwned` must be up to date before this is called.
void UIDailyTask::ShowTrophyState() {
    if (engine::Animator* anim = animTrophy.Get()) anim->SetTrigger(trophyOwned ? "Owned" : "Normal");
    if (engine::SkeletonAnimation* figure = trophySkeleton.Get()) {
        if (trophyOwned)
            figure->SetAnimation(0, "Idle", true);
        else
            figure->ClearTracks();
    }
}

// Brings the page in line with the month: finished days, trophy figure and picture, then the
// selected day, then ownership. The selection is passed back to the calendar at the end, once it
// is decided.
void UIDailyTask::OnMonthChanged(const engine::DateTime& month) {
    UICalendar* calendar = uiCalendar.Get();
    const DailyTaskData& flags = GameGloble::dailyTaskData();
    if (calendar) calendar->SetFinishedDays(flags.GetFinishedDays(month));

    const TrophyConfig& trophies = TrophyConfig::Instance();
    if (engine::SkeletonAnimation* figure = trophySkeleton.Get()) {
        const std::string data = trophies.GetTrophySkeletonData(month.Year(), month.Month());
        // Assigned only on a real change, so coming back to the same figure leaves it untouched.
        if (figure->skeletonData != data) figure->skeletonData = data;
    }
    if (engine::Image* picture = imgTrophy.Get())
        picture->sprite = trophies.GetTrophy(month.Year(), month.Month());

    // The day last started stays selected when the page comes back to its month during a daily game.
    const bool keep = GameGloble::gameMode == GameMode::DailyChallenge &&
                      selectedDate == GameGloble::challengeDate() && SameMonth(selectedDate, month);
    if (!keep) {
        const engine::DateTime today = engine::WallClock::Today();
        if (SameMonth(month, today)) {
            selectedDate = today;
            if (flags.CheckDateFinish(today)) {
                // In the current month the search goes back from today, so it does not land on a
                // day to come. If the 15th is today and the 15th and 14th are finished but the
                // 13th is not, the 13th is selected. With no unfinished day before it, today stays
                // selected.
                for (int d = today.Day() - 1; d >= 1; --d) {
                    const engine::DateTime day = engine::DateTime::FromParts(today.Year(), today.Month(), d);
                    if (!flags.CheckDateFinish(day)) {
                        selectedDate = day;
                        break;
                    }
                }
            }
        } else {
            // Other months are searched forwards for their earliest unfinished day. `month` itself
            // is the fallback when every day is finished.
            selectedDate = month;
            const int count = engine::DateTime::DaysInMonth(month.Year(), month.Month());
            for (int d = 1; d <= count; ++d) {
                const engine::DateTime day = engine::DateTime::FromParts(month.Year(), month.Month(), d);
                if (!flags.CheckDateFinish(day)) {
                    selectedDate = day;
                    break;
                }
            }
        }
    }
    if (calendar) calendar->SetSelectedDay(selectedDate.Day());
    trophyOwned = flags.CheckMonthDaysAllFinish(month);
    ShowTrophyState();
}

void UIDailyTask::OnChallengeClick() {
    PlayClick();
    ScreenAnalytics::LogEvent("page_view_end", {{"page_id", "main"}, {"is_auto", 0}});
    ScreenAnalytics::TimeEvent("page_view_end");
    // The game is started before the event is raised, so listeners find the chosen date already in
    // place.
    GameGloble::StartDailyChallenge(selectedDate, "daily");
    onChallengeClick.Raise();
}

// Does nothing for a month not on display or a day already marked finished, so a repeated call
// plays neither the animation nor the sound again. Cells are indexed from 0, so day d is `cells[d
// - 1]`.
void UIDailyTask::PlayFinishDayAnim(const engine::DateTime& date) {
    UICalendar* calendar = uiCalendar.Get();
    if (!calendar || !SameMonth(date, calendar->showMonth)) return;
    const auto& cells = calendar->showDays();
    if (date.Day() < 1 || date.Day() > int(cells.size())) return;
    if (cells[size_t(date.Day() - 1)]->isFinished()) return;
    calendar->SetFinishedDay(date.Day());
    PlayScreenSound(AudiosConfig::Instance().dailyFinish);
}

// Ownership is set at once, so a ShowTrophyState during the celebration already shows the trophy
// as owned. Timers left from an earlier celebration are cancelled, so two waves do not overlap.
void UIDailyTask::PlayGetTrophyAnim() {
    trophyOwned = true;
    for (auto& timer : celebration_) timer.Cancel();
    celebration_.clear();
    celebration_.push_back(Extentions::DelayDoAction(*this, startDelayTime, [this] {
        UICalendar* calendar = uiCalendar.Get();
        if (!calendar) return;
        PlayScreenSound(AudiosConfig::Instance().dailyLightDay);
        // Falls back to `selectedDate` when the calendar has no selected cell.
        const int selected = calendar->selectedDay ? calendar->selectedDay->day : selectedDate.Day();
        const int count = int(calendar->showDays().size());
        SendLight(selected);
        // The wave runs both ways from the selected day, one cell each way per step; the earlier side
        // starts on the selected day itself.
        int steps = 0;
        // Runs until the longer side is done. With 30 days and day 10 selected, the later side
        // needs 20 steps (11 to 30) and the earlier side 10 (10 to 1), so `steps` ends at 20.
        for (int later = selected + 1, earlier = selected; later <= count || earlier >= 1;
             ++later, --earlier) {
            ++steps;
            celebration_.push_back(Extentions::DelayDoAction(*this, dailyDeltaTime * double(steps),
                                                             [this, later, earlier, count] {
                                                                 // The timer fires after this function has returned,
                                                                 // so the calendar link is checked again.
                                                                 if (!uiCalendar.Get()) return;
                                                                 if (later <= count) SendLight(later);
                                                                 if (earlier >= 1) SendLight(earlier);
                                                             }));
        }
        // `total` already contains the length of the wave, and the timer below adds it once more.
        // With 20 steps, a delta of 0.1 and a wait of 0.5, `total` is 2.5 and the trophy animation
        // starts 4.5 after the wave begins.
        const double total = dailyWaitTime + dailyDeltaTime * double(steps);
        celebration_.push_back(Extentions::DelayDoAction(*this, dailyDeltaTime * double(steps) + total,
                                                         [this] { FinishTrophyAnim(); }));
    }));
}

void UIDailyTask::FinishTrophyAnim() {
    if (engine::Animator* anim = animTrophy.Get()) anim->SetTrigger("Get");
    if (engine::SkeletonAnimation* figure = trophySkeleton.Get()) {
        // Shake plays once; the looping Idle is queued behind it on the same track.
        figure->SetAnimation(0, "Shake", false);
        figure->AddAnimation(0, "Idle", true, 0.0f);
    }
    // More than 11 finished months means the whole selected year is complete, which earns the gold
    // icon.
    if (GameGloble::dailyTaskData().GetFinishedMonths(selectedDate.Year()).size() > 11) {
        // A reference is captured instead of a pointer, so an icon destroyed during the delay is
        // simply skipped.
        engine::NodeRef gold = objOwnedGoldIcon;
        celebration_.push_back(Extentions::DelayDoAction(*this, goldIconDelayTime, [gold] {
            if (engine::Node* icon = gold.Get()) icon->SetActive(true);
        }));
    }
}

// Clones the light effect onto the day's cell, holds it there for `dailyWaitTime`, then moves it
// to a random point around the trophy and destroys it on arrival. A day outside the month shown or
// a missing part means no light is sent.
void UIDailyTask::SendLight(int day) {
    UICalendar* calendar = uiCalendar.Get();
    engine::Node* effect = effectDaliyLight.Get();
    engine::Image* trophy = imgTrophy.Get();
    engine::World* world = GetWorld();
    if (!calendar || !effect || !trophy || !world || day < 1 || day > int(calendar->showDays().size()))
        return;
    engine::Node* parent = effect->Parent();
    if (!parent) return;
    engine::Node* light = parent->AddChild(effect->Clone());
    light->SetActive(true);
    light->SetWorldPosition(calendar->showDays()[size_t(day - 1)]->GetNode()->WorldPosition());
    // Whole degrees are turned into radians for cos and sin: 90 becomes about 1.571.
    const float angle = float(engine::Random::Range(0, 360)) * std::numbers::pi_v<float> / 180.0f;
    // The radius is converted to canvas units before it is added to the trophy's position.
    const float distance = engine::WorldToCanvas(engine::Random::Range(0.0f, flyTargetRadius));
    const engine::Vec2 target =
        trophy->GetNode()->WorldPosition() + engine::Vec2{std::cos(angle), std::sin(angle)} * distance;
    engine::NodeRef ref = light->Ref();
    // References to lights already gone are dropped with each new light, so the list does not keep
    // growing.
    std::erase_if(lights_, [](const engine::NodeRef& r) { return !r.Get(); });
    lights_.push_back(ref);
    // Copied to locals because the timer is started on the light, not on the page: the callback
    // uses no page members and can run without it.
    const float flyTime = dailyFlyTime;
    const engine::Ease ease = dailyFlyEase;
    Extentions::DelayDoAction(*light, dailyWaitTime, [ref, target, flyTime, ease] {
        engine::Node* node = ref.Get();
        engine::World* w = node ? node->GetWorld() : nullptr;
        if (!node || !w) return;
        w->Tweens().Move(*node, target, flyTime).SetEase(ease).OnComplete([ref] {
            if (engine::Node* n = ref.Get()) n->Destroy();
        });
    });
}

size_t UIDailyTask::LightsInFlight() const {
    size_t n = 0;
    // A node marked for destruction can still be reached through its reference, so it is left out
    // explicitly.
    for (const auto& ref : lights_)
        if (engine::Node* node = ref.Get(); node && !node->IsDestroying()) ++n;
    return n;
}

void UIDailyTask::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIFullPanel::LoadFields(f, context);
    engine::ReadField(f, "startDelayTime", startDelayTime);
    // Used twice: as the pause before each light flies off and as part of the wait before the
    // trophy animation.
    engine::ReadField(f, "dailyWaitTime", dailyWaitTime);
    engine::ReadField(f, "dailyFlyTime", dailyFlyTime);
    engine::ReadField(f, "dailyDeltaTime", dailyDeltaTime);
    UIFrame::ReadEaseField(f, "dailyFlyEase", dailyFlyEase);
    engine::ReadField(f, "flyTargetRadius", flyTargetRadius);
    engine::ReadField(f, "goldIconDelayTime", goldIconDelayTime);
    context.Link(f, "uiCalendar", uiCalendar);
    context.Link(f, "imgTrophy", imgTrophy);
    context.Link(f, "animTrophy", animTrophy);
    context.Link(f, "trophySkeleton", trophySkeleton);
    context.Link(f, "effectDaliyLight", effectDaliyLight);
    context.Link(f, "objOwnedGoldIcon", objOwnedGoldIcon);
    context.Link(f, "btnChallenge", btnChallenge);
    context.Link(f, "btnOwned", btnOwned);
    context.Link(f, "btnBack", btnBack);
    context.Link(f, "btnGM", btnGM);
}

}  // namespace Tavrin
