/*
 * Moves a value of a node over time and gives callers a handle that doesn't keep the tween alive.
 * Advance derives the progress from absolute time, waits out the delay and captures the start, and
 * Step applies the eased amount and runs the callbacks. Complete jumps to the end through the same
 * Step, while Drop ends the tween without callbacks. Callbacks may change the tween, so
 * `finished_` is tested again after them.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/TimeTolerance.h"

namespace engine {

Tween::Tween(Node& target, double now, uint64_t frame, double duration)
    : target_(target.Ref()), targetId_(&target), createdAt_(now), createdFrame_(frame), duration_(duration) {}

double Tween::Seconds(float seconds) {
    // Written as a negation so that NaN gives 0 too, like zero and negative values.
    if (!(seconds > 0.0f)) return 0.0;
    // A float 2.7f is 2.70000004768…: above the written moment by more than the tolerance. Its shortest
    // decimal form is the number the game's author wrote.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, seconds);
    double value = seconds;
    std::from_chars(text, written.ptr, value);
    return value;
}

// Null when the node is gone, when it or an ancestor is being destroyed, or when ComponentAlive()
// says no.
Node* Tween::LiveTarget() const {
    Node* node = target_.Get();
    if (!node) return nullptr;
    // Destruction is deferred, and only the node it was asked of is marked until the end of the frame.
    for (const Node* n = node; n; n = n->Parent()) {
        if (n->IsDestroying()) return nullptr;
    }
    return ComponentAlive() ? node : nullptr;
}

void Tween::Advance(Node& target, double now) {
    const double start = createdAt_ + delay_;
    if (!started_) {
        if (now + kMomentTolerance < start) return;
        started_ = true;
        // Captured only once the delay is over, so the tween starts from what the target holds
        // then.
        Capture(target);
    }
    const double end = start + duration_;
    // With a duration of 0 this is true at the first step, which also keeps the division below
    // from dividing by zero.
    const bool last = now + kMomentTolerance >= end;
    const float t = last ? 1.0f : static_cast<float>((now - start) / duration_);
    Step(target, Evaluate(ease_, t), last);
}

void Tween::Complete() {
    if (finished_) return;
    Node* target = LiveTarget();
    if (!target) {
        Drop();
        return;
    }
    if (!started_) {
        started_ = true;
        Capture(*target);
    }
    Step(*target, 1.0f, true);
}

void Tween::Step(Node& target, float k, bool last) {
    Apply(target, k);
    if (onUpdate_) {
        // Moved out for the call, so that the callback may replace itself or kill the tween.
        auto update = std::move(onUpdate_);
        onUpdate_ = nullptr;
        update();
        // Put back only if the callback neither ended the tween nor set a new one.
        if (!finished_ && !onUpdate_) onUpdate_ = std::move(update);
    }
    if (finished_ || !last) return;
    finished_ = true;
    onUpdate_ = nullptr;
    // Emptied before the call, so the action runs at most once.
    if (auto done = std::exchange(onComplete_, nullptr)) done();
}

void Tween::Drop() {
    finished_ = true;
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
}

// --- handle ---

TweenHandle TweenHandle::SetEase(Ease ease) {
    if (auto t = tween_.lock()) t->ease_ = ease;
    return *this;
}

TweenHandle TweenHandle::SetEase(std::string_view easeName) {
    if (auto t = tween_.lock()) {
        if (auto ease = EaseFromName(easeName))
            t->ease_ = *ease;
        else
            Log::Warning("Unknown ease \"" + std::string(easeName) + "\", keeping " + EaseName(t->ease_));
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) {
    // Ignored after the start, since a new delay would shift the running tween's time.
    if (auto t = tween_.lock(); t && !t->started_) t->delay_ = Tween::Seconds(seconds);
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> action) {
    if (auto t = tween_.lock(); t && !t->finished_) t->onComplete_ = std::move(action);
    return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> action) {
    if (auto t = tween_.lock(); t && !t->finished_) t->onUpdate_ = std::move(action);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    auto t = tween_.lock();
    if (!t || t->finished_) return;
    if (complete)
        t->Complete();
    else
        t->Drop();
}

bool TweenHandle::IsActive() const {
    auto t = tween_.lock();
    return t && t->Active();
}

}  // namespace engine
