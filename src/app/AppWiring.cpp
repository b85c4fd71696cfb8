/*
 * Ties the game core and the play screen to the modules and screens above them for one run. The
 * constructor builds the modules and publishes their table through a static hook on Game, which
 * the destructor clears before the members go. SceneNavigation turns requests from screens into
 * scene loads.
 */
#include "app/AppWiring.h"

#include <utility>

#include "game/core/Game.h"
#include "ui/journey/UIPage_Theme.h"

namespace Tavrin {

namespace {
// Must match the name the home scene is registered under, or HasHome answers false.
constexpr const char* kHomeScene = "Home";
}  // namespace

bool SceneNavigation::HasHome() const {
    return world_.HasScene(kHomeScene);
}

void SceneNavigation::OpenHome() {
    world_.LoadSceneAsync(kHomeScene);
}

void SceneNavigation::OpenHomeOnJourneyMap() {
    // Set before the load is requested, because the home scene is built from these visits.
    visits_.showJourneyMap = true;
    UIPage_Theme::origin = "game";
    OpenHome();
}

bool SceneNavigation::HasDailyScreen() const {
    return true;
}

void SceneNavigation::OpenDailyScreen(const engine::DateTime& date, std::function<void()> onChallenge) {
    daily_.Screens().OpenFromPauseMenu(date, std::move(onChallenge));
}

AppWiring::AppWiring(engine::World& world, IGameReplays& replays, HomeVisits& visits,
                     const IArtReadiness& art, bool skipHome)
    : art_(art),
      skipHome_(skipHome),
      visits_(visits),
      navigation_(world, daily_, visits),
      daily_(navigation_),
      journey_(navigation_),
      screens_(navigation_, replays),
      modules_{.guide = guide_,
               .props = props_,
               .ads = ads_,
               .rate = rate_,
               .daily = &daily_,
               .journey = &journey_} {
    Game::UseModules(&modules_);
}

AppWiring::~AppWiring() {
    Game::UseModules(nullptr);
}

PlayScreenParts AppWiring::PlayScreen() {
    // The choice is made per call, so replacement screens reach only play screens assembled
    // afterwards.
    return {.guide = guide_.PlayScreenGuide(),
            .screens = screensInFront_ ? *screensInFront_ : screens_,
            .navigation = navigation_};
}

}  // namespace Tavrin
