/*
 * Presents the result of a finished game and carries out what the player picks next. Wire must run
 * before Show, which fills the screen from the game model and then starts the score roll through
 * HandleGameOver, at once or, after a new record, when the celebration delay has passed. The roll
 * is a tween with a sound beside it, and rollSoundId_ links the two so that the sound ends with
 * the roll or on Hide. Hide leaves the node active for a moment and switches it off with a timer
 * that a new Show cancels.
 */
#include "ui/UIGameOver.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/AudioOutput.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/board/BlockGameManager.h"
#include "game/core/Game.h"
#include "game/levels/GameLevelSystem.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdManager.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/audio/AudiosConfig.h"
#include "orvane/services/GooglePlayServices.h"
#include "orvane/share/SDKConst.h"
#include "orvane/share/ShareManager.h"
#include "ui/ScreenHelpers.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::AdManager;
using Orvane::Toolkits::GameAnalytics;
using Orvane::Toolkits::GooglePlayServices;
using Orvane::Toolkits::GPGSIds;

// The roll sound goes straight to the audio output and not through the sound manager, so the
// player's sound setting has to be checked here. Without a manager the answer is no.
bool SoundOn() {
    AudioManager* audio = ReadyAudio();
    return audio && audio->isSoundEnabled;
}

}  // namespace

void UIGameOver::OnCreate() {
    UIFullPanel::OnCreate();
    SetShown(newScoreAnimObj, false);
    // Buttons missing from the template are skipped. The handlers capture `this`, and their
    // connections are kept in buttons_.
    auto connect = [this](const engine::Ref<engine::Button>& button, void (UIGameOver::*click)()) {
        if (engine::Button* b = button.Get())
            buttons_ += b->onClick.Connect([this, click] { (this->*click)(); });
    };
    connect(btnRestart, &UIGameOver::ClickRestart);
    connect(btnRankingList, &UIGameOver::ClickRankingList);
    connect(btnHome, &UIGameOver::ClickHome);
    connect(btnShare, &UIGameOver::ClickShare);
    connect(btnWatchAgain, &UIGameOver::ClickWatchAgain);
}

// Keeps pointers, not copies, so both objects must outlive their use by this screen. Whether the
// home and watch-again buttons are visible is decided here and not in Show.
void UIGameOver::Wire(IScreenNavigation& navigation, IGameReplays& replays) {
    navigation_ = &navigation;
    replays_ = &replays;
    if (engine::Button* home = btnHome.Get()) home->GetNode()->SetActive(navigation.HasHome());
    if (engine::Button* watch = btnWatchAgain.Get()) watch->GetNode()->SetActive(replays.CanWatchLastGame());
}

IScreenNavigation& UIGameOver::Navigation() const {
    if (!navigation_) {
        engine::Log::Error("[UIGameOver] the game-over screen was shown without its wiring");
        throw std::logic_error("the game-over screen was not wired");
    }
    return *navigation_;
}

void UIGameOver::Show() {
    // Called for its check alone: an unwired screen throws before anything on it has changed.
    Navigation();
    // A hide just before must not switch this showing off.
    deactivate_.Cancel();
    UIFullPanel::Show();
    GameModel& model = *Game::Instance().Model;
    const auto* levels = Game::Instance().GetSystem<GameLevelSystem>();
    // Without a level system the game counts as having no new record.
    const bool newRecord = levels && levels->getNewHighestScore;

    SetScoreText(0);
    if (engine::Text* best = txtHighestScore.Get()) best->text = std::to_string(model.HighestScore.Value());
    if (engine::Image* title = imgTitle.Get())
        title->sprite = newRecord ? spriteCongratulations : spriteGameOver;
    SetShown(objNewScore, newRecord);
    SetShown(newScoreAnimObj, newRecord);

    // A roll, delay or celebration timer left from an earlier showing would otherwise act on this
    // one, for example by starting a second roll.
    roll_.Kill();
    rollDelay_.Cancel();
    celebration_.Cancel();
    if (newRecord) {
        if (AudioManager* audio = ReadyAudio()) audio->PlaySound(AudiosConfig::Instance().yeah);
        engine::Ref<UIGameOver> self(this);
        // With the default times the roll runs from 1.5 s to 2.1 s after Show, and the celebration
        // disappears at 2.0 s, just before the final score is reached.
        rollDelay_ = Extentions::DelayDoAction(*this, gameOverDelay, [self] {
            if (UIGameOver* panel = self.Get()) panel->HandleGameOver();
        });
        // This timer needs just the celebration node, so it holds a reference to that and not to
        // the panel.
        engine::NodeRef celebration = newScoreAnimObj;
        celebration_ = Extentions::DelayDoAction(*this, newScoreAnimTime,
                                                 [celebration] { SetShown(celebration, false); });
        const int best = model.HighestScore.Value();
        ScreenAnalytics::SetSuperProperties("record", best);
        ScreenAnalytics::UserSet("highest_record", best);
    } else {
        HandleGameOver();
    }

    // The event for the page "play" goes out before TimeEvent is called for the same event name;
    // the next one this screen logs is the one for "complete" in Hide.
    ScreenAnalytics::LogEvent("page_view_end", {{"page_id", "play"}, {"is_auto", 0}});
    ScreenAnalytics::TimeEvent("page_view_end");
    Orvane::Toolkits::ThinkDataInGame::OnGameEnd(newRecord, model.ReviveNum.Value() > 0,
                                                 model.AfterReviveStep.Value(), model.NowScore.Value());
    Game::Modules().guide.OnNewPlayerStep(14);
}

void UIGameOver::HandleGameOver() {
    nowScore = 0;
    // Read when the roll starts, not in Show, so after a new record the value is taken once the
    // delay is over.
    endScore = Game::Instance().Model->NowScore.Value();
    SetScoreText(0);
    // The old roll and its sound end first, because rollSoundId_ can hold one sound and a second
    // would leave the first with nothing to stop it.
    roll_.Kill();
    StopRollSound();
    if (SoundOn() && !audioSource.empty()) rollSoundId_ = engine::Audio::Output().PlayEffect(audioSource);
    engine::World* world = GetWorld();
    if (world) {
        engine::Ref<UIGameOver> self(this);
        roll_ = world->Tweens()
                    .Value(*GetNode(), 0.0f, float(endScore), kRollTime,
                           [self](float v) {
                               // Fractions are cut off: on the way to 1001 the linear roll stands
                               // at 500.5 after 0.3 s and shows 500.
                               if (UIGameOver* panel = self.Get()) panel->SetScoreText(static_cast<int>(v));
                           })
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([self] {
                        if (UIGameOver* panel = self.Get()) panel->StopRollSound();
                    });
    } else {
        SetScoreText(endScore);
    }
    // Reported as the roll starts, so the leaderboard does not depend on the roll reaching its
    // end.
    GooglePlayServices::ReportScore(GPGSIds::leaderboard_tavrin, endScore);
}

void UIGameOver::SetScoreText(int value) {
    nowScore = value;
    if (engine::Text* text = txtScore.Get()) text->text = std::to_string(value);
}

// An id of 0 means no sound is held, so calling this again does nothing.
void UIGameOver::StopRollSound() {
    if (rollSoundId_ != 0) engine::Audio::Output().StopEffect(rollSoundId_);
    rollSoundId_ = 0;
}

void UIGameOver::Hide() {
    UIFullPanel::Hide();
    StopRollSound();
    // The panel may already be inactive (no hide animation), so the wait belongs to its parent layer.
    engine::Node* node = GetNode();
    // A panel without a parent has to carry the timer itself.
    engine::Node* owner = node->Parent() ? node->Parent() : node;
    engine::NodeRef ref = node->Ref();
    // A Hide at 10.0 s switches the node off at 10.5 s, unless a Show in between cancels
    // deactivate_.
    deactivate_ = Extentions::DelayDoAction(*owner, kDeactivateDelay, [ref] {
        if (engine::Node* n = ref.Get()) n->SetActive(false);
    });
    ScreenAnalytics::LogEvent("page_view_end", {{"page_id", "complete"}, {"is_auto", 0}});
}

void UIGameOver::ClickRestart() {
    PlayClick();
    Hide();
    if (BlockGameManager::IsInited()) BlockGameManager::Instance()->StartGame(false);
}

void UIGameOver::ClickRankingList() {
    PlayClick();
    AdManager::focusAdIgoneNum = 1;
    const bool signedIn = GooglePlayServices::isLogged();
    if (signedIn) GooglePlayServices::ShowLeaderboard(GPGSIds::leaderboard_tavrin);
    // The words are spelled out because fmt would print a bool in lower case. A player who is not
    // signed in sees no leaderboard, but the click is still counted.
    GameAnalytics::OnCustomEvent(fmt::format("ShowLeaderboard_{0}", signedIn ? "True" : "False"));
}

void UIGameOver::ClickShare() {
    PlayClick();
    AdManager::focusAdIgoneNum = 1;
    ShareManager::NativeShare(SDKConst::ShareText, SDKConst::GetGameUrl(), SDKConst::ShareTitle,
                              [](bool shared, const std::string& target) {
                                  ScreenAnalytics::LogEvent(
                                      "response_flatform_login",
                                      {{"login_platform", target}, {"is_share", shared}});
                              });
}

void UIGameOver::ClickHome() {
    Navigation().OpenHome();
}

void UIGameOver::ClickWatchAgain() {
    // Wire sets navigation_ and replays_ together, so this one check covers both. Whether the game
    // can be watched is asked again, since the answer may have changed since Wire.
    Navigation();
    if (replays_ && replays_->CanWatchLastGame()) replays_->WatchLastGame();
}

void UIGameOver::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIFullPanel::LoadFields(f, context);
    context.Link(f, "txtScore", txtScore);
    context.Link(f, "txtHighestScore", txtHighestScore);
    context.Link(f, "objNewScore", objNewScore);
    context.Link(f, "newScoreAnimObj", newScoreAnimObj);
    context.Link(f, "btnRestart", btnRestart);
    context.Link(f, "btnRankingList", btnRankingList);
    context.Link(f, "btnHome", btnHome);
    context.Link(f, "btnShare", btnShare);
    context.Link(f, "btnWatchAgain", btnWatchAgain);
    engine::ReadField(f, "audioSource", audioSource);
    context.Link(f, "imgTitle", imgTitle);
    engine::ReadField(f, "spriteGameOver", spriteGameOver);
    engine::ReadField(f, "spriteCongratulations", spriteCongratulations);
    engine::ReadField(f, "gameOverDelay", gameOverDelay);
    engine::ReadField(f, "newScoreAnimTime", newScoreAnimTime);
}

}  // namespace Tavrin
