#include "game/play/GameScene.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardComponents.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/KeyboardPlay.h"
#include "game/play/ShapeContainer.h"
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
    done = true;
    RegisterBoardComponents();
    engine::ComponentRegistry::Register<ShapeContainer>("ShapeContainer", LoadShapeContainer);
    engine::ComponentRegistry::Register<BlockShapeManager>("BlockShapeManager", LoadShapeManager);
}

BlockGameManager* BuildGameScene(engine::Node& sceneRoot) {
    RegisterPlayComponents();
    engine::Node* screen = engine::Template::Instantiate(kGameSceneTemplate, &sceneRoot);
    BlockGameManager* game = screen ? screen->GetComponentInChildren<BlockGameManager>(true) : nullptr;
    if (!game) {
        engine::Log::Error("[GameScene] the play screen could not be built");
        return nullptr;
    }
    game->startOnPlayScreenStart = true;
    screen->CreateChild("KeyboardPlay")->AddComponent<KeyboardPlay>()->game = game;
    // The in-game screens and dialogs open above the play screen.
    if (!UIFrame::UISystem::Existing()) UIFrame::UISystem::Create(sceneRoot);
    return game;
}

}  // namespace Tavrin
