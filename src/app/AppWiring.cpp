#include "app/AppWiring.h"

#include <utility>

#include "game/core/Game.h"

namespace Tavrin {

namespace {
constexpr const char* kHomeScene = "Home";
}  // namespace

bool SceneNavigation::HasHome() const {
    return world_.HasScene(kHomeScene);
}

void SceneNavigation::OpenHome() {
    world_.LoadSceneAsync(kHomeScene);
}

bool SceneNavigation::HasDailyScreen() const {
    return true;
}

void SceneNavigation::OpenDailyScreen(const engine::DateTime& date, std::function<void()> onChallenge) {
    daily_.OpenFromPauseMenu(date, std::move(onChallenge));
}

AppWiring::AppWiring(engine::World& world, IGameReplays& replays)
    : navigation_(world, daily_.Screens()),
      screens_(navigation_, replays),
      modules_{.guide = guide_, .props = props_, .ads = ads_, .daily = &daily_} {
    Game::UseModules(&modules_);
}

AppWiring::~AppWiring() {
    Game::UseModules(nullptr);
}

PlayScreenParts AppWiring::PlayScreen() {
    return {.guide = guide_.PlayScreenGuide(),
            .screens = screensInFront_ ? *screensInFront_ : screens_,
            .navigation = navigation_};
}

}  // namespace Tavrin
