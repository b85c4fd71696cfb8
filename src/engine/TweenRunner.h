#pragma once

namespace engine {

class World;

/// Runs every tween of a world once per frame (filled in by the tween work).
class TweenRunner {
public:
    explicit TweenRunner(World& world) : world_(world) {}
    void Tick(float deltaTime);

private:
    World& world_;
};

}  // namespace engine
