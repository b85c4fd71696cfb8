#pragma once
#include <memory>
#include <string>

namespace engine {
class DateTime;
}

namespace Tavrin {

class BlockGameManager;
class GameLevel;
class SystemGroup;

/// The game's view of the first-play guide: its system in the game object, whether it is finished, and
/// the first-use funnel it reports.
class IGuideModule {
  public:
    virtual ~IGuideModule() = default;
    /// Registers the guide system right after the level system when the game object is made, and
    /// unregisters it when the game object is disposed.
    virtual void RegisterGuideSystem(SystemGroup& group) = 0;
    virtual void UnregisterGuideSystem(SystemGroup& group) = 0;
    /// Whether the guide has finished all its steps.
    virtual bool HasFinishAllGuide() const = 0;
    /// A step of the first-use funnel.
    virtual void OnNewPlayerStep(int step) = 0;
};

/// The game's view of the props: an active prop mode ends with the game, and a dropped shape may have
/// used a prop.
class IPropsModule {
  public:
    virtual ~IPropsModule() = default;
    virtual void EndPropMode() = 0;
    /// A shape was dropped; whether it had been turned.
    virtual void OnShapeDrop(bool shapeRotated) = 0;
};

/// The game's view of the ads: the interstitials at a game's start and end.
class IInterstitials {
  public:
    virtual ~IInterstitials() = default;
    /// Placement, protection value (finished games so far), whether it follows a passed level.
    virtual void ShowInterstitial(const std::string& placement, int protectValue, bool isPassLevel) = 0;
};

/// The game's view of the rating prompt: the star dialog it opens when a game start is due for one.
class IRatePrompt {
  public:
    virtual ~IRatePrompt() = default;
    /// Opens the star dialog as the prompt (not from the settings page).
    virtual void ShowRatePrompt() = 0;
};

/// The daily challenge as the play screen runs it.
class IDailyMode {
  public:
    virtual ~IDailyMode() = default;
    /// Starts (or restarts) the challenge of `date` on the play screen.
    virtual void StartDailyChallenge(BlockGameManager& game, const engine::DateTime& date,
                                     bool isRestart) = 0;
    /// The end of the challenge being played, won or lost.
    virtual void DailyChallengeEnd(BlockGameManager& game, bool isWin) = 0;
    /// Saves the challenge in play as the daily record.
    virtual void SaveDailyRecord() = 0;
};

/// The theme journey as the play screen and the game core run it.
class IJourneyMode {
  public:
    virtual ~IJourneyMode() = default;
    /// Starts (or restarts) a journey level on the play screen. Like every start of a game it first calls
    /// `game.BeginGame()`, so that nothing of the level before it arrives late.
    virtual void StartLevel(BlockGameManager& game, const std::shared_ptr<GameLevel>& level,
                            bool isRestart) = 0;
    /// The end sequence of a journey level.
    virtual void ThemeJourneyEnd(bool isWin) = 0;
    /// Saves the journey level in play as the journey record.
    virtual void SaveJourneyRecord() = 0;
    /// The journey record's `randomType` (1: the journey draws shapes by the daily rule).
    virtual int JourneyRandomType() const = 0;
};

/// Everything the game core and the play screen call above themselves, implemented once by the modules
/// and handed to the game by whoever assembles it (the App, or a test with fakes). The guide, the props
/// and the ads are always there. A mode that is not part of the build is null: nothing can enter it, and
/// every way into it (a button, a tab) is left out.
struct GameModules {
    IGuideModule& guide;
    IPropsModule& props;
    IInterstitials& ads;
    IRatePrompt& rate;
    IDailyMode* daily = nullptr;
    IJourneyMode* journey = nullptr;
};

}  // namespace Tavrin
