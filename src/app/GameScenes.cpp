#include "app/App.h"

namespace Tavrin {

void RegisterGameScenes(engine::World& world) {
    // The loading scene hands over to the home screen once the game's screens exist.
    world.RegisterScene(kFirstScene, [](engine::Node&) {});
}

}  // namespace Tavrin
