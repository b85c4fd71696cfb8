#pragma once
#include <memory>

namespace engine {

/// Asks the window's loop for every frame while it lives: for what moves or counts frame by frame
/// outside the tweens and timers (a finger resting on a slot, a countdown on screen, a wait for work
/// done elsewhere). An idle loop otherwise sleeps until the next due timer or event.
///
/// Made by World::RequestFrames. Move-only; dropping it or Release ends the request, and it may outlive
/// its world.
class FrameRequest {
  public:
    FrameRequest() = default;
    FrameRequest(FrameRequest&& other) noexcept : count_(std::move(other.count_)) {}
    FrameRequest& operator=(FrameRequest&& other) noexcept;
    FrameRequest(const FrameRequest&) = delete;
    FrameRequest& operator=(const FrameRequest&) = delete;
    ~FrameRequest() { Release(); }

    void Release();
    bool Active() const { return !count_.expired(); }

  private:
    friend class World;
    explicit FrameRequest(const std::shared_ptr<int>& count) : count_(count) { ++*count; }
    std::weak_ptr<int> count_;
};

}  // namespace engine
