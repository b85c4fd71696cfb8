#pragma once
#include <string>

#include "common/MonoSingleton.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace Tavrin {

/// The effect layer of the play screen: one-shot effects at a board position, removed after a while.
/// Effects are templates named by the configs ("" for none).
class BlockEffectManager : public MonoSingleton<BlockEffectManager> {
  public:
    const char* TypeName() const override { return "BlockEffectManager"; }

    /// Lifetime of a shown effect.
    float recoverDelayTime = 3.0f;

    /// A copy of `effectTemplate` at canvas position `pos`, destroyed after recoverDelayTime. Nothing for
    /// an empty name (or a template that cannot be built). Answers the copy.
    engine::Node* ShowEffect(const std::string& effectTemplate, engine::Vec2 pos);
    /// A copy of `effectTemplate` at `pos` that lives as long as the template says (crush animations).
    engine::Node* CreateEffect(const std::string& effectTemplate, engine::Vec2 pos);
};

}  // namespace Tavrin
