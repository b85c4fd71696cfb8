#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class World;
class Image;
class Text;

/// Makes and runs the tweens of a world; World ticks it once per frame, after the timers. Each tween is
/// made through its target node (or a component on it) and holds only a weak reference to it; see Tween
/// for timing and lifetime. Durations and delays are in seconds; tweens without SetEase use kDefaultEase.
///
/// Tweens may be made, killed or completed from anywhere, completion callbacks included: killed tweens
/// are marked and swept after the frame's pass, and tweens made during the pass start with the next frame.
/// A callback may kill its own tween. A tween a game starts belongs to that game: it is made through a
/// node of the game (and dies with it), or killed through its handle when the game restarts or ends
/// (docs/engine.md).
class TweenRunner {
  public:
    explicit TweenRunner(World& world);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// Moves the node's pivot to `canvasTarget` (canvas layout units), whatever its parents do meanwhile.
    TweenHandle Move(Node& node, Vec2 canvasTarget, float duration);
    /// Drives the anchored position (the parent's layout units), both axes or one.
    TweenHandle MoveAnchored(Node& node, Vec2 target, float duration);
    TweenHandle MoveAnchoredX(Node& node, float x, float duration);
    TweenHandle MoveAnchoredY(Node& node, float y, float duration);
    TweenHandle Scale(Node& node, Vec2 target, float duration);
    TweenHandle Scale(Node& node, float target, float duration);
    /// Turns the node to `degrees` (counter-clockwise), straight from its angle at the start, with no
    /// wrapping: from 0 to −90 turns a quarter clockwise, from 0 to 270 three quarters the other way.
    TweenHandle Rotate(Node& node, float degrees, float duration);
    /// Drives the layout size (sizeDelta).
    TweenHandle Size(Node& node, Vec2 target, float duration);
    /// Fades the alpha only, or the whole colour (alpha included).
    TweenHandle Fade(Image& image, float alpha, float duration);
    TweenHandle Fade(Text& text, float alpha, float duration);
    TweenHandle Fade(Image& image, Color target, float duration);
    TweenHandle Fade(Text& text, Color target, float duration);
    /// Drives the fill amount to `amount`, clamped to 0 … 1.
    TweenHandle Fill(Image& image, float amount, float duration);
    /// Drives any float from `from` to `to` through `setter`; the tween belongs to `owner` and dies with it.
    TweenHandle Value(Node& owner, float from, float to, float duration, std::function<void(float)> setter);
    /// As Value, with the start read through `getter` when the tween starts.
    TweenHandle To(Node& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration);
    /// Shakes the anchored position around where it is at the start and puts it back there at the end:
    /// about `vibrato` shakes a second, each turning round by 180° ± up to `randomness` degrees, their
    /// reach (in the parent's layout units) falling from `strength` to nothing. Linear unless eased.
    TweenHandle ShakePosition(Node& node, float duration, float strength, int vibrato = 10,
                              float randomness = 90);

    /// Kills every tween whose target is `node` (or a component on it), optionally completing each in the
    /// order they were made. Answers how many were still active.
    size_t KillTweens(Node& node, bool complete = false);
    /// Whether any active tween targets `node`.
    bool IsTweening(const Node& node) const;
    /// Tweens waiting for their delay or running (a frame loop that finds none may sleep).
    size_t ActiveCount() const;

    /// The tween phase of a frame. Progress comes from world time; the frame time is not needed.
    void Tick(float deltaTime);

  private:
    template <class T, class... Args>
    TweenHandle Add(Node& target, float duration, Args&&... args);
    template <class T, class C, class V>
    TweenHandle AddFor(C& component, float duration, V end);

    World& world_;
    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine
