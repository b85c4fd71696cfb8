/*
 * Times the start of a run: FrameStarting notes the scene before a frame, and FrameEnded, called
 * after it, writes the wall-clock time when the window has shown a new frame and answers whether
 * to go on.
 */
#include "app/StartupTimes.h"

#include <chrono>

#include "app/AppWiring.h"
#include "engine/World.h"

namespace Tavrin {

int64_t StartupTimes::WallMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void StartupTimes::FrameStarting(const engine::World& world) {
    // Empty during a load, and FrameEnded does not count an empty name as usable.
    scene_ = world.IsLoadingScene() ? "" : world.ActiveSceneName();
}

bool StartupTimes::FrameEnded(uint64_t framesShown) {
    const bool shown = framesShown > shown_;
    shown_ = framesShown;
    if (!shown) return true;
    const int64_t now = WallMicroseconds();
    if (framesShown == 1) std::fprintf(out_, "first frame shown: %lld\n", static_cast<long long>(now));
    const bool usable = !scene_.empty() && scene_ != kFirstScene;
    if (usable)
        std::fprintf(out_, "first usable screen shown: %lld %s\n", static_cast<long long>(now),
                     scene_.c_str());
    std::fflush(out_);
    return !usable;
}

}  // namespace Tavrin
