/*
 * Runs the home screen from its start until a game takes over. Start connects the tabs and
 * buttons, shows the screen and then splits: the run's first home screen waits for the remote
 * settings, which may lead straight into the guided game, while later ones go on to the journey
 * hint after a short delay. The start button, and the daily shortcut while today is not yet won,
 * leave through LeaveHome, which hides the buttons and lets UILoading run the start action.
 * HomeVisits carries the first-visit and journey-tab flags from one home screen to the next.
 */
#include "ui/home/UIHome.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/WallClock.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/core/GameModel.h"
#include "game/data/DailyTaskData.h"
#include "game/data/JourneyRecord.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/journey/ThemeJourney.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdManager.h"
#include "orvane/analytics/AnalyticsHelper.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "ui/ScreenHelpers.h"
#include "ui/home/HomeVisits.h"
#include "ui/home/UILoading.h"
#include "ui/journey/DlgJourneyNew.h"
#include "ui/journey/UIPage_Levels.h"
#include "ui/journey/UIPage_Theme.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::CloudConfig;

void LeavePageViewOfHome() {
    ScreenAnalytics::LogEvent("page_view_end", {{"page_id", "main"}, {"is_auto", 0}});
    ScreenAnalytics::TimeEvent("page_view_end");
}

}  // namespace

// The wiring is checked before anything is connected, so an unwired screen throws without having
// added a listener.
void UIHome::Start() {
    if (!visits_) {
        engine::Log::Error("[UIHome] the home screen was assembled without its wiring");
        throw std::logic_error("the home screen was not wired");
    }
    ConnectTabs();
    RefreshDailyShortcut();
    if (engine::Button* b = btnDailyTask.Get())
        listening_ += b->onClick.Connect([this] { OnDailyTaskClick(); });
    if (engine::Button* b = btnStart.Get()) listening_ += b->onClick.Connect([this] { OnStartClick(); });
    // The buttons follow the UI system's input switch (a dialog or an ad takes the touches meanwhile).
    listening_ += UIFrame::UISystem::onRaycasterEnabledChanged.Connect([this](bool enabled) {
        if (engine::Node* root = objButtonRoot.Get())
            if (auto* group = root->GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = enabled;
    });

    Orvane::Toolkits::GameAnalytics::OnCustomEvent("scene_home");
    Orvane::Toolkits::AdManager::DisplayBanner();
    ScreenAnalytics::TimeEvent("page_view_end");
    NewPlayerSteps::OnStep(3);

    Show();
    SetTrigger("ShowHome");

    if (!visits_->firstShow) {
        Extentions::DelayDoAction(*this, kHintDelay, [this] { JourneyHintStep(); });
        return;
    }
    // Cleared before the settings arrive: if this screen goes away while waiting, the next one
    // does not wait again.
    visits_->firstShow = false;
    // Settings that are already in need no waiting; otherwise the step runs on the next update
    // event.
    if (CloudConfig::updated())
        OnRemoteSettings();
    else
        remoteSettings_ = CloudConfig::onUpdateEvent().Connect([this] { OnRemoteSettings(); });
}

// The connected handlers capture this, so they are dropped before the base class is torn down.
void UIHome::OnDestroy() {
    remoteSettings_.Disconnect();
    listening_.Clear();
    UIFullPanel::OnDestroy();
}

void UIHome::ConnectTabs() {
    if (UIFrame::UITabButton* tab = tabBtnDaily.Get())
        listening_ += tab->onClick.Connect([this] {
            SetTrigger("ShowDaily");
            Orvane::Toolkits::ThinkDataInGame::OnDailyUIShow("home");
            GameGloble::challegeOrigin = "mainpage";
        });
    if (UIFrame::UITabButton* tab = tabBtnHome.Get())
        listening_ += tab->onClick.Connect([this] { SetTrigger("ShowHome"); });
    if (UIFrame::UITabButton* tab = tabBtnJourney.Get())
        listening_ += tab->onClick.Connect([this] { SetTrigger("ShowTheme"); });
    if (UIFrame::UITabButton* tab = tabBtnSettings.Get())
        listening_ += tab->onClick.Connect([this] {
            SetTrigger("ShowSettings");
            ScreenAnalytics::LogEvent("settings_click",
                                      {{"is_new", Orvane::Toolkits::AnalyticsHelper::isFirstLogin()}});
        });
}

// Asks ThemeJourney what to do with the hint: show it now, look once more after
// kComingCheckSeconds, or leave it. The later look shows the hint itself and does not come back
// through this method.
void UIHome::JourneyHintStep() {
    JourneyRecord& record = GameGloble::journeyRecord();
    switch (ThemeJourney::CheckHint(record)) {
        case ThemeJourney::HintAction::Show:
            ShowJourneyHint();
            return;
        case ThemeJourney::HintAction::WatchComing:
            // One look, once per home screen: a theme that opens later shows its hint on a later visit.
            if (comingCheck_.Pending() || comingChecked_) return;
            comingCheck_ = Extentions::DelayDoAction(*this, ThemeJourney::kComingCheckSeconds, [this] {
                // Set even when the theme turns out not to be open, so that this screen takes no
                // second look.
                comingChecked_ = true;
                if (!CloudConfig::themeOPTS().IsOpen()) return;
                // The record goes through CheckNowTheme before ShowJourneyHint marks the hint in
                // it; the level list is refreshed last.
                GameGloble::journeyRecord().CheckNowTheme();
                ShowJourneyHint();
                RefreshJourneyLevels();
            });
            return;
        case ThemeJourney::HintAction::None:
            return;
    }
}

void UIHome::ShowJourneyHint() {
    // Marked before the dialog is loaded, so the hint counts as shown even when no dialog can be
    // brought up.
    ThemeJourney::MarkHintShown(GameGloble::journeyRecord());
    if (UIFrame::UITabButton* journey = tabBtnJourney.Get()) journey->ShowRedPoint();
    UIFrame::UISystem* system = UIFrame::UISystem::Instance();
    if (DlgJourneyNew* dialog = system ? system->LoadUI<DlgJourneyNew>() : nullptr) {
        journeyDialog_ = dialog->onOpenJourneyPage.Connect([this] { ShowJourney(); });
        dialog->Show();
    }
}

void UIHome::SetJourneyPage(UIPage_Theme& page) {
    pageTheme = engine::Ref<UIPage_Theme>(&page);
    if (UIFrame::UITabButton* journey = tabBtnJourney.Get()) journey->SetPage(&page);
}

void UIHome::RefreshJourneyLevels() {
    UIPage_Theme* page = pageTheme.Get();
    UIPage_Levels* levels = page ? page->uiLevels.Get() : nullptr;
    // A level list that is not on screen is left alone.
    if (levels && levels->GetNode()->ActiveInHierarchy()) levels->UpdateAll();
}

void UIHome::RefreshDailyShortcut() {
    engine::Button* shortcut = btnDailyTask.Get();
    if (!shortcut) return;
    const int openLevel = CloudConfig::dailyOpenLevel();
    // A negative open level keeps the shortcut hidden whatever the play count. With an open level
    // of 3, a count of 2 hides it and a count of 3 shows it; 0 shows it from the beginning.
    const bool shown = openLevel >= 0 && Game::Instance().Model->PlayCount.Value() >= openLevel;
    shortcut->GetNode()->SetActive(shown);
}

void UIHome::OnRemoteSettings() {
    // Makes the step one-shot: a later settings update must not start the guided game or queue
    // another hint while the player is using the screen.
    remoteSettings_.Disconnect();
    if (!GameGloble::CheckGuideFinish() && CloudConfig::guideOPTS().autoEnter) {
        engine::Log::Info("auto_enter_guide");
        GameGloble::StartNormalGame();
        return;
    }
    Extentions::DelayDoAction(*this, kHintDelayAfterRemote, [this] { JourneyHintStep(); });
}

// Accepts an unwired screen and then merely skips the journey tab; it is Start that insists on the
// wiring.
void UIHome::Show() {
    UIFullPanel::Show();
    GameGloble::EnterGameState(GameState::Ready);
    SetButtonsShown(true);
    if (!visits_ || !visits_->showJourneyMap) return;
    if (UIFrame::UITabButton* home = tabBtnHome.Get()) home->SetIsSelected(false);
    if (UIFrame::UITabButton* journey = tabBtnJourney.Get()) journey->SetIsSelected(true);
    // Used up here, so showing the screen again leaves the tabs as they are until a way home from
    // a journey level sets the flag anew.
    visits_->showJourneyMap = false;
}

void UIHome::OnlyHide() {
    GetNode()->SetActive(false);
}

void UIHome::ShowJourney() {
    if (UIFrame::UITabButton* journey = tabBtnJourney.Get()) journey->OnClick();
}

void UIHome::OnStartClick() {
    LeaveHome([] {
        GameGloble::StartNormalGame();
        // No result is taken from StartNormalGame, so the start counts as done and LeaveHome
        // brings nothing back.
        return true;
    });
}

void UIHome::OnDailyTaskClick() {
    const engine::DateTime today = engine::WallClock::Today();
    // A day already won is not started again; the shortcut then acts like a click on the daily
    // tab, and home stays on screen.
    if (GameGloble::dailyTaskData().CheckDateFinish(today)) {
        PlayClick();
        if (UIFrame::UITabButton* daily = tabBtnDaily.Get()) daily->OnClick();
        return;
    }
    // The date is captured by value because the action runs after the transition: a midnight in
    // between must not change which day is started.
    LeaveHome([today] { return GameGloble::StartDailyChallenge(today, "home"); });
}

// Leaves home through `start`, which answers whether a game began. With UILoading at hand the
// action runs after the panel's wait, without it at once. When the answer is false, the panel is
// hidden and the buttons return, which undoes what this method did to the screen; the page view
// has been logged as ended by then.
void UIHome::LeaveHome(std::function<bool()> start) {
    PlayClick();
    LeavePageViewOfHome();
    SetButtonsShown(false);
    UIFrame::UISystem* system = UIFrame::UISystem::Instance();
    UILoading* transition = system ? system->LoadUI<UILoading>() : nullptr;
    // The action can run well after this call, when the screen may be gone, so it holds a Ref and
    // asks it again instead of capturing this.
    engine::Ref<UIHome> self(this);
    auto go = [self, start = std::move(start)] {
        if (start()) return;
        // Nothing started (a day without a level): home stays usable.
        UIHome* home = self.Get();
        if (!home) return;
        if (UIFrame::UISystem* ui = UIFrame::UISystem::Existing()) ui->HidePanel<UILoading>();
        home->SetButtonsShown(true);
    };
    if (transition)
        transition->Show(std::move(go));
    else
        go();
}

void UIHome::SetButtonsShown(bool shown) {
    if (engine::Node* root = objButtonRoot.Get()) root->SetActive(shown);
}

void UIHome::SetTrigger(const char* name) {
    if (engine::Animator* anim = animHome.Get()) anim->SetTrigger(name);
}

// pageTheme is not linked here: the journey page has its own template and arrives through
// SetJourneyPage.
void UIHome::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UIFullPanel::LoadFields(fields, context);
    context.Link(fields, "objButtonRoot", objButtonRoot);
    context.Link(fields, "tabBtnDaily", tabBtnDaily);
    context.Link(fields, "tabBtnHome", tabBtnHome);
    context.Link(fields, "tabBtnJourney", tabBtnJourney);
    context.Link(fields, "tabBtnSettings", tabBtnSettings);
    context.Link(fields, "btnDailyTask", btnDailyTask);
    context.Link(fields, "btnStart", btnStart);
    context.Link(fields, "objLogo", objLogo);
    context.Link(fields, "animHome", animHome);
}

}  // namespace Tavrin
