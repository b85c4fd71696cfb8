#pragma once

namespace engine {

class World;

/// Pointer input of a world (filled in by the input work).
class InputSystem {
public:
    explicit InputSystem(World& world) : world_(world) {}
    /// Input phase of a frame: delivers the pointer events queued since the last frame.
    void Dispatch();

private:
    World& world_;
};

}  // namespace engine
