/*
 * Drives the bar above the board: it follows the score, target and game state events and turns
 * them into texts, sliders, animator triggers and pause-menu actions. A rising score goes through
 * StartCountUp, which feeds intermediate values to SetScoreToText and the last one to
 * OnNowScoreCounted, where a score-target level is won. UpdateTargetInfo chooses the layout and
 * resets the per-run flags, so it has to run again after a restart. The navigation must be wired
 * before Start. Callbacks that may run later hold a Ref to the bar or widget and do nothing to it
 * once it is gone.
 */
#include "game/ui/GameTopUI.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "common/Extentions.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Task.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/board/BlockGameManager.h"
#include "game/board/FlyItems.h"
#include "game/core/Game.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::AnalyticsProperties;
using Orvane::Toolkits::CloudConfig;

// A reference that leads to no node is passed over, so a template may leave out parts of the bar;
// the two helpers below treat texts and animators the same way.
void SetShown(const engine::NodeRef& ref, bool shown) {
    if (engine::Node* n = ref.Get()) n->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->text = text;
}

void SetTrigger(const engine::Ref<engine::Animator>& ref, const char* trigger) {
    if (engine::Animator* a = ref.Get()) a->SetTrigger(trigger);
}

// Dereferenced without a check: the game's model has to exist before the bar is enabled.
GameModel& Model() {
    return *Game::Instance().Model;
}

// Null when the run has no target. The pointer is borrowed, so callers look it up again for each
// use and do not keep it.
const GameTarget* CurrentTarget() {
    return GameGloble::gameTarget.ThisRun().get();
}

bool HasScoreTarget() {
    const GameTarget* target = CurrentTarget();
    return target && target->type == TargetType::Score;
}

// Value `from + k` shows (k − 1) steps after the start; the deadlines are absolute, so a slow frame
// never stretches the count-up, it only skips values.
engine::Task CountUpSteps(engine::World* world, int from, int to, double step, double start,
                          std::function<void(int, bool)> show) {
    // Fits an int because StartCountUp only lets through a start of at least 0 and a higher end.
    const int d = to - from;
    for (int k = 2; k <= d; ++k) {
        const double wait = start + double(k - 1) * step - world->Time();
        // A value whose time has already come is shown without suspending, so after a slow frame
        // several go out back to back and the last one still arrives.
        if (wait > 1e-9) co_await engine::Wait{wait};
        show(from + k, k == d);
    }
}

// The pause-menu buttons as the "pause_show" event names them.
const char* PauseParameter(const std::string& button) {
    if (button == "home") return "pause_homepage_click";
    if (button == "daily") return "pause_daily_click";
    if (button == "sound") return "pause_sound_click";
    if (button == "restart") return "pause_restart_click";
    // Reached for "back" and for any name not listed above.
    return "back";
}

}  // namespace

// --- life cycle ---

void GameTopUI::OnEnable() {
    // Everything connected here is dropped in OnDisable, so enabling the bar again does not handle
    // an event twice.
    GameModel& model = Model();
    listening_ += model.NowScore.OnValueChange.Connect([this](int o, int n) { HandleNowScoreChange(o, n); });
    listening_ +=
        model.HighestScore.OnValueChange.Connect([this](int o, int n) { HandleBestScoreChange(o, n); });
    listening_ += GameGloble::onGameStateChange.Connect([this](GameState s) { HandleGameStateChange(s); });
    listening_ += GameGloble::onDailyWin.Connect([this] { OnDailyWin(); });
    listening_ += GameGloble::onTargetItemChange.Connect(
        [this](int id, engine::Vec2 pos, engine::Vec2 size, bool allFinish) {
            OnTargetItemChange(id, pos, size, allFinish);
        });
    // A count-up dropped while the bar was away would leave a stale number behind.
    if (countCutShort_) {
        countCutShort_ = false;
        RefreshNowScore();
        RefreshBestScore();
    }
}

void GameTopUI::OnDisable() {
    // The button connections stay: they are made in Start, and OnEnable would not bring them back.
    listening_.Clear();
    startTargetListening_.Disconnect();
    // Asked before the cancels below, because they end the very count-ups this looks for. OnEnable
    // uses the flag to put the full numbers back.
    if (nowCount_.Pending() || bestCount_.Pending()) countCutShort_ = true;
    nowCount_.Cancel();
    bestCount_.Cancel();
}

IScreenNavigation& GameTopUI::Navigation() const {
    if (!navigation_) {
        engine::Log::Error("[GameTopUI] the top bar was assembled without its wiring");
        throw std::logic_error("the top bar was not wired");
    }
    return *navigation_;
}

void GameTopUI::Start() {
    // Fetched first, so an unwired bar throws before a button is connected.
    const IScreenNavigation& navigation = Navigation();
    for (const auto* home : {&btnHome, &btnHomeBig})
        if (engine::Button* b = home->Get()) b->GetNode()->SetActive(navigation.HasHome());
    if (engine::Button* daily = btnDaily.Get()) daily->GetNode()->SetActive(navigation.HasDailyScreen());
    RefreshAudioIcons();
    RefreshNowScore();
    RefreshBestScore();
    auto connect = [this](const engine::Ref<engine::Button>& button, void (GameTopUI::*click)()) {
        if (engine::Button* b = button.Get())
            buttons_ += b->onClick.Connect([this, click] { (this->*click)(); });
    };
    connect(btnPause, &GameTopUI::ClickPause);
    connect(btnHomeBig, &GameTopUI::ClickBigHome);
    connect(btnHome, &GameTopUI::ClickHome);
    connect(btnDaily, &GameTopUI::ClickDaily);
    connect(btnRestart, &GameTopUI::ClickRestart);
    connect(btnAudio, &GameTopUI::ClickAudio);
    // Comes after the refreshes because it has the last word on a score target: a fresh level
    // starts from "0" with its icon and number hidden.
    UpdateTargetInfo();
}

// --- layout ---

void GameTopUI::UpdateTargetInfo() {
    const GameTarget* target = CurrentTarget();
    // A new layout may be won again.
    targetScoreWon_ = false;
    if (target) {
        // This method runs again after each restart from the menu; the check keeps the start event
        // from being connected twice.
        if (!startTargetListening_.Connected())
            startTargetListening_ = onStartTarget.Connect(
                [this](int id, engine::Vec2 pos, engine::Vec2 size) { OnStartTarget(id, pos, size); });
        switch (target->type) {
            case TargetType::Score:
                SetShown(objTargetScore, true);
                SetShown(objTargetItems, false);
                if (UISlider* slider = sliderTargetProgress.Get()) {
                    slider->SetRange(0.0f, float(target->score));
                    slider->SetValue(0.0f);
                }
                // A level resumed from a record shows its icon and saved score at once. In a fresh
                // level both stay hidden until OnStartTarget has flown the icon in.
                if (GameGloble::nowJourneyFromRecord) {
                    SetTargetScoreShown(true);
                    SetScoreToText(Model().NowScore.Value());
                } else {
                    SetText(textTargetScore, "0");
                    SetTargetScoreShown(false);
                }
                SetBlend(2.0f);
                break;
            case TargetType::Clear:
            case TargetType::Collect: {
                SetShown(objTargetScore, false);
                SetShown(objTargetItems, true);
                // A target without an item list counts as zero entries, which hides all the
                // counters.
                const size_t entries = target->items ? target->items->size() : 0;
                for (size_t i = 0; i < targetItems.size(); ++i) {
                    UIItem_TargetItem* widget = targetItems[i].Get();
                    if (!widget) continue;
                    // With three widgets and two entries, the third widget is hidden.
                    // FindTargetItem relies on this, as it skips inactive widgets.
                    const bool used = i < entries;
                    widget->GetNode()->SetActive(used);
                    if (used) widget->SetData((*target->items)[i]);
                }
                SetBlend(2.0f);
                break;
            }
            case TargetType::None:
                SetBlend(0.0f);
                break;
        }
        SetShown(objTargetFinishEffect, false);
        return;
    }
    // Without a target, classic play gets 0 and any other mode gets 1.
    SetBlend(GameGloble::gameMode != GameMode::Normal ? 1.0f : 0.0f);
    if (GameGloble::gameMode == GameMode::DailyChallenge) {
        if (UISlider* slider = sliderDailyProgress.Get()) {
            slider->SetRange(0.0f, float(CloudConfig::dailyWinScore()));
            slider->SetValue(0.0f);
        }
        SetShown(objDailyLight, false);
        // Reset together with the node, so that SetScoreToText can turn the light on again in the
        // new run.
        dailyLightOn_ = false;
    }
}

void GameTopUI::SetBlend(float value) {
    if (engine::Animator* a = topUIAnimator.Get()) a->SetFloat("Blend", value);
}

void GameTopUI::SetTargetScoreShown(bool shown) {
    if (engine::Image* icon = imgTargetScore.Get()) icon->GetNode()->SetActive(shown);
    if (engine::Text* text = textTargetScore.Get()) text->GetNode()->SetActive(shown);
}

// --- numbers ---

void GameTopUI::SetScoreToText(int score) {
    // A score target takes precedence over the mode. Otherwise every mode but Normal writes to the
    // daily text and slider, levels with item targets included.
    if (HasScoreTarget()) {
        // The number stops at the target: with a target of 1000, a score of 1040 shows as 1000.
        const int shown = std::min(score, CurrentTarget()->score);
        SetText(textTargetScore, std::to_string(shown));
        if (UISlider* slider = sliderTargetProgress.Get()) slider->MoveTo(float(shown), kTargetProgressTime);
    } else if (GameGloble::gameMode != GameMode::Normal) {
        SetText(textDailyScore, std::to_string(score));
        if (UISlider* slider = sliderDailyProgress.Get()) slider->SetValue(float(score));
        // The flag makes the light switch on once per layout; a score that drops later does not
        // turn it off.
        if (score >= CloudConfig::dailyWinScore() && !dailyLightOn_) {
            dailyLightOn_ = true;
            SetShown(objDailyLight, true);
        }
    } else {
        SetText(textNowScore, std::to_string(score));
    }
}

void GameTopUI::RefreshNowScore() {
    SetScoreToText(Model().NowScore.Value());
}

void GameTopUI::RefreshBestScore() {
    SetText(textBestScore, std::to_string(Model().HighestScore.Value()));
}

engine::TimerHandle GameTopUI::StartCountUp(int from, int to, std::function<void(int, bool)> show) {
    // Stored scores may be anything: the gap is taken wide so a damaged value cannot overflow it, and a
    // score below zero can only be damage, so it is not counted up from.
    const long long d = static_cast<long long>(to) - from;
    // A rise of one point has nothing to count through, so it is shown directly as the last value.
    // The callback then runs before this method returns, and the empty handle means nothing is
    // pending.
    if (d <= 1 || from < 0) {
        show(to, true);
        return {};
    }
    // The first value appears at the moment of the change, which is why CountUpSteps starts at its
    // second one.
    show(from + 1, false);
    engine::World* world = GetWorld();
    // Without a world there are no timers, so the number jumps straight to its end.
    if (!world) {
        show(to, true);
        return {};
    }
    // The time is shared out over the gap, so a large gain takes no longer than a small one. From
    // 0 to 5 in 0.5 s the step is 0.1 s: 1 shows at once, 2 after 0.1 s and 5 after 0.4 s.
    const double step = double(numberAddTime) / double(d);
    return world->Timers().Start(*this, CountUpSteps(world, from, to, step, world->Time(), std::move(show)));
}

void GameTopUI::HandleNowScoreChange(int oldScore, int newScore) {
    // A count-up still running would go on writing older values over the new ones. The next one
    // starts from oldScore, not from the number on screen: if 0 to 100 is cut off at 40 by a
    // change to 120, the display goes on from 101.
    nowCount_.Cancel();
    // An equal or lower score, such as a reset to 0, is shown directly and does not reach the win
    // check in OnNowScoreCounted.
    if (newScore <= oldScore || !GetNode()) {
        SetScoreToText(newScore);
        return;
    }
    engine::Ref<GameTopUI> self(this);
    nowCount_ = StartCountUp(oldScore, newScore, [self](int value, bool last) {
        GameTopUI* bar = self.Get();
        if (!bar) return;
        if (last)
            bar->OnNowScoreCounted(value);
        else
            bar->SetScoreToText(value);
    });
}

// Only the last value of a count-up gets here, so the level ends when the counting does. With a
// target of 1000 and a rise from 980 to 1040, the text stands at 1000 from the twentieth value on,
// but the win waits for 1040.
void GameTopUI::OnNowScoreCounted(int score) {
    SetScoreToText(score);
    if (HasScoreTarget() && score >= CurrentTarget()->score && !targetScoreWon_) {
        // The level ends once; later count-ups of the same layout only show their numbers.
        targetScoreWon_ = true;
        // The flag is already set at this point, so a score change raised while the journey ends
        // cannot end it a second time.
        SetShown(objTargetFinishEffect, true);
        GameGloble::ThemeJourneyEnd(true);
    }
}

void GameTopUI::HandleBestScoreChange(int oldScore, int newScore) {
    // The best score has its own handle, so it can count alongside the current score without
    // either stopping the other.
    bestCount_.Cancel();
    if (newScore <= oldScore || !GetNode()) {
        SetText(textBestScore, std::to_string(newScore));
        return;
    }
    engine::Ref<GameTopUI> self(this);
    bestCount_ = StartCountUp(oldScore, newScore, [self](int value, bool) {
        if (GameTopUI* bar = self.Get()) SetText(bar->textBestScore, FormatThousands(value));
    });
}

std::string GameTopUI::FormatThousands(int value) {
    const bool negative = value < 0;
    // Widened before the sign is turned, because the lowest int has no positive counterpart in
    // int.
    std::string digits =
        std::to_string(negative ? -static_cast<long long>(value) : static_cast<long long>(value));
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left form whole groups of three: for 12345, at i = 2
        // three digits remain, giving 12,345. The check on i keeps 123 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return negative ? "-" + out : out;
}

// --- targets ---

UIItem_TargetItem* GameTopUI::FindTargetItem(int itemId) const {
    for (const auto& ref : targetItems) {
        UIItem_TargetItem* widget = ref.Get();
        // Inactive widgets may still hold the item of an earlier layout, so a match on the id
        // alone could find a counter that is not in use.
        if (widget && widget->GetNode()->ActiveSelf() && widget->targetItem.itemId == itemId) return widget;
    }
    return nullptr;
}

void GameTopUI::OnTargetItemChange(int itemId, engine::Vec2 pos, engine::Vec2 size, bool allFinish) {
    if (UIItem_TargetItem* widget = FindTargetItem(itemId)) {
        engine::Ref<UIItem_TargetItem> target(widget);
        // The counter goes up when the flight arrives, not when the item is collected; without
        // FlyItems it goes up at once.
        auto arrive = [target] {
            if (UIItem_TargetItem* w = target.Get()) w->AddCount();
        };
        if (FlyItems* fly = FlyItems::instance) {
            // Ids above 10 fly as their own icon to the counter's icon; the others send an effect
            // to the counter's text.
            if (itemId > 10)
                fly->NewItem(widget->iconSprite(), pos, size, widget->iconPos(), arrive);
            else
                fly->NewEffect(pos, widget->textPos(), arrive);
        } else {
            arrive();
        }
    }
    // Timed from the event rather than from the arrival of the flight, and started even if no
    // counter matched the item.
    if (allFinish) {
        engine::Ref<GameTopUI> self(this);
        Extentions::DelayDoAction(*this, kTargetFinishDelay, [self] {
            if (GameTopUI* bar = self.Get()) bar->ShowTargetFinishEffect();
        });
    }
}

void GameTopUI::ShowTargetFinishEffect() {
    SetShown(objTargetFinishEffect, true);
}

void GameTopUI::OnStartTarget(int itemId, engine::Vec2 pos, engine::Vec2 size) {
    const GameTarget* target = CurrentTarget();
    if (!target) return;
    FlyItems* fly = FlyItems::instance;
    engine::Ref<GameTopUI> self(this);
    // For a score target, the icon and number appear and the raycaster is enabled only on arrival.
    // The raycaster call does not depend on the bar, so it is made even if the bar has gone by
    // then.
    if (target->type == TargetType::Score) {
        auto arrive = [self] {
            if (GameTopUI* bar = self.Get()) bar->SetTargetScoreShown(true);
            UIFrame::UISystem::SetRaycasterEnabled(true);
        };
        engine::Image* icon = imgTargetScore.Get();
        // With nothing to fly or nowhere to fly to, the arrival happens immediately.
        if (!fly || !icon) {
            arrive();
            return;
        }
        fly->NewItem(icon->sprite, pos, size, icon->GetNode()->WorldPosition(), icon->GetNode()->Size(),
                     arrive);
        return;
    }
    if (target->type != TargetType::Clear && target->type != TargetType::Collect) return;
    UIItem_TargetItem* widget = FindTargetItem(itemId);
    if (!widget) return;
    // The counter is revealed by the arriving icon, or right away without FlyItems. Unlike the
    // score case, the raycaster is enabled below without waiting for the flight.
    if (fly) {
        engine::Ref<UIItem_TargetItem> w(widget);
        fly->NewItem(widget->iconSprite(), pos, size, widget->iconPos(), widget->iconSize(), [w] {
            if (UIItem_TargetItem* item = w.Get()) item->Show();
        });
    } else {
        widget->Show();
    }
    UIFrame::UISystem::SetRaycasterEnabled(true);
}

void GameTopUI::OnDailyWin() {
    SetTrigger(topUIAnimator, "Win");
    SetTrigger(dailyTrophyAnim, "PlayWin");
}

// --- pause menu ---

void GameTopUI::ClickPause() {
    if (GameGloble::IsGuiding()) return;
    // Toggled first, so the recorder is told the new state of the menu.
    HandlePause();
    if (IPlayRecorder* recorder = BlockGameManager::SceneRecorder()) recorder->PauseSwitched(isPause);
}

void GameTopUI::HandlePause() {
    TogglePause(true);
}

void GameTopUI::TogglePause(bool byPauseButton) {
    // Flipped before any game state is entered: HandleGameStateChange reads this flag, and with it
    // already false a return to Playing does not toggle the menu once more.
    isPause = !isPause;
    if (!isPause) {
        // Only the pause button counts as "back"; a menu closed because play went on (a tap on the
        // board) reports just the buttons pressed.
        if (byPauseButton) NoteButton("back");
        // Follows the noting of "back", which would otherwise be missing from the report.
        OnPauseEnd();
        SetTrigger(topUIAnimator, "Hide");
    } else {
        SetTrigger(topUIAnimator, "Show");
        ScreenAnalytics::LogEvent("pause_click", {{"today_game_num", Model().TodayPlayCount.Value()},
                                                  {"game_type", GameGloble::GetGameType()}});
        // Uses the same event name that OnPauseEnd logs when the menu is left.
        ScreenAnalytics::TimeEvent("pause_show");
        // Cleared on opening rather than on closing, so the list is still there for whichever path
        // reports it.
        btnsInPauseClick.clear();
    }
    // The menu opens over any state, but only a game in play pauses, and closing it resumes only a paused
    // one: a lost game being greyed out stays lost. The board's resume may already have entered Playing;
    // entering it again would tell everyone twice.
    if (isPause && GameGloble::gameState == GameState::Playing)
        GameGloble::EnterGameState(GameState::Pause);
    else if (!isPause && GameGloble::gameState == GameState::Pause)
        GameGloble::EnterGameState(GameState::Playing);
    PlayButtonSound();
}

void GameTopUI::HandleGameStateChange(GameState state) {
    // Play that resumes by some other way than the pause button closes the open menu. The state is
    // already Playing by then, so TogglePause reports and hides but enters no state.
    if (state == GameState::Playing && isPause) TogglePause(false);
}

void GameTopUI::NoteButton(const std::string& name) {
    if (std::find(btnsInPauseClick.begin(), btnsInPauseClick.end(), name) == btnsInPauseClick.end())
        btnsInPauseClick.push_back(name);
}

void GameTopUI::OnPauseEnd() {
    AnalyticsProperties properties;
    // Each button becomes a property name with an empty value; the order of first presses is kept.
    for (const auto& button : btnsInPauseClick) properties.emplace_back(PauseParameter(button), "");
    ScreenAnalytics::LogEvent("pause_show", properties);
}

void GameTopUI::ClickHome() {
    NoteButton("home");
    OnPauseEnd();
    // The record is saved before the home screen opens; without a daily module there is nothing to
    // save.
    if (IDailyMode* daily = Game::Modules().daily) daily->SaveDailyRecord();
    PlayButtonSound();
    Navigation().OpenHome();
}

void GameTopUI::ClickBigHome() {
    NoteButton("home");
    OnPauseEnd();
    PlayButtonSound();
    // Only a journey level goes back to the map, with its record saved first; any other mode falls
    // through to the plain home screen.
    if (IJourneyMode* journey = Game::Modules().journey;
        journey && GameGloble::gameMode == GameMode::ThemeJourney) {
        journey->SaveJourneyRecord();
        Navigation().OpenHomeOnJourneyMap();
        return;
    }
    Navigation().OpenHome();
}

void GameTopUI::ClickDaily() {
    NoteButton("daily");
    PlayButtonSound();
    if (IDailyMode* daily = Game::Modules().daily) daily->SaveDailyRecord();
    IScreenNavigation& navigation = Navigation();
    // The button is left out without the daily screen.
    if (!navigation.HasDailyScreen()) return;
    engine::Ref<GameTopUI> self(this);
    // Shared by all copies of the callback, so "pause_show" is logged at most once however often
    // it is called.
    auto reported = std::make_shared<bool>(false);
    // Unlike the home buttons, this one does not report straight away: the report waits for the
    // callback handed to the daily screen.
    navigation.OpenDailyScreen(GameGloble::challengeDate(), [self, reported] {
        if (*reported) return;
        *reported = true;
        if (GameTopUI* bar = self.Get()) bar->OnPauseEnd();
    });
    Orvane::Toolkits::ThinkDataInGame::OnDailyUIShow("playcomeback");
    GameGloble::challegeOrigin = "playcomeback";
}

void GameTopUI::ClickRestart() {
    NoteButton("restart");
    OnPauseEnd();
    // Closed by hand instead of through TogglePause, which would enter a game state itself. It has
    // to happen before RestartGame: if the restart enters Playing while the flag is still set,
    // HandleGameStateChange would close the menu again and report it twice.
    isPause = false;
    SetTrigger(topUIAnimator, "Hide");
    RestartGame();
    // Runs after the restart so that the layout is built for the new run.
    UpdateTargetInfo();
    PlayButtonSound();
}

void GameTopUI::ClickAudio() {
    NoteButton("sound");
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->ToggleSoundStatus();
        // Music is touched only when the toggle has left sound off and music on; it is then
        // switched off as well.
        if (!audio->isSoundEnabled && audio->isMusicEnabled) audio->ToggleMusicStatus();
    }
    RefreshAudioIcons();
    PlayButtonSound();
}

void GameTopUI::RefreshAudioIcons() {
    AudioManager* audio = AudioManager::IsInited() ? AudioManager::Instance() : nullptr;
    // Without an audio manager the icon shows sound as on.
    const bool on = audio ? audio->isSoundEnabled : true;
    SetShown(audioOnObj, on);
    SetShown(audioOffObj, !on);
}

void GameTopUI::PlayButtonSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonClickSound();
}

void GameTopUI::RestartGame() {
    // Does nothing where no board manager has been set up.
    if (BlockGameManager::IsInited()) BlockGameManager::Instance()->Restart();
}

// --- template ---

void GameTopUI::Load(GameTopUI& bar, const nlohmann::json& f, engine::TemplateContext& context) {
    // Each key is the name of the member it fills. Apart from numberAddTime, which is a plain
    // number, they are all references to link.
    context.Link(f, "btnPause", bar.btnPause);
    context.Link(f, "btnHomeBig", bar.btnHomeBig);
    context.Link(f, "btnHome", bar.btnHome);
    context.Link(f, "btnDaily", bar.btnDaily);
    context.Link(f, "btnRestart", bar.btnRestart);
    context.Link(f, "btnAudio", bar.btnAudio);
    context.Link(f, "topUIAnimator", bar.topUIAnimator);
    context.Link(f, "audioOnObj", bar.audioOnObj);
    context.Link(f, "audioOffObj", bar.audioOffObj);
    context.Link(f, "textNowScore", bar.textNowScore);
    context.Link(f, "textBestScore", bar.textBestScore);
    engine::ReadField(f, "numberAddTime", bar.numberAddTime);
    context.Link(f, "textDailyScore", bar.textDailyScore);
    context.Link(f, "sliderDailyProgress", bar.sliderDailyProgress);
    context.Link(f, "objDailyLight", bar.objDailyLight);
    context.Link(f, "dailyTrophyAnim", bar.dailyTrophyAnim);
    context.Link(f, "objTargetScore", bar.objTargetScore);
    context.Link(f, "imgTargetScore", bar.imgTargetScore);
    context.Link(f, "textTargetScore", bar.textTargetScore);
    context.Link(f, "sliderTargetProgress", bar.sliderTargetProgress);
    context.Link(f, "objTargetItems", bar.objTargetItems);
    context.LinkList(f, "targetItems", bar.targetItems);
    context.Link(f, "objTargetFinishEffect", bar.objTargetFinishEffect);
}

}  // namespace Tavrin
