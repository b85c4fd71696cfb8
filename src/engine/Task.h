#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Scheduler;
struct TaskState;

/// A multi-step sequence written as a C++20 coroutine. A Task does nothing until it is started through
/// Scheduler::Start (or awaited inside another task), and it belongs to an owner (a node, or a component
/// and its node): when the owner is deactivated or destroyed, or the task is cancelled, the coroutine is
/// destroyed where it stands, running its locals' destructors. A step may cancel its own task; the frames
/// then go once that step has returned to the scheduler.
///
///     engine::Task Blink(engine::Node* n) {
///         co_await engine::Wait(0.2);
///         n->SetActive(false);
///         co_await engine::NextFrame();
///         n->SetActive(true);
///     }
class Task {
  public:
    struct promise_type {
        TaskState* state = nullptr;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }
    bool Valid() const { return static_cast<bool>(handle_); }
    /// Gives up ownership of the coroutine frame.
    Handle Release() { return std::exchange(handle_, {}); }

    /// Awaiting a task runs it as a step of the awaiting one, under the same owner.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

  private:
    explicit Task(Handle h) : handle_(h) {}
    Handle handle_;
};

/// What a suspended task waits for.
struct TaskState {
    enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Condition };
    WaitKind kind = WaitKind::None;
    double wakeAt = 0.0;
    uint64_t frameRequested = 0;
    std::function<bool()> condition;
    // The innermost running step last; finished steps are popped and their parent resumed.
    std::vector<Task::Handle> stack;
    Scheduler* scheduler = nullptr;
};

/// Suspends the task for `seconds` of game time: it resumes in the first frame whose time has reached
/// the moment it asked for (never in the frame it asked).
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's timer phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in this frame's end-of-frame phase (after the tweens).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first timer phase (from the next frame on) in which `condition` is true.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
