/*
 * Builds and tears down the game core. The modules must be handed over before the first
 * Instance(), because the constructor passes its new system group to the guide module. The group
 * and the counters are created before any system is registered, and the guide follows the level
 * system.
 */
#include "game/core/Game.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/Log.h"
#include "game/board/ShapesConfig.h"
#include "game/levels/AllLevelDatas.h"
#include "game/levels/GameLevelSystem.h"
#include "game/levels/ShapeCatalogue.h"
#include "orvane/platform/DeviceServices.h"
#include "orvane/services/GooglePlayServices.h"

namespace Tavrin {

namespace {
// Borrowed, not owned: whoever set it keeps the object alive until UseModules(nullptr).
GameModules* modules = nullptr;
}  // namespace

GameModules& Game::Modules() {
    if (!modules) {
        engine::Log::Error("[Game] the game was assembled without its modules");
        throw std::logic_error("the game's modules were not handed over");
    }
    return *modules;
}

void Game::UseModules(GameModules* given) {
    modules = given;
}

Game::Game() {
    engine::Log::Info(fmt::format("Game Start IsGameBasicComponentLoaded:{0}",
                                  IsGameBasicComponentLoaded ? "True" : "False"));
    Orvane::Toolkits::DeviceServices::Application().SetTargetFrameRate(60);
    SystemGroup = std::make_unique<Tavrin::SystemGroup>();
    Model = std::make_unique<GameModel>();
    // The level system deals from the shape catalogue record unless another catalogue was put in place.
    if (!ShapeCatalogue::IsInstalled()) ShapesConfig::InstallAsShapeCatalogue();
    SystemGroup->RegisterSystem(std::make_unique<GameLevelSystem>());
    // Throws when no modules were set, so the constructor fails and no game object comes into
    // being.
    Modules().guide.RegisterGuideSystem(*SystemGroup);
    if (!Orvane::Toolkits::GooglePlayServices::isLogged()) Orvane::Toolkits::GooglePlayServices::OnLogin();
    AllLevelDatas::Load(true);
}

void Game::OnDispose() {
    Singleton<Game>::OnDispose();
    // Works on this object's own group and does not go through Instance().
    SystemGroup->UnregisterSystem<GameLevelSystem>();
    Modules().guide.UnregisterGuideSystem(*SystemGroup);
}

}  // namespace Tavrin
