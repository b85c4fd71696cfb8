/*
 * Brings the game core into being from whichever scene opens first. The check's Awake makes the
 * core object while the loaded flag is unset; the core component's Awake then creates the game if
 * needed, survives scene changes and sets the flag, which turns later checks into no-ops.
 */
#include "game/core/GameBasicComponent.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/core/Game.h"

namespace Tavrin {

void GameBasicComponent::Awake() {
    Game& game = Game::Instance();
    if (auto* world = GetWorld()) world->DontDestroyOnLoad(*GetNode());
    game.IsGameBasicComponentLoaded = true;
}

void GameBasicCheck::Awake() {
    if (Game::Instance().IsGameBasicComponentLoaded) return;
    engine::World* world = GetWorld();
    // Without a world the flag stays false, so the check of a later scene can still make the core.
    if (!world) return;
    engine::Node* core = engine::Template::Instantiate(GameBasicComponentPath, &world->SceneRoot());
    if (!core) {
        // Without the resource the core is still made, so the game can run.
        core = world->SceneRoot().CreateChild(GameBasicComponentPath);
        core->AddComponent<GameBasicComponent>();
    }
    core->SetAnchoredPosition({0, 0});
}

void RegisterCoreComponents() {
    engine::ComponentRegistry::Register<GameBasicComponent>("GameBasicComponent");
    engine::ComponentRegistry::Register<GameBasicCheck>("GameBasicCheck");
}

}  // namespace Tavrin
