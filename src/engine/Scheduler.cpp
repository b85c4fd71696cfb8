/*
 * Runs timers and coroutine tasks from one list of entries, visited by two passes of the frame.
 * The adding calls append an entry and hand back a weak handle to it. Tick runs due timers and
 * ready tasks, RunEndOfFrame runs what waits for the frame's end, and both finish with Sweep,
 * which drops finished entries. A task's entry holds its stack of coroutine frames and one wait
 * record: the awaitables write there what the task waits for, and a later pass reads it to decide
 * whether to resume the innermost frame.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/TimeTolerance.h"
#include "engine/World.h"

namespace engine {

struct TimerHandle::Entry {
    enum class Kind { Once, Repeat, EndOfFrame, Task };
    Kind kind = Kind::Once;
    std::weak_ptr<Node> owner;
    std::weak_ptr<Component> component;
    bool boundToComponent = false;
    // The node's deactivation count when the work was added; a different count later means the
    // node was switched off in between, even if it is active again.
    uint64_t ownerDeactivations = 0;
    uint64_t createdFrame = 0;
    double dueAt = 0.0;
    double interval = 0.0;
    std::function<void()> action;
    // The promises of the task's coroutines point at this member, so an entry must stay at one
    // address; the list therefore holds shared pointers, not entries.
    TaskState task;
    bool finished = false;
    // Inside its own callback or step: a cancel then only marks it, and the runner cleans up after.
    bool running = false;

    ~Entry() { DestroyTask(); }
    void DestroyTask() {
        // Innermost step first, so that a step's clean-up can still rely on its caller's locals.
        while (!task.stack.empty()) {
            task.stack.back().destroy();
            task.stack.pop_back();
        }
    }
};

// Drops the callback and its captures at once, but leaves the entry in the list for the next
// Sweep.
void TimerHandle::Cancel() {
    if (auto e = entry_.lock()) {
        e->finished = true;
        e->action = nullptr;
        if (!e->running) e->DestroyTask();
    }
}

bool TimerHandle::Pending() const {
    auto e = entry_.lock();
    return e && !e->finished;
}

Scheduler::~Scheduler() = default;

double Scheduler::Now() const {
    return world_.Time();
}
uint64_t Scheduler::Frame() const {
    return world_.FrameCount();
}

TimerHandle Scheduler::Add(const TimerOwner& owner, std::shared_ptr<Entry> entry) {
    if (owner.node_) {
        entry->owner = owner.node_->shared_from_this();
        entry->ownerDeactivations = owner.node_->DeactivationCount();
    }
    // An owner given as a plain node leaves the component empty and boundToComponent false, so
    // OwnerGone can tell "no component" from "component gone".
    entry->component = owner.component_;
    entry->boundToComponent = owner.bound_;
    entry->createdFrame = Frame();
    TimerHandle handle(entry);
    entries_.push_back(std::move(entry));
    return handle;
}

TimerHandle Scheduler::After(TimerOwner owner, double seconds, std::function<void()> action) {
    auto e = std::make_shared<Entry>();
    e->dueAt = Now() + std::max(0.0, seconds);
    e->action = std::move(action);
    return Add(owner, std::move(e));
}

TimerHandle Scheduler::Every(TimerOwner owner, double interval, std::function<void()> action) {
    auto e = std::make_shared<Entry>();
    e->kind = Entry::Kind::Repeat;
    // An interval of 0 or less becomes 0, which fires once in each Tick.
    e->interval = std::max(0.0, interval);
    e->dueAt = Now() + e->interval;
    e->action = std::move(action);
    return Add(owner, std::move(e));
}

TimerHandle Scheduler::NextFrame(TimerOwner owner, std::function<void()> action) {
    return After(owner, 0.0, std::move(action));
}

TimerHandle Scheduler::AtEndOfFrame(TimerOwner owner, std::function<void()> action) {
    auto e = std::make_shared<Entry>();
    e->kind = Entry::Kind::EndOfFrame;
    e->action = std::move(action);
    return Add(owner, std::move(e));
}

TimerHandle Scheduler::Start(TimerOwner owner, Task task) {
    auto e = std::make_shared<Entry>();
    e->kind = Entry::Kind::Task;
    // An empty task is added already finished: its handle is not pending and the next Sweep
    // removes it.
    if (!task.Valid())
        e->finished = true;
    else {
        auto h = task.Release();
        h.promise().state = &e->task;
        e->task.stack.push_back(h);
        e->task.scheduler = this;
    }
    return Add(owner, std::move(e));
}

// A node that was never set leaves the weak pointer empty, which counts as gone here, so such work
// is dropped on its first visit.
bool Scheduler::OwnerGone(const Entry& e) const {
    if (e.boundToComponent) {
        auto component = e.component.lock();
        if (!component || component->Destroyed()) return true;
    }
    auto owner = e.owner.lock();
    return !owner || owner->IsDestroying() || !owner->GetWorld() ||
           owner->DeactivationCount() != e.ownerDeactivations || !owner->ActiveInHierarchy();
}

void Scheduler::Tick() {
    running_ = true;
    // Callbacks may append entries, so the loop goes by index up to the count at the start: growth
    // can move the list's storage, and newcomers wait for a later pass.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // A plain pointer is enough: entries leave the list only in Sweep, after the loop.
        Entry* e = entries_[i].get();
        if (e->finished || e->createdFrame == Frame()) continue;
        if (OwnerGone(*e)) {
            e->finished = true;
            e->DestroyTask();
            continue;
        }
        switch (e->kind) {
            case Entry::Kind::Once:
                if (Now() + kMomentTolerance >= e->dueAt) {
                    // Marked before the call, so the callback already sees its own handle as no
                    // longer pending.
                    e->finished = true;
                    if (auto action = std::move(e->action)) action();
                }
                break;
            case Entry::Kind::Repeat:
                if (Now() + kMomentTolerance >= e->dueAt) {
                    e->dueAt += e->interval;
                    // Adding the interval keeps the rhythm: due at 5 with interval 1 and run at
                    // 5.3, the next is 6. After a long frame the missed runs are skipped: run at
                    // 7.2, 6 is already past, so the next is 8.2.
                    if (e->dueAt <= Now()) e->dueAt = Now() + e->interval;
                    // Called from a local: a callback that cancels its own timer clears the entry's copy,
                    // not the function that is running.
                    auto action = std::move(e->action);
                    e->action = nullptr;
                    e->running = true;
                    action();
                    e->running = false;
                    if (!e->finished) e->action = std::move(action);
                }
                break;
            case Entry::Kind::Task: {
                const TaskState& s = e->task;
                bool ready = false;
                switch (s.kind) {
                    case TaskState::WaitKind::None:
                        ready = true;
                        break;
                    case TaskState::WaitKind::Seconds:
                        ready = s.frameRequested < Frame() && Now() + kMomentTolerance >= s.wakeAt;
                        break;
                    case TaskState::WaitKind::NextFrame:
                        ready = s.frameRequested < Frame();
                        break;
                    case TaskState::WaitKind::EndOfFrame:
                        break;
                    case TaskState::WaitKind::Condition:
                        // The frame test comes first, so the condition is not called in the frame
                        // that asked for the wait, and after that once per Tick.
                        ready = s.frameRequested < Frame() && s.condition();
                        break;
                }
                if (ready) ResumeTask(*e);
                break;
            }
            case Entry::Kind::EndOfFrame:
                break;
        }
    }
    running_ = false;
    Sweep();
}

// Unlike Tick, there is no test of the creation frame: end-of-frame work added earlier in a frame
// runs at the end of that same frame.
void Scheduler::RunEndOfFrame() {
    running_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->finished) continue;
        const bool endOfFrameTimer = e->kind == Entry::Kind::EndOfFrame;
        const bool endOfFrameTask =
            e->kind == Entry::Kind::Task && e->task.kind == TaskState::WaitKind::EndOfFrame;
        if (!endOfFrameTimer && !endOfFrameTask) continue;
        if (OwnerGone(*e)) {
            e->finished = true;
            e->DestroyTask();
            continue;
        }
        if (endOfFrameTimer) {
            e->finished = true;
            if (auto action = std::move(e->action)) action();
        } else {
            ResumeTask(*e);
        }
    }
    running_ = false;
    Sweep();
}

// Resumes the innermost coroutine until the task waits, ends or is cancelled. When A awaits B, B
// is pushed and runs in the next turn of the loop; when B is done it is popped and A goes on, all
// within one call.
void Scheduler::ResumeTask(Entry& e) {
    TaskState& s = e.task;
    while (!s.stack.empty() && !e.finished) {
        // Cleared before each step, so that a wait found afterwards was set by that step and is
        // not left over from the last one.
        s.kind = TaskState::WaitKind::None;
        auto h = s.stack.back();
        e.running = true;
        h.resume();
        e.running = false;
        if (e.finished) {
            // Cancelled from inside its own step: the frames could not go while they were running.
            e.DestroyTask();
            return;
        }
        if (h.done()) {
            // Copied out first, because the promise goes with the frame that is destroyed below.
            auto error = h.promise().error;
            s.stack.pop_back();
            h.destroy();
            if (error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& ex) {
                    Log::Error(std::string("Task stopped by an exception: ") + ex.what());
                } catch (...) {
                    Log::Error("Task stopped by an exception");
                }
                // An exception ends the whole task: it is not passed to the awaiting coroutine,
                // whose frame is destroyed with the rest.
                e.finished = true;
                e.DestroyTask();
                return;
            }
            continue;  // the caller's step goes on at once
        }
        if (s.kind != TaskState::WaitKind::None) return;  // waiting; a newly awaited step runs at once
    }
    if (s.stack.empty()) e.finished = true;
}

void Scheduler::Sweep() {
    if (running_) return;
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->finished; });
}

size_t Scheduler::PendingCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

std::optional<double> Scheduler::SecondsUntilNextDue() const {
    std::optional<double> soonest;
    auto consider = [&](double at) {
        // Work already overdue counts as 0, not as a negative time.
        const double in = std::max(0.0, at - Now());
        if (!soonest || in < *soonest) soonest = in;
    };
    for (const auto& e : entries_) {
        if (e->finished) continue;
        switch (e->kind) {
            case Entry::Kind::Once:
            case Entry::Kind::Repeat:
                consider(e->dueAt);
                break;
            case Entry::Kind::EndOfFrame:
                consider(Now());
                break;
            case Entry::Kind::Task:
                consider(e->task.kind == TaskState::WaitKind::Seconds ? e->task.wakeAt : Now());
                break;
        }
    }
    return soonest;
}

// --- awaitables ---

void Task::await_suspend(Handle awaiting) {
    TaskState* state = awaiting.promise().state;
    // Ownership of the child's frame moves to the entry's stack. Sharing the state lets a wait
    // inside the child suspend the whole task.
    auto child = Release();
    child.promise().state = state;
    state->stack.push_back(child);
    state->kind = TaskState::WaitKind::None;
}

void Wait::await_suspend(Task::Handle h) const {
    TaskState* s = h.promise().state;
    s->kind = TaskState::WaitKind::Seconds;
    s->wakeAt = s->scheduler->Now() + seconds;
    // Even a wait of 0 seconds, whose wake time has already come, lasts until a later frame.
    s->frameRequested = s->scheduler->Frame();
}

void NextFrame::await_suspend(Task::Handle h) const {
    TaskState* s = h.promise().state;
    s->kind = TaskState::WaitKind::NextFrame;
    s->frameRequested = s->scheduler->Frame();
}

void EndOfFrame::await_suspend(Task::Handle h) const {
    // Needs no frame number: a task that asks during Tick resumes at the end of the same frame,
    // and one that asks again while resumed there has had its turn in that pass.
    h.promise().state->kind = TaskState::WaitKind::EndOfFrame;
}

void WaitUntil::await_suspend(Task::Handle h) const {
    TaskState* s = h.promise().state;
    s->kind = TaskState::WaitKind::Condition;
    s->condition = condition;
    s->frameRequested = s->scheduler->Frame();
}

}  // namespace engine
