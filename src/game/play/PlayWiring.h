#pragma once
#include <functional>
#include <vector>

namespace engine {
class DateTime;
}

namespace Tavrin {

class Block;
class BlockGameManager;

/// The play controller's view of the first-play guide (the guide module implements it).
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

/// The play controller's view of the in-game screens above it (the screens layer implements it).
class IInGameScreens {
  public:
    virtual ~IInGameScreens() = default;
    /// Opens the revive dialog; `onClose` is called once with whether the player revived.
    virtual void OfferRevive(std::function<void(bool revived)> onClose) = 0;
    /// Shows the classic game-over panel after `delay` seconds.
    virtual void ShowGameOverPanel(double delay) = 0;
    /// Whether a full-screen panel is open (a touch on the board then only counts as activity).
    virtual bool IsFullPanelOpen() const = 0;
};

/// The drop's view of the shape slots: the slot manager implements it.
class IShapeSlots {
  public:
    virtual ~IShapeSlots() = default;
    /// Refills the slots when all are empty (after every landing).
    virtual void FillShapeContainer() = 0;
    /// The dead-board check.
    virtual void CheckOnBoardShapeStatus() = 0;
};

/// The in-game screens' view of the screens they lead to: the home scene and the daily challenge
/// screen. A screen this build does not have answers false to its Has… question, and the buttons that
/// would open it are left out.
class IScreenNavigation {
  public:
    virtual ~IScreenNavigation() = default;
    virtual bool HasHome() const = 0;
    /// Loads the home scene.
    virtual void OpenHome() = 0;
    /// Loads the home scene opening on its journey tab, once: the way home from a journey level.
    virtual void OpenHomeOnJourneyMap() = 0;
    virtual bool HasDailyScreen() const = 0;
    /// Opens the daily challenge screen for `date`; `onChallenge` runs once, when its challenge button
    /// is pressed.
    virtual void OpenDailyScreen(const engine::DateTime& date, std::function<void()> onChallenge) = 0;
};

/// The game-over screen's view of the recordings: the game that just ended can be watched again. A build
/// or run that cannot play it back answers false, and the button is left out.
class IGameReplays {
  public:
    virtual ~IGameReplays() = default;
    virtual bool CanWatchLastGame() const = 0;
    /// Plays the game that just ended back, beside the game in play (which stays as it is).
    virtual void WatchLastGame() = 0;
};

/// What the play scene is assembled with, from above it. Every part is required.
struct PlayScreenParts {
    IPlayGuide& guide;
    IInGameScreens& screens;
    IScreenNavigation& navigation;
};

/// What the play controller is handed when its scene is assembled: the parts from above and the scene's
/// own slot manager.
struct PlayScreenWiring {
    IPlayGuide& guide;
    IInGameScreens& screens;
    IShapeSlots& slots;
};

}  // namespace Tavrin
