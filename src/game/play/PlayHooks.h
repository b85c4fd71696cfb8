#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class DateTime;
}

namespace Tavrin {

class Block;
class BlockGameManager;
class GameLevel;

/// What the play screen asks of the first-play guide. The guide module installs one (PlayHooks::guide);
/// without it a classic start never waits for a guide step.
class IPlayGuide {
  public:
    virtual ~IPlayGuide() = default;
    /// Starts the current guide step: presenter, prepared board and slots, hand hints, funnel report.
    virtual void StartGuide(BlockGameManager& game) = 0;
    /// The player skipped: presenter ended as skipped and the guide marked as skipped. The play screen
    /// then starts a classic game itself.
    virtual void SkipGuide(BlockGameManager& game) = 0;
    /// A shape was picked up during a step: hide the hand and mark the step's target cells.
    virtual void OnShapeSelected(BlockGameManager& game) = 0;
    /// Whether `cells` (the previewed drop) are the step's target cells.
    virtual bool CheckPlaceTargePos(const std::vector<Block*>& cells) = 0;
    /// A drop onto the target cells is about to be placed: finish the hand animation.
    virtual void FinishNowGuideAnim() = 0;
    /// After that drop was placed: report the step, move to the next one and go on from there.
    virtual void OnGuidePlaced(BlockGameManager& game) = 0;
    /// A drop elsewhere was refused: the hand goes on.
    virtual void ContinueGuideAnim() = 0;
};

/// Calls from the play screen out to modules built on top of it (screens, guide, funnel, rating, the
/// other modes). Each module, or the app when it assembles the game, sets its hooks before the play
/// scene loads; an unset hook does nothing, or does what is written beside it.
struct PlayHooks {
    /// Opens the revive dialog; `onClose` is called once with whether the player revived. Unset: the
    /// offer is declined at once.
    static inline std::function<void(std::function<void(bool revived)> onClose)> reviveOffer;
    /// Shows the classic game-over panel after `delay` seconds.
    static inline std::function<void(double delay)> showGameOverPanel;
    /// Whether a full-screen panel is open. Unset: the scene's UI system answers.
    static inline std::function<bool()> isFullPanelOpen;
    /// A step of the first-use funnel.
    static inline std::function<void(int step)> onNewPlayerStep;
    /// A shape was dropped (the prop manager counts a prop's use); whether it had been turned.
    static inline std::function<void(bool shapeRotated)> onShapeDrop;
    /// The store-rating check at the start of a new classic game.
    static inline std::function<void()> checkRate;
    /// The starts of the daily challenge and of a journey level (also used by Restart). Unset: logged,
    /// and nothing starts.
    static inline std::function<void(BlockGameManager&, const engine::DateTime& date, bool isRestart)>
        startDailyChallenge;
    static inline std::function<void(BlockGameManager&, const std::shared_ptr<GameLevel>& level,
                                     bool isRestart)>
        startLevel;
    /// The end of a daily challenge (won or lost).
    static inline std::function<void(bool isWin)> dailyChallengeEnd;
    static inline std::shared_ptr<IPlayGuide> guide;

    /// Every hook unset (tests, a new run in the same process).
    static void Reset() {
        reviveOffer = nullptr;
        showGameOverPanel = nullptr;
        isFullPanelOpen = nullptr;
        onNewPlayerStep = nullptr;
        onShapeDrop = nullptr;
        checkRate = nullptr;
        startDailyChallenge = nullptr;
        startLevel = nullptr;
        dailyChallengeEnd = nullptr;
        guide = nullptr;
    }
};

}  // namespace Tavrin
