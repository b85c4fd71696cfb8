#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Node.h"
#include "engine/Task.h"

namespace engine {

class World;

/// Cancels a timer or a task. Copyable; cancelling twice, or after the work ran, does nothing.
class TimerHandle {
  public:
    TimerHandle() = default;
    void Cancel();
    /// Still waiting to run (or, for a task or a repeating timer, still running).
    bool Pending() const;

  private:
    friend class Scheduler;
    struct Entry;
    explicit TimerHandle(std::weak_ptr<Entry> e) : entry_(std::move(e)) {}
    std::weak_ptr<Entry> entry_;
};

/// What a timer or task belongs to: a node, or a component on a node. Work bound to a component ends
/// with the component as well as with its node, so a callback that uses the component (`this`) never
/// runs after the component is destroyed, even while its node lives on.
class TimerOwner {
  public:
    TimerOwner(Node& node) : node_(&node) {}  // NOLINT: implicit on purpose, owners are passed as is
    TimerOwner(Component& component)          // NOLINT: as above
        : node_(component.GetNode()), component_(component.weak_from_this()), bound_(true) {}

  private:
    friend class Scheduler;
    Node* node_;
    std::weak_ptr<Component> component_;
    bool bound_ = false;
};

/// Timers and coroutine tasks, each bound to an owner (a node, or a component and its node). Work is
/// dropped, without running, once its owner is destroyed or its node stops being active in the hierarchy
/// (even if it becomes active again). Work for a component that has no node is never run.
///
/// Lifetimes: the scheduler is safe to change while it runs. Work added meanwhile starts with the next
/// frame; cancelled work is marked and swept after the pass. A callback may cancel its own timer (a
/// repeating one included) or the task it runs in, and may destroy its owner: what it is running stays
/// alive until it returns. Whatever a game starts here is owned by that game's objects (its scene, its
/// board, its popup) and ends when the game restarts or ends: cancel it through the handle, or bind it
/// to an object that goes away with the game.
class Scheduler {
  public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();

    /// Runs `action` once, in the first frame whose time has reached now + `seconds`.
    TimerHandle After(TimerOwner owner, double seconds, std::function<void()> action);
    /// Runs `action` every `interval` seconds until cancelled or dropped.
    TimerHandle Every(TimerOwner owner, double interval, std::function<void()> action);
    /// Runs `action` in the next frame.
    TimerHandle NextFrame(TimerOwner owner, std::function<void()> action);
    /// Runs `action` at the end of this frame (after the tweens).
    TimerHandle AtEndOfFrame(TimerOwner owner, std::function<void()> action);
    /// Starts a coroutine; its first step runs in the next frame's timer phase.
    TimerHandle Start(TimerOwner owner, Task task);

    /// Timer phase of a frame.
    void Tick();
    /// End-of-frame phase.
    void RunEndOfFrame();
    size_t PendingCount() const;
    /// Seconds until the earliest waiting timer or task needs a frame: 0 when one runs next frame
    /// (next-frame/end-of-frame work, tasks waiting a frame or a condition); nullopt when nothing waits.
    std::optional<double> SecondsUntilNextDue() const;
    double Now() const;
    uint64_t Frame() const;

  private:
    friend struct Wait;
    friend struct NextFrame;
    friend struct EndOfFrame;
    friend struct WaitUntil;
    using Entry = TimerHandle::Entry;

    TimerHandle Add(const TimerOwner& owner, std::shared_ptr<Entry> entry);
    bool OwnerGone(const Entry& e) const;
    void RunEntry(Entry& e);
    void ResumeTask(Entry& e);
    void Sweep();

    World& world_;
    std::vector<std::shared_ptr<Entry>> entries_;
    bool running_ = false;
};

}  // namespace engine
