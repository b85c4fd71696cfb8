#include "app/StateDump.h"

#include "app/App.h"
#include "engine/WallClock.h"

namespace Tavrin {

nlohmann::json BuildStateDump(App& app) {
    engine::World& world = app.World();
    nlohmann::json dump;
    dump["scene"] = world.ActiveSceneName();
    dump["frame"] = world.FrameCount();
    dump["time"] = world.Time();
    dump["now"] = engine::WallClock::Now().ToString();
    return dump;
}

}  // namespace Tavrin
