#include "app/App.h"
#include "common/Extentions.h"
#include "game/board/BlockGameManager.h"
#include "game/core/GameGloble.h"
#include "game/play/GameScene.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "ui/InGameScreens.h"
#include "ui/journey/JourneyScreens.h"

namespace Tavrin {

namespace {
constexpr double kLoadingTime = 0.5;
}  // namespace

void RegisterGameScenes(engine::World& world, IPlayRecorder* recorder) {
    RegisterPlayComponents();
    InstallInGameScreens();
    InstallJourneyScreens();
    world.RegisterScene("Game", [recorder](engine::Node& sceneRoot) {
        if (BlockGameManager* game = BuildGameScene(sceneRoot)) game->recorder = recorder;
    });
    // The journey map on its own, until the home screen holds it in its journey tab.
    world.RegisterScene("Journey", [](engine::Node& sceneRoot) { BuildJourneyScene(sceneRoot); });
    // Until the loading and home screens exist, the loading scene goes straight into classic play after
    // the loading screen's half second. Handing over is where the loading screen lets the ads start.
    world.RegisterScene(kFirstScene, [](engine::Node& sceneRoot) {
        // The loading screen records the privacy rule as accepted when it starts; the services'
        // start-up waits for that in the countries where the rule applies.
        Orvane::Toolkits::Dispatcher::SetAcceptGdprRule(true);
        engine::Node* loading = sceneRoot.CreateChild("Loading");
        Extentions::DelayDoAction(*loading, kLoadingTime, [] {
            if (auto* dispatcher = Orvane::Toolkits::Dispatcher::Instance()) dispatcher->TryInitAdManager();
            GameGloble::StartNormalGame();
        });
    });
}

}  // namespace Tavrin
