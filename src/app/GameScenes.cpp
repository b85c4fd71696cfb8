/*
 * Registers the builders of the loading, home, play and journey scenes, after the play components
 * and journey screens are installed.
 */
#include "app/AppWiring.h"
#include "game/board/BlockGameManager.h"
#include "game/play/GameScene.h"
#include "ui/home/HomeScene.h"
#include "ui/journey/JourneyScreens.h"
#include "ui/loading/Loading.h"

namespace Tavrin {

void RegisterGameScenes(engine::World& world, AppWiring& wiring, IPlayRecorder* recorder) {
    RegisterPlayComponents();
    InstallJourneyScreens();
    // The wiring is captured by reference and must stay alive as long as this scene can be built.
    world.RegisterScene(kFirstScene, [&wiring](engine::Node& sceneRoot) {
        BuildLoadingScene(sceneRoot, wiring.LoadingScene());
    });
    world.RegisterScene("Home",
                        [&wiring](engine::Node& sceneRoot) { BuildHomeScene(sceneRoot, wiring.Visits()); });
    // PlayScreen() runs at each build, so it picks up the in-game screens set by then. The
    // recorder pointer is fixed at registration and may be null.
    world.RegisterScene("Game", [&wiring, recorder](engine::Node& sceneRoot) {
        BuildGameScene(sceneRoot, wiring.PlayScreen())->recorder = recorder;
    });
    // The journey map on its own (the home screen's journey tab holds the same page).
    world.RegisterScene("Journey", [](engine::Node& sceneRoot) { BuildJourneyScene(sceneRoot); });
}

}  // namespace Tavrin
