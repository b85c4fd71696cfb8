/*
 * Makes the tweens of a world, keeps them in one list and steps them once per tick. Each factory
 * method picks a Tween subclass, and Add stamps it with the world's time and frame, keeps the
 * owning pointer and hands out a handle with a weak one. Tick drops a tween whose target has gone
 * and advances those made in earlier frames, which read their start value through Capture and
 * write through Apply. Kills only mark a tween as finished; the sweep at the end of Tick alone
 * shrinks the list, so callbacks may make and kill tweens while it is being walked.
 */
#include "engine/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace engine {

namespace {

// The overloads let one template body serve floats, vectors and colours. Progress is not clamped
// here, so an overshooting ease passes the end: from 0 to 100 at k = 1.1 gives 110.
float Mix(float a, float b, float k) {
    return a + (b - a) * k;
}
Vec2 Mix(Vec2 a, Vec2 b, float k) {
    return Vec2::Lerp(a, b, k);
}
Color Mix(Color a, Color b, float k) {
    return Color::Lerp(a, b, k);
}

// A value of the node itself, read and written through two plain functions.
template <class V, V (*Get)(const Node&), void (*Set)(Node&, V)>
class NodeTween final : public Tween {
  public:
    NodeTween(Node& node, double now, uint64_t frame, double duration, V end)
        : Tween(node, now, frame, duration), end_(end) {}

  private:
    void Capture(Node& target) override { start_ = Get(target); }
    void Apply(Node& target, float k) override { Set(target, Mix(start_, end_, k)); }
    V start_{};
    V end_;
};

Vec2 CanvasPosition(const Node& n) {
    return n.WorldPosition();
}
void SetCanvasPosition(Node& n, Vec2 p) {
    n.SetWorldPosition(p);
}
Vec2 Anchored(const Node& n) {
    return n.Layout().anchoredPosition;
}
void SetAnchored(Node& n, Vec2 p) {
    n.Layout().anchoredPosition = p;
}
float AnchoredX(const Node& n) {
    return n.Layout().anchoredPosition.x;
}
// Touches x alone, so a tween of y can run on the same node at the same time without either
// undoing the other.
void SetAnchoredX(Node& n, float x) {
    n.Layout().anchoredPosition.x = x;
}
float AnchoredY(const Node& n) {
    return n.Layout().anchoredPosition.y;
}
void SetAnchoredY(Node& n, float y) {
    n.Layout().anchoredPosition.y = y;
}
Vec2 ScaleOf(const Node& n) {
    return n.Layout().localScale;
}
void SetScale(Node& n, Vec2 s) {
    n.Layout().localScale = s;
}
float RotationOf(const Node& n) {
    return n.Layout().localRotation;
}
void SetRotation(Node& n, float degrees) {
    n.Layout().localRotation = degrees;
}
Vec2 SizeOf(const Node& n) {
    return n.Layout().sizeDelta;
}
void SetSize(Node& n, Vec2 s) {
    n.Layout().sizeDelta = s;
}

using CanvasMove = NodeTween<Vec2, CanvasPosition, SetCanvasPosition>;
using AnchoredMove = NodeTween<Vec2, Anchored, SetAnchored>;
using AnchoredMoveX = NodeTween<float, AnchoredX, SetAnchoredX>;
using AnchoredMoveY = NodeTween<float, AnchoredY, SetAnchoredY>;
using ScaleTween = NodeTween<Vec2, ScaleOf, SetScale>;
using RotateTween = NodeTween<float, RotationOf, SetRotation>;
using SizeTween = NodeTween<Vec2, SizeOf, SetSize>;

// A value of a component, which may be destroyed on its own before its node.
template <class C, class V, V (*Get)(const C&), void (*Set)(C&, V)>
class ComponentTween final : public Tween {
  public:
    ComponentTween(Node& node, double now, uint64_t frame, double duration, C& component, V end)
        : Tween(node, now, frame, duration), component_(&component), end_(end) {}

  private:
    // This answer feeds the target check that Tick makes before Advance, which is why Capture and
    // Apply below can follow component_ without testing it for null.
    bool ComponentAlive() const override { return component_.Alive(); }
    void Capture(Node&) override { start_ = Get(*component_.Get()); }
    void Apply(Node&, float k) override { Set(*component_.Get(), Mix(start_, end_, k)); }
    Ref<C> component_;
    V start_{};
    V end_;
};

template <class C>
float AlphaOf(const C& c) {
    return c.color.a;
}
template <class C>
void SetAlpha(C& c, float a) {
    c.color.a = a;
}
template <class C>
Color ColorOf(const C& c) {
    return c.color;
}
template <class C>
void SetColor(C& c, Color color) {
    c.color = color;
}
float FillOf(const Image& i) {
    return i.fillAmount;
}
void SetFill(Image& i, float amount) {
    i.fillAmount = amount;
}

using ImageAlpha = ComponentTween<Image, float, AlphaOf<Image>, SetAlpha<Image>>;
using TextAlpha = ComponentTween<Text, float, AlphaOf<Text>, SetAlpha<Text>>;
using ImageColor = ComponentTween<Image, Color, ColorOf<Image>, SetColor<Image>>;
using TextColor = ComponentTween<Text, Color, ColorOf<Text>, SetColor<Text>>;
using ImageFill = ComponentTween<Image, float, FillOf, SetFill>;

class FunctionTween final : public Tween {
  public:
    FunctionTween(Node& owner, double now, uint64_t frame, double duration, float from, float to,
                  std::function<float()> getter, std::function<void(float)> setter)
        : Tween(owner, now, frame, duration),
          from_(from),
          to_(to),
          getter_(std::move(getter)),
          setter_(std::move(setter)) {}

  private:
    // Value passes an empty getter and keeps its own from_; To passes a getter, whose answer
    // replaces the 0 it was built with.
    void Capture(Node&) override {
        if (getter_) from_ = getter_();
    }
    void Apply(Node&, float k) override {
        if (setter_) setter_(Mix(from_, to_, k));
    }
    float from_;
    float to_;
    std::function<float()> getter_;
    std::function<void(float)> setter_;
};

class ShakeTween final : public Tween {
  public:
    ShakeTween(Node& node, double now, uint64_t frame, double duration, float strength, int vibrato,
               float randomness)
        : Tween(node, now, frame, duration),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(randomness) {}

  private:
    void Capture(Node& target) override {
        origin_ = target.Layout().anchoredPosition;
        // Points to pass through, from the origin back to it; the middle ones swing to and fro with less
        // and less reach. A generator of its own keeps the game's random sequence untouched.
        const double seconds = Duration();
        // At least two segments, so that there is a middle point and segments - 1 below is never
        // zero. With vibrato 10, 0.5 seconds gives 5 segments and 6 points, while 0.1 seconds
        // gives 1, raised to 2.
        const int segments = std::max(2, static_cast<int>(vibrato_ * seconds));
        RandomGenerator random(Random::FreshSeed());
        float angle = random.Range(0.0f, 360.0f);
        points_.assign(static_cast<size_t>(segments) + 1, Vec2{});
        for (int i = 1; i < segments; ++i) {
            // The first swing goes in a random direction and each later one turns about from the
            // one before: after 30 degrees with randomness 90, the next lies between 120 and 300.
            // The angle may grow past 360, which makes no difference to sine and cosine.
            if (i > 1) angle += 180.0f + random.Range(-randomness_, randomness_);
            // Falls evenly over the middle points: with 5 segments the factors are 1, 0.75, 0.5
            // and 0.25. The first and last points are not filled here and stay zero, so the shake
            // starts and ends at the origin.
            const float reach =
                strength_ * (1.0f - static_cast<float>(i - 1) / static_cast<float>(segments - 1));
            const float radians = angle * std::numbers::pi_v<float> / 180.0f;
            points_[static_cast<size_t>(i)] = Vec2{std::cos(radians), std::sin(radians)} * reach;
        }
    }
    void Apply(Node& target, float k) override {
        const int segments = static_cast<int>(points_.size()) - 1;
        // Clamped because there are no points beyond the ends; while an ease overshoots, the node
        // rests at its origin.
        const float along = std::clamp(k, 0.0f, 1.0f) * static_cast<float>(segments);
        // At k = 1 along equals segments, and without this limit the read of points_[i + 1] would
        // run past the end. For 5 segments it gives i = 4 and u = 1, which is the last point
        // exactly.
        const int i = std::min(static_cast<int>(along), segments - 1);
        const float u = along - static_cast<float>(i);
        const float eased = 1.0f - (1.0f - u) * (1.0f - u);
        const Vec2 offset =
            Vec2::Lerp(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(i) + 1], eased);
        target.Layout().anchoredPosition = origin_ + offset;
    }

    float strength_;
    int vibrato_;
    float randomness_;
    Vec2 origin_{};
    std::vector<Vec2> points_;
};

}  // namespace

TweenRunner::TweenRunner(World& world) : world_(world) {}
TweenRunner::~TweenRunner() = default;

template <class T, class... Args>
TweenHandle TweenRunner::Add(Node& target, float duration, Args&&... args) {
    auto tween = std::make_shared<T>(target, world_.Time(), world_.FrameCount(), Tween::Seconds(duration),
                                     std::forward<Args>(args)...);
    // Taken before the move below, which leaves tween empty. The handle owns nothing, so it
    // doesn't keep an ended tween in memory once the list lets go.
    TweenHandle handle{std::weak_ptr<Tween>(tween)};
    tweens_.push_back(std::move(tween));
    return handle;
}

template <class T, class C, class V>
TweenHandle TweenRunner::AddFor(C& component, float duration, V end) {
    // A component off any node (or already destroyed) has nothing to tween.
    if (component.Destroyed() || !component.GetNode()) return {};
    return Add<T>(*component.GetNode(), duration, component, end);
}

TweenHandle TweenRunner::Move(Node& node, Vec2 canvasTarget, float duration) {
    return Add<CanvasMove>(node, duration, canvasTarget);
}
TweenHandle TweenRunner::MoveAnchored(Node& node, Vec2 target, float duration) {
    return Add<AnchoredMove>(node, duration, target);
}
TweenHandle TweenRunner::MoveAnchoredX(Node& node, float x, float duration) {
    return Add<AnchoredMoveX>(node, duration, x);
}
TweenHandle TweenRunner::MoveAnchoredY(Node& node, float y, float duration) {
    return Add<AnchoredMoveY>(node, duration, y);
}
TweenHandle TweenRunner::Scale(Node& node, Vec2 target, float duration) {
    return Add<ScaleTween>(node, duration, target);
}
TweenHandle TweenRunner::Scale(Node& node, float target, float duration) {
    return Add<ScaleTween>(node, duration, Vec2{target, target});
}
TweenHandle TweenRunner::Rotate(Node& node, float degrees, float duration) {
    return Add<RotateTween>(node, duration, degrees);
}
TweenHandle TweenRunner::Size(Node& node, Vec2 target, float duration) {
    return Add<SizeTween>(node, duration, target);
}
TweenHandle TweenRunner::Fade(Image& image, float alpha, float duration) {
    return AddFor<ImageAlpha>(image, duration, alpha);
}
TweenHandle TweenRunner::Fade(Text& text, float alpha, float duration) {
    return AddFor<TextAlpha>(text, duration, alpha);
}
TweenHandle TweenRunner::Fade(Image& image, Color target, float duration) {
    return AddFor<ImageColor>(image, duration, target);
}
TweenHandle TweenRunner::Fade(Text& text, Color target, float duration) {
    return AddFor<TextColor>(text, duration, target);
}
TweenHandle TweenRunner::Fill(Image& image, float amount, float duration) {
    return AddFor<ImageFill>(image, duration, std::clamp(amount, 0.0f, 1.0f));
}
TweenHandle TweenRunner::Value(Node& owner, float from, float to, float duration,
                               std::function<void(float)> setter) {
    return Add<FunctionTween>(owner, duration, from, to, std::function<float()>{}, std::move(setter));
}
TweenHandle TweenRunner::To(Node& owner, std::function<float()> getter, std::function<void(float)> setter,
                            float to, float duration) {
    return Add<FunctionTween>(owner, duration, 0.0f, to, std::move(getter), std::move(setter));
}
TweenHandle TweenRunner::ShakePosition(Node& node, float duration, float strength, int vibrato,
                                       float randomness) {
    // Even progress gives each segment the same share of the time, since Apply already eases the
    // way to each point. A caller's own SetEase comes later in the chain and replaces this one.
    return Add<ShakeTween>(node, duration, strength, vibrato, randomness).SetEase(Ease::Linear);
}

// Finished tweens stay in the list for Tick to sweep, so this may be called from a callback inside
// Tick without shifting the entries being walked.
size_t TweenRunner::KillTweens(Node& node, bool complete) {
    size_t killed = 0;
    // Completions may add tweens; those are not this call's business.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = *tweens_[i];
        // The address alone is no proof: a new node may lie where a destroyed one did, and an old
        // tween would then match it by targetId_. The ref tells the two apart.
        if (t.targetId_ != &node || t.finished_ || t.target_.Get() != &node) continue;
        // Asked before the call below ends the tween. One whose component has gone is still
        // handled, but not counted.
        if (t.TargetAlive()) ++killed;
        if (complete)
            t.Complete();
        else
            t.Drop();
    }
    return killed;
}

bool TweenRunner::IsTweening(const Node& node) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
        return t->targetId_ == &node && t->target_.Get() == &node && t->Active();
    });
}

// Counts rather than taking the size of the list, which also holds killed tweens and those of gone
// targets until the next sweep.
size_t TweenRunner::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const std::shared_ptr<Tween>& t) { return t->Active(); }));
}

void TweenRunner::Tick(float) {
    const double now = world_.Time();
    const uint64_t frame = world_.FrameCount();
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Only the sweep below removes entries, so the tween outlives its own callbacks.
        Tween& t = *tweens_[i];
        // The frame check holds back tweens made earlier in this same frame, for example in an
        // Update.
        if (t.finished_ || t.createdFrame_ == frame) continue;
        Node* target = t.LiveTarget();
        if (!target) {
            // Target might have been destroyed by a callback earlier in this pass; that is expected.
            t.Drop();
            continue;
        }
        t.Advance(*target, now);
    }
    // Waits until after the loop, as removing an entry inside it would shift the rest and could
    // free a tween whose callback is still running.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->finished_; });
}

}  // namespace engine
