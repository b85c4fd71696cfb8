#include "game/guide/GuideModule.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "game/core/Game.h"
#include "game/core/GameHooks.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GameGuideSystem.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/guide/PlayGuide.h"
#include "game/guide/UIGuideToast.h"
#include "game/play/PlayHooks.h"
#include "uiframe/UIFieldReaders.h"

namespace Tavrin {

namespace {

void LoadGuideManager(GameGuideManager& m, const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "handObj", m.handObj);
    context.Link(fields, "btnSkip", m.btnSkip);
    engine::ReadField(fields, "clickScale", m.clickScale);
    engine::ReadField(fields, "clickTime", m.clickTime);
    UIFrame::ReadEaseField(fields, "clickEase", m.clickEase);
}

void LoadGuideToast(UIGuideToast& t, const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "guideRotate", t.guideRotate);
    context.Link(fields, "guideConvert", t.guideConvert);
    engine::ReadField(fields, "shownPosition", t.shownPosition);
    engine::ReadField(fields, "showTime", t.showTime);
    UIFrame::ReadEaseField(fields, "showEase", t.showEase);
    engine::ReadField(fields, "hideTime", t.hideTime);
    UIFrame::ReadEaseField(fields, "hideEase", t.hideEase);
}

}  // namespace

void InstallGuideModule() {
    engine::ComponentRegistry::Register<GameGuideManager>("GameGuideManager", LoadGuideManager);
    engine::ComponentRegistry::Register<UIGuideToast>("UIGuideToast", LoadGuideToast);
    GameHooks::registerGuideSystem = [](SystemGroup& group) {
        group.RegisterSystem(std::make_unique<GameGuideSystem>());
    };
    GameHooks::unregisterGuideSystem = [](SystemGroup& group) { group.UnregisterSystem<GameGuideSystem>(); };
    GameHooks::hasFinishAllGuide = [] {
        const auto* guide = Game::Instance().SystemGroup->HasSystem<GameGuideSystem>()
                                ? Game::Instance().GetSystem<GameGuideSystem>()
                                : nullptr;
        return guide == nullptr || guide->HasFinishAllGuide();
    };
    PlayHooks::guide = std::make_shared<PlayGuide>();
    PlayHooks::onNewPlayerStep = [](int step) { NewPlayerSteps::OnStep(step); };
}

}  // namespace Tavrin
