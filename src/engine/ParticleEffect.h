#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class EffectEndAction {
    /// The node stays as it is.
    None,
    /// The node is deactivated.
    Hide,
    /// The node is destroyed.
    Destroy,
};

/// A particle effect stand-in (sparkles, bursts, glows). The logic is its timing; the SDL front end
/// draws simple particles from the look fields, headless ignores them.
///
/// With `playOnEnable` it plays each time its node becomes active (the usual way an effect is shown:
/// activate a copy of it). A play lasts `duration` seconds (particles included); then, unless `loop` is
/// set, it stops and `endAction` applies. Time advances in Update with the frame time, only while active.
class ParticleEffect : public ComponentOf<ParticleEffect> {
  public:
    ParticleEffect() = default;
    /// Copies the authored fields, not the play state nor playCount.
    ParticleEffect(const ParticleEffect& other);
    const char* TypeName() const override { return "ParticleEffect"; }

    // --- timing ---
    float duration = 1.0f;
    bool loop = false;
    bool playOnEnable = true;
    EffectEndAction endAction = EffectEndAction::None;

    // --- look (for the front end) ---
    /// A picture for each particle; empty: a soft dot.
    std::string sprite;
    Color color = Color::White();
    /// The colour particles fade to at the end of their life.
    Color endColor = {1, 1, 1, 0};
    /// Particles emitted over one play.
    int count = 20;
    /// Layout units per second, outward from the node's pivot.
    float speed = 300.0f;
    /// Seconds each particle lives.
    float lifetime = 0.6f;
    /// Edge length of a particle in layout units.
    float size = 24.0f;
    /// Degrees of the emission cone, centred on `direction` (360: all around).
    float spread = 360.0f;
    /// Degrees, counter-clockwise from the x axis.
    float direction = 90.0f;
    /// Layout units per second², added along -y.
    float gravity = 0.0f;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Seconds since the current (or last) play started.
    double Elapsed() const { return elapsed_; }
    /// How many times Play started it.
    int PlayCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

  private:
    bool playing_ = false;
    double elapsed_ = 0.0;
    int playCount_ = 0;
};

}  // namespace engine
