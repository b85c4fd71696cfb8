#pragma once
#include "engine/Component.h"

namespace Tavrin {

/// The persistent core object: when created it makes the game core, survives scene changes and tells
/// the core that it is loaded.
class GameBasicComponent : public engine::Component {
public:
    const char* TypeName() const override { return "GameBasicComponent"; }
    void Awake() override;
};

/// Placed in every scene: makes the core object from its resource when the app started in a scene that
/// has none yet, so the core exists whichever scene comes first, and only once.
class GameBasicCheck : public engine::Component {
public:
    static constexpr const char* GameBasicComponentPath = "GameBasicComponent";
    const char* TypeName() const override { return "GameBasicCheck"; }
    void Awake() override;
};

/// Lets templates name the two bootstrap components.
void RegisterCoreComponents();

}  // namespace Tavrin
