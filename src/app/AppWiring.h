#pragma once
#include "engine/World.h"
#include "game/core/GameModules.h"
#include "game/core/GameServiceLinks.h"
#include "game/guide/GuideModule.h"
#include "game/play/PlayWiring.h"
#include "props/PropModule.h"
#include "ui/InGameScreens.h"
#include "ui/daily/DailyScreens.h"
#include "ui/home/HomeVisits.h"
#include "ui/level/JourneyModule.h"
#include "ui/rate/RateScreens.h"

namespace Tavrin {

/// Where the in-game screens lead in this build: the home scene once one is registered, and the daily
/// challenge screen.
class SceneNavigation final : public IScreenNavigation {
  public:
    SceneNavigation(engine::World& world, DailyScreens& daily, HomeVisits& visits)
        : world_(world), daily_(daily), visits_(visits) {}

    bool HasHome() const override;
    void OpenHome() override;
    void OpenHomeOnJourneyMap() override;
    bool HasDailyScreen() const override;
    void OpenDailyScreen(const engine::DateTime& date, std::function<void()> onChallenge) override;

  private:
    engine::World& world_;
    DailyScreens& daily_;
    HomeVisits& visits_;
};

/// Every interface the game core and the play screen call above themselves, implemented once, for one
/// App. Making it hands the modules to the game; destroying it takes them back. The play scene is
/// assembled with PlayScreen().
class AppWiring {
  public:
    /// `replays` is what the game-over screen's watch-again button plays; `visits` is what the run
    /// remembers between visits of the home screen.
    AppWiring(engine::World& world, IGameReplays& replays, HomeVisits& visits);
    ~AppWiring();
    AppWiring(const AppWiring&) = delete;
    AppWiring& operator=(const AppWiring&) = delete;

    GameModules& Modules() { return modules_; }
    PlayScreenParts PlayScreen();

    /// The in-game screens the play screen gets. A playback answers the revive offers from its
    /// recording: it puts its own screens in front (null takes them away), passing the rest on to these.
    IInGameScreens& Screens() { return screens_; }
    void UseInGameScreens(IInGameScreens* inFront) { screensInFront_ = inFront; }

  private:
    GuideModule guide_;
    PropModule props_;
    AdInterstitials ads_;
    RatePrompt rate_;
    DailyModule daily_;
    SceneNavigation navigation_;
    JourneyModule journey_;
    InGameScreens screens_;
    IInGameScreens* screensInFront_ = nullptr;
    GameModules modules_;
};

}  // namespace Tavrin
