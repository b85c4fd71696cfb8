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

/// Timers and coroutine tasks, each bound to an owner node. Work is dropped, without running, once its
/// owner is destroyed or stops being active in the hierarchy (even if it becomes active again).
/// Work added while the scheduler runs starts with the next frame; cancelled work is marked and swept.
class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();

    /// Runs `action` once, in the first frame whose time has reached now + `seconds`.
    TimerHandle After(Node& owner, double seconds, std::function<void()> action);
    /// Runs `action` every `interval` seconds until cancelled or dropped.
    TimerHandle Every(Node& owner, double interval, std::function<void()> action);
    /// Runs `action` in the next frame.
    TimerHandle NextFrame(Node& owner, std::function<void()> action);
    /// Runs `action` at the end of this frame (after the tweens).
    TimerHandle AtEndOfFrame(Node& owner, std::function<void()> action);
    /// Starts a coroutine; its first step runs in the next frame's timer phase.
    TimerHandle Start(Node& owner, Task task);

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

    TimerHandle Add(Node& owner, std::shared_ptr<Entry> entry);
    bool OwnerGone(const Entry& e) const;
    void RunEntry(Entry& e);
    void ResumeTask(Entry& e);
    void Sweep();

    World& world_;
    std::vector<std::shared_ptr<Entry>> entries_;
    bool running_ = false;
};

}  // namespace engine
