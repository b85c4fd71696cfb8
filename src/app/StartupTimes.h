#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class World;
}

namespace Tavrin {

/// --startup-times: the moments the window first shows a frame, and first shows a frame of the screen a
/// player can use (home, or the game the loading scene went into), written as microseconds of the wall
/// clock for bench/startup_times.sh. That screen counts once it has had its first frame's update, so
/// that it shows what its start set up; the run ends there.
class StartupTimes {
  public:
    explicit StartupTimes(std::FILE* out) : out_(out) {}

    /// Before a frame's step: which scene the frame runs in.
    void FrameStarting(const engine::World& world);
    /// After the frame, with the frames the window has shown so far; false once the usable screen has
    /// been shown.
    bool FrameEnded(uint64_t framesShown);

    /// Microseconds since 1970 now.
    static int64_t WallMicroseconds();

  private:
    std::FILE* out_;
    std::string scene_;
    uint64_t shown_ = 0;
};

}  // namespace Tavrin
