#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/OwnedEvent.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "game/core/GameGloble.h"
#include "game/play/PlayWiring.h"
#include "game/ui/UIItem_TargetItem.h"
#include "game/ui/UISlider.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

class DlgLevelTarget;

/// The bar above the board: the score in the form that suits the mode (classic: current and best score;
/// daily challenge: score against the win score; journey level: the level target as a score bar or as
/// item counters), count-ups of rising numbers, target items flying into their counters, the win of a
/// score-target level at the end of a count-up, and the pause menu (continue, home, daily, restart, sound).
///
/// The bar's animator chooses the layout with the float "Blend" (0 classic, 1 daily challenge, 2 level
/// with a target) and opens and closes the pause menu with the triggers "Show" and "Hide".
class GameTopUI : public engine::Component {
  public:
    const char* TypeName() const override { return "GameTopUI"; }

    // --- scene references ---
    engine::Ref<engine::Button> btnPause;
    engine::Ref<engine::Button> btnHomeBig;
    engine::Ref<engine::Button> btnHome;
    engine::Ref<engine::Button> btnDaily;
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Button> btnAudio;
    engine::Ref<engine::Animator> topUIAnimator;
    engine::NodeRef audioOnObj;
    engine::NodeRef audioOffObj;
    engine::Ref<engine::Text> textNowScore;
    engine::Ref<engine::Text> textBestScore;
    /// Seconds of one count-up.
    float numberAddTime = 0.5f;
    engine::Ref<engine::Text> textDailyScore;
    engine::Ref<UISlider> sliderDailyProgress;
    /// Turned on once the shown score reaches the daily win score.
    engine::NodeRef objDailyLight;
    /// Trigger "PlayWin".
    engine::Ref<engine::Animator> dailyTrophyAnim;
    engine::NodeRef objTargetScore;
    engine::Ref<engine::Image> imgTargetScore;
    engine::Ref<engine::Text> textTargetScore;
    engine::Ref<UISlider> sliderTargetProgress;
    engine::NodeRef objTargetItems;
    std::vector<engine::Ref<UIItem_TargetItem>> targetItems;
    engine::NodeRef objTargetFinishEffect;

    // --- state ---
    /// The pause menu is open.
    bool isPause = false;
    /// Pause-menu buttons pressed since the menu opened ("home", "daily", "sound", "restart", "back"),
    /// each once, in the order first pressed.
    std::vector<std::string> btnsInPauseClick;

    /// Seconds the progress bar of a score target takes to follow the shown score.
    static constexpr float kTargetProgressTime = 0.25f;
    /// Seconds from the counted item that completes a target to its finish effect.
    static constexpr double kTargetFinishDelay = 1.5;

    /// The level target dialog's start event (`DlgLevelTarget.onStartTarget`): raised for each target
    /// icon as the dialog closes, with the item (0 for a score target), the icon's canvas position and
    /// size. The dialog belongs to a higher layer, so the event is kept here for it; only the dialog raises
    /// it.
    static inline engine::OwnedEvent<DlgLevelTarget, int, engine::Vec2, engine::Vec2> onStartTarget;

    /// Hands the bar the screens its buttons lead to. The play scene's assembly does it; a bar that
    /// reaches its first frame unwired is a fault of the assembly and throws std::logic_error. The home
    /// and daily buttons are left out when this build has no such screen.
    void Wire(IScreenNavigation& navigation) { navigation_ = &navigation; }

    // --- layout and numbers ---
    /// Lays the bar out for the mode and target (at start and after a restart).
    void UpdateTargetInfo();
    /// Shows `score` where the mode shows it.
    void SetScoreToText(int score);
    void RefreshNowScore();
    void RefreshBestScore();
    void HandleNowScoreChange(int oldScore, int newScore);
    void HandleBestScoreChange(int oldScore, int newScore);

    // --- targets ---
    void OnTargetItemChange(int itemId, engine::Vec2 pos, engine::Vec2 size, bool allFinish);
    void OnStartTarget(int itemId, engine::Vec2 pos, engine::Vec2 size);
    void OnDailyWin();
    /// The counter widget of `itemId` among the ones in use, or null.
    UIItem_TargetItem* FindTargetItem(int itemId) const;

    // --- pause menu ---
    void ClickPause();
    void HandlePause();
    void HandleGameStateChange(GameState state);
    void ClickHome();
    void ClickBigHome();
    void ClickDaily();
    void ClickRestart();
    void ClickAudio();
    /// Reports "pause_show" with the buttons pressed since the menu opened.
    void OnPauseEnd();

    /// The best score's form: "{0:#,#.}", digits in groups of three ("12,345").
    static std::string FormatThousands(int value);

    /// A count-up of the current or the best score is running.
    bool IsCountingNowScore() const { return nowCount_.Pending(); }
    bool IsCountingBestScore() const { return bestCount_.Pending(); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Load(GameTopUI& bar, const nlohmann::json& fields, engine::TemplateContext& context);

  private:
    /// Opens or closes the menu; a close by the pause button notes "back".
    void TogglePause(bool byPauseButton);
    void RefreshAudioIcons();
    void NoteButton(const std::string& name);
    void SetBlend(float value);
    void ShowTargetFinishEffect();
    void SetTargetScoreShown(bool shown);
    /// Counts from `from` + 1 up to `to`; `show` gets each value (the last one included).
    engine::TimerHandle StartCountUp(int from, int to, std::function<void(int value, bool last)> show);
    void OnNowScoreCounted(int score);
    void RestartGame();
    void PlayButtonSound();

    IScreenNavigation& Navigation() const;

    IScreenNavigation* navigation_ = nullptr;
    engine::ConnectionSet listening_;
    engine::Connection startTargetListening_;
    engine::ConnectionSet buttons_;
    engine::TimerHandle nowCount_;
    engine::TimerHandle bestCount_;
    bool countCutShort_ = false;
    bool dailyLightOn_ = false;
    bool targetScoreWon_ = false;
};

}  // namespace Tavrin
