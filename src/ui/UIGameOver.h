#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/play/PlayWiring.h"
#include "uiframe/UIFullPanel.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The end screen of a classic game: rolls the final score up from 0, shows the best score, celebrates
/// a new record, reports the score to the leaderboard, and offers restart, leaderboard, share, watching
/// the game again and home.
class UIGameOver : public UIFrame::UIFullPanel {
  public:
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::Text> txtHighestScore;
    /// The new-record badge and its celebration.
    engine::NodeRef objNewScore;
    engine::NodeRef newScoreAnimObj;
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Button> btnRankingList;
    engine::Ref<engine::Button> btnHome;
    engine::Ref<engine::Button> btnShare;
    /// Plays the game that just ended back (left out when it cannot be).
    engine::Ref<engine::Button> btnWatchAgain;
    /// The rolling sound (a sound name).
    std::string audioSource;
    engine::Ref<engine::Image> imgTitle;
    std::string spriteGameOver;
    std::string spriteCongratulations;
    /// Seconds before the roll when there is a new record.
    float gameOverDelay = 1.5f;
    /// Seconds after which the celebration is hidden.
    float newScoreAnimTime = 2.0f;
    /// The rolling value and where it ends.
    int nowScore = 0;
    int endScore = 0;

    /// Seconds of the roll from 0 to the final score.
    static constexpr float kRollTime = 0.6f;
    /// Seconds after Hide at which the panel's object is made inactive.
    static constexpr double kDeactivateDelay = 0.5;

    /// Hands the screen where its home button leads; the button is left out when this build has no home.
    /// The in-game screens do it when they load the screen; showing it unwired throws std::logic_error.
    /// The watch-again button plays from `replays`, and is left out when the game cannot be watched.
    void Wire(IScreenNavigation& navigation, IGameReplays& replays);

    void Show() override;
    void Hide() override;
    /// The roll of the final score.
    void HandleGameOver();

    void ClickRestart();
    void ClickRankingList();
    void ClickShare();
    void ClickHome();
    void ClickWatchAgain();

    /// The roll is under way (or waiting for its delay).
    bool IsRolling() const { return roll_.IsActive() || rollDelay_.Pending(); }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void SetScoreText(int value);
    void StopRollSound();

    IScreenNavigation& Navigation() const;

    IScreenNavigation* navigation_ = nullptr;
    IGameReplays* replays_ = nullptr;
    engine::ConnectionSet buttons_;
    engine::TweenHandle roll_;
    engine::TimerHandle rollDelay_;
    engine::TimerHandle celebration_;
    engine::TimerHandle deactivate_;
    int rollSoundId_ = 0;
};

}  // namespace Tavrin
