/*
 * Teaches the template system to load the slot components and assembles the play screen from its
 * template. Registration comes before instantiation, so that the template can use these
 * components. The built screen is then searched for its controller and slot manager; the
 * controller is handed the slots along with the parts from above, and keyboard play is added in
 * code. A missing controller or slot manager is logged and thrown as std::logic_error.
 */
#include "game/play/GameScene.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardComponents.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/KeyboardPlay.h"
#include "game/play/ShapeContainer.h"
#include "game/ui/GameTopUI.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

void LoadShapeContainer(ShapeContainer& slot, const nlohmann::json& fields,
                        engine::TemplateContext& context) {
    context.Link(fields, "objRotateImage", slot.objRotateImage);
}

void LoadShapeManager(BlockShapeManager& manager, const nlohmann::json& fields,
                      engine::TemplateContext& context) {
    context.LinkList(fields, "ShapeContainers", manager.ShapeContainers);
}

}  // namespace

void RegisterPlayComponents() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so a nested call would return at once instead of registering
    // twice.
    done = true;
    RegisterBoardComponents();
    engine::ComponentRegistry::Register<ShapeContainer>("ShapeContainer", LoadShapeContainer);
    engine::ComponentRegistry::Register<BlockShapeManager>("BlockShapeManager", LoadShapeManager);
}

namespace {

// Finds the T under the screen. A null screen takes the same path as a missing component, so both
// end in the log and the throw.
template <class T>
T& Require(engine::Node* screen, const char* what) {
    if (T* found = screen ? screen->GetComponentInChildren<T>(true) : nullptr) return *found;
    const std::string message = std::string("the play screen could not be built: no ") + what;
    engine::Log::Error("[GameScene] " + message);
    throw std::logic_error(message);
}

}  // namespace

BlockGameManager* BuildGameScene(engine::Node& sceneRoot, const PlayScreenParts& parts) {
    RegisterPlayComponents();
    engine::Node* screen = engine::Template::Instantiate(kGameSceneTemplate, &sceneRoot);
    BlockGameManager& game = Require<BlockGameManager>(screen, "play controller");
    BlockShapeManager& slots = Require<BlockShapeManager>(screen, "slot manager");
    // The bar is there when its component is known to templates (the in-game screens make it known).
    if (GameTopUI* bar = screen->GetComponentInChildren<GameTopUI>(true)) bar->Wire(parts.navigation);
    game.Wire({.guide = parts.guide, .screens = parts.screens, .slots = slots});
    game.startOnPlayScreenStart = true;
    // The game reference has to be set here: without it KeyboardPlay::Handle refuses every action
    // and the cursor stays hidden.
    screen->CreateChild("KeyboardPlay")->AddComponent<KeyboardPlay>()->game = &game;
    // The in-game screens and dialogs open above the play screen.
    if (!UIFrame::UISystem::Existing()) UIFrame::UISystem::Create(sceneRoot);
    return &game;
}

}  // namespace Tavrin
