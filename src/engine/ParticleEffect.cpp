/*
 * Runs the clock of one play at a time: Play rewinds it, Update adds frame time until the duration
 * is reached, and the end action is then applied to the node.
 */
#include "engine/ParticleEffect.h"

#include "engine/Node.h"
#include "engine/TimeTolerance.h"

namespace engine {

// A new authored field must be added to this list too, or a copy silently gets its default.
ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : ComponentOf<ParticleEffect>(other),
      duration(other.duration),
      loop(other.loop),
      playOnEnable(other.playOnEnable),
      endAction(other.endAction),
      sprite(other.sprite),
      color(other.color),
      endColor(other.endColor),
      count(other.count),
      speed(other.speed),
      lifetime(other.lifetime),
      size(other.size),
      spread(other.spread),
      direction(other.direction),
      gravity(other.gravity) {}

void ParticleEffect::Play() {
    playing_ = true;
    elapsed_ = 0.0;
    ++playCount_;
}

void ParticleEffect::Stop() {
    playing_ = false;
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

// Particles don't live on in a hidden node: showing it again starts afresh.
void ParticleEffect::OnDisable() {
    playing_ = false;
}

void ParticleEffect::Update(float deltaTime) {
    if (!playing_) return;
    elapsed_ += deltaTime;
    // The tolerance ends a play whose summed steps fall just short of duration. A loop leaves
    // here, so elapsed_ keeps growing without wrapping.
    if (loop || elapsed_ + kAnimationTolerance < duration) return;
    // Cleared before the end action, so the play is already over when the node changes.
    playing_ = false;
    Node* node = GetNode();
    if (!node) return;
    switch (endAction) {
        case EffectEndAction::None:
            break;
        case EffectEndAction::Hide:
            node->SetActive(false);
            break;
        case EffectEndAction::Destroy:
            node->Destroy();
            break;
    }
}

}  // namespace engine
