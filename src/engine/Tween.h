#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Ease.h"
#include "engine/Node.h"

namespace engine {

class TweenRunner;

/// One tween: a value of a target node (or of one of its components) driven from the value it has when
/// the tween starts to a fixed end value. Made only by TweenRunner, which owns it; everyone else holds a
/// TweenHandle.
///
/// Timing follows world time, like the scheduler: a tween made at time T with delay D and duration d
/// captures its start value in the first frame at or after T + D, and sets its end value and runs its
/// completion in the first frame at or after T + D + d; it never moves in the frame it was made in. It
/// keeps running while its target is inactive; once the target (or the tweened component) is destroyed,
/// or marked for destruction, it stops without touching anything or calling back.
class Tween {
  public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Waiting for its delay or running, and its target still there.
    bool Active() const { return !finished_ && TargetAlive(); }
    bool Started() const { return started_; }

  protected:
    Tween(Node& target, double now, uint64_t frame, double duration);
    /// Reads the start value from the target; runs once, when the delay is over.
    virtual void Capture(Node& target) = 0;
    /// Puts the target at eased progress `k` (0 the start value, 1 the end value; Back and Elastic
    /// go beyond both).
    virtual void Apply(Node& target, float k) = 0;
    /// For tweens of a component: whether that component still exists.
    virtual bool ComponentAlive() const { return true; }
    double Duration() const { return duration_; }

  private:
    friend class TweenRunner;
    friend class TweenHandle;

    /// A float number of seconds as the decimal it was written as (0.3f → 0.3), so that float settings
    /// land on the frame their written value names.
    static double Seconds(float seconds);
    /// The target, or null once it (or the tweened component) is gone or going.
    Node* LiveTarget() const;
    bool TargetAlive() const { return LiveTarget() != nullptr; }
    void Advance(Node& target, double now);
    /// Jumps to the end and calls back at once (a kill that completes).
    void Complete();
    /// Sets the value of progress `k`; on the last step the tween ends and its completion runs.
    void Step(Node& target, float k, bool last);
    /// Ends without calling back, and lets go of the callbacks (and what they hold) at once.
    void Drop();

    NodeRef target_;
    const Node* targetId_;  // only compared, never followed: the ref says whether it is still there
    double createdAt_;
    uint64_t createdFrame_;
    double delay_ = 0.0;
    double duration_;
    Ease ease_ = kDefaultEase;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    bool started_ = false;
    bool finished_ = false;
};

/// A copyable handle of a tween. Every call on a handle whose tween has ended (or on an empty handle)
/// does nothing, so killing twice or after completion is harmless. Setters answer the handle, to chain:
///     world.Tweens().Scale(node, 1.1f, 0.3f).SetEase(Ease::OutQuart).OnComplete([] { … });
class TweenHandle {
  public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease);
    /// By name ("OutBack"); an unknown name is logged and the ease stays as it was.
    TweenHandle SetEase(std::string_view easeName);
    /// Seconds to wait before starting, counted from the tween's creation. Only before it has started.
    TweenHandle SetDelay(float seconds);
    /// Runs once when the tween reaches its end (also through Kill(true)); never for a tween that was
    /// killed without completing or whose target went away.
    TweenHandle OnComplete(std::function<void()> action);
    /// Runs after every change of the value, the last one included.
    TweenHandle OnUpdate(std::function<void()> action);

    /// Stops the tween where it is; with `complete`, first jumps to the end value and runs the completion.
    void Kill(bool complete = false);
    /// Waiting for its delay or running.
    bool IsActive() const;

  private:
    friend class TweenRunner;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
