/*
 * Ends a journey level: Show fills in the result, records a win and picks the buttons that fit the
 * state of the theme. BackHome, PlayNextLevel and Replay then first check that they have somewhere
 * to go, hide the dialog, run the pending settle callback and only then leave the play screen.
 */
#include "ui/level/DlgLevelDone.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/core/GameGloble.h"
#include "game/data/JourneyRecord.h"
#include "game/play/PlayWiring.h"
#include "orvane/audio/AudioManager.h"
#include "ui/ScreenHelpers.h"
#include "ui/level/LevelGoals.h"

namespace Tavrin {

namespace {

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->GetNode()->SetActive(shown);
}

}  // namespace

void DlgLevelDone::OnCreate() {
    UIDialog::OnCreate();
    for (auto* button : {&btnBack, &btnCongrats, &btnOverBack})
        if (engine::Button* b = button->Get()) buttons_ += b->onClick.Connect([this] { BackHome(); });
    if (engine::Button* b = btnNext.Get()) buttons_ += b->onClick.Connect([this] { PlayNextLevel(); });
    if (engine::Button* b = btnReplay.Get()) buttons_ += b->onClick.Connect([this] { Replay(); });
}

void DlgLevelDone::Wire(IScreenNavigation& navigation) {
    navigation_ = &navigation;
}

void DlgLevelDone::Show() {
    // Without a current target a default one is shown.
    Show(GameGloble::gameTarget ? *GameGloble::gameTarget : GameTarget{}, true);
}

void DlgLevelDone::Show(const GameTarget& target, bool isWin, std::function<void()> settle) {
    settle_ = std::move(settle);
    UIDialog::Show();
    ShowGoals(target, /*leftOnly=*/!isWin, objGoal, txtTargetScore, objCollect, lstTargets);
    SetShown(objWin, isWin);
    SetShown(objLose, !isWin);

    JourneyRecord& record = GameGloble::journeyRecord();
    // The record may have no current theme loaded yet; it gets one chance to find it before the
    // theme counts as over.
    if (!record.nowTheme()) record.CheckNowTheme();
    const ThemeData* theme = record.nowTheme();
    // Over before this result: a win after the window closed still counts, but leads nowhere new.
    const bool themeOver = !theme || theme->IsOver();
    const auto& played = GameGloble::nowJourney;

    bool back = false, next = false, congrats = false, replay = false, overBack = false;
    if (isWin) {
        // Has to come after themeOver is worked out and before GetNowJourney below: the win can
        // move the climb on, and the buttons depend on the level that follows it.
        if (played) record.OnLevelWon(*played);
        if (themeOver) {
            overBack = true;
        } else if (!record.GetNowJourney() || (played && played->RewardType != 0)) {
            // For example, a win with RewardType 0 and another level waiting offers back and next;
            // with RewardType 2, or with no level left, only congratulations.
            congrats = true;
        } else {
            back = next = true;
        }
    } else {
        // After a loss in an open theme the player gets replay and back; in a closed one,
        // over-back alone.
        replay = back = !themeOver;
        overBack = themeOver;
    }
    SetShown(btnBack, back);
    SetShown(btnNext, next);
    SetShown(btnCongrats, congrats);
    SetShown(btnReplay, replay);
    SetShown(btnOverBack, overBack);
}

void DlgLevelDone::BackHome() {
    PlayClick();
    // Checked before Hide and Settle, so that without a home screen the dialog stays open and the
    // callback stays pending.
    if (!navigation_ || !navigation_->HasHome()) {
        engine::Log::Warning("[DlgLevelDone] there is no home screen to go back to");
        return;
    }
    Hide();
    Settle();
    navigation_->OpenHomeOnJourneyMap();
}

void DlgLevelDone::Settle() {
    // The member is emptied before the call, so a second way on, or a call back into Settle from
    // the callback itself, finds nothing to run.
    if (auto settle = std::exchange(settle_, nullptr)) settle();
}

void DlgLevelDone::PlayNextLevel() {
    PlayClick();
    // Fetched before Settle, so the bookkeeping can't change which level starts.
    const auto next = GameGloble::journeyRecord().GetNowJourney();
    if (!next) return;
    Hide();
    Settle();
    GameGloble::StartJourneyLevel(next);
}

void DlgLevelDone::Replay() {
    PlayClick();
    // A copy of the shared pointer keeps the level alive even if the global is replaced during
    // Settle or the restart.
    const std::shared_ptr<const CsvData::TbJourney> played = GameGloble::nowJourney;
    if (!played) return;
    Hide();
    Settle();
    GameGloble::StartJourneyLevel(played);
}

void DlgLevelDone::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "objWin", objWin);
    context.Link(f, "objLose", objLose);
    context.Link(f, "objGoal", objGoal);
    context.Link(f, "txtTargetScore", txtTargetScore);
    context.Link(f, "objCollect", objCollect);
    context.LinkList(f, "lstTargets", lstTargets);
    context.Link(f, "btnBack", btnBack);
    context.Link(f, "btnNext", btnNext);
    context.Link(f, "btnCongrats", btnCongrats);
    context.Link(f, "btnReplay", btnReplay);
    context.Link(f, "btnOverBack", btnOverBack);
}

}  // namespace Tavrin
