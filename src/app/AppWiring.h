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
#include "ui/loading/Loading.h"
#include "ui/rate/RateScreens.h"

namespace Tavrin {

class IPlayRecorder;

/// Where the in-game screens lead in this build: the home scene once one is registered, and the daily
/// challenge screen.
class SceneNavigation final : public IScreenNavigation {
  public:
    /// `daily` is only kept: it may be made after the navigation, which its screens lead through.
    SceneNavigation(engine::World& world, DailyModule& daily, HomeVisits& visits)
        : world_(world), daily_(daily), visits_(visits) {}

    bool HasHome() const override;
    void OpenHome() override;
    void OpenHomeOnJourneyMap() override;
    bool HasDailyScreen() const override;
    void OpenDailyScreen(const engine::DateTime& date, std::function<void()> onChallenge) override;

  private:
    engine::World& world_;
    DailyModule& daily_;
    HomeVisits& visits_;
};

/// What the game and its scenes are assembled with, for one App: every interface the game core and the
/// play screen call above themselves, implemented once, and what the scenes outside the play screen
/// need. Making it hands the modules to the game; destroying it takes them back. Each scene is assembled
/// with its part: LoadingScene(), HomeVisits() for the home scene, PlayScreen().
class AppWiring {
  public:
    /// `replays` is what the game-over screen's watch-again button plays; `visits` is what the run
    /// remembers between visits of the home screen; `art` is what the loading scene waits for, and
    /// `skipHome` sends the loading scene on into classic play instead of home (--skip-home).
    AppWiring(engine::World& world, IGameReplays& replays, HomeVisits& visits, const IArtReadiness& art,
              bool skipHome);
    ~AppWiring();
    AppWiring(const AppWiring&) = delete;
    AppWiring& operator=(const AppWiring&) = delete;

    GameModules& Modules() { return modules_; }
    LoadingParts LoadingScene() const { return {art_, skipHome_}; }
    HomeVisits& Visits() { return visits_; }
    PlayScreenParts PlayScreen();

    /// The in-game screens the play screen gets. A playback answers the revive offers from its
    /// recording: it puts its own screens in front (null takes them away), passing the rest on to these.
    IInGameScreens& Screens() { return screens_; }
    void UseInGameScreens(IInGameScreens* inFront) { screensInFront_ = inFront; }

  private:
    const IArtReadiness& art_;
    const bool skipHome_;
    HomeVisits& visits_;
    GuideModule guide_;
    PropModule props_;
    AdInterstitials ads_;
    RatePrompt rate_;
    SceneNavigation navigation_;
    DailyModule daily_;
    JourneyModule journey_;
    InGameScreens screens_;
    IInGameScreens* screensInFront_ = nullptr;
    GameModules modules_;
};

/// Builds the game's scenes into a world, each assembled from `wiring` (kept apart from the App so that
/// tests can assemble the same game). `recorder`, when given, is told of every player action of a
/// classic game.
void RegisterGameScenes(engine::World& world, AppWiring& wiring, IPlayRecorder* recorder = nullptr);
/// The scene the app opens with.
inline constexpr const char* kFirstScene = "Loading";

}  // namespace Tavrin
