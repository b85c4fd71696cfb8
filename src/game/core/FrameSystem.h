#pragma once

namespace Tavrin {

/// A game system registered with the game object's system group (the level system, the guide).
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    /// Called once, right after the system is registered. The game object is still being made at that
    /// moment: an Init must not ask for Game::Instance().
    virtual void Init() = 0;
    /// Called when the system is unregistered.
    virtual void Destroy() = 0;
};

}  // namespace Tavrin
