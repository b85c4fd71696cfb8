#pragma once
#include <functional>

#include "engine/Scheduler.h"

namespace Orvane::Toolkits {

/// Brings the answers of outside services onto the main loop. Desktop back-ends and fakes post their
/// completions here, so a callback never runs inside the call that asked for it but in a later frame,
/// exactly like a platform service whose result is marshalled back to the main thread.
class MainLoop {
  public:
    /// Runs `action` in the first frame at least `delaySeconds` of game time from now (0: the next
    /// frame), on a node under the current world's persistent root. Without a world the action runs at
    /// once. The action is dropped when its world goes away first.
    static engine::TimerHandle Post(std::function<void()> action, double delaySeconds = 0.0);
    /// The node that owns posted work in the current world ("[Orvane Services]"), made when first
    /// needed; null without a world.
    static engine::Node* ServiceNode();
};

}  // namespace Orvane::Toolkits
