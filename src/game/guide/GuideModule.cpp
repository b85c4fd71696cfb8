/*
 * Joins the guide to the rest of the game. Constructing the module registers the two guide
 * components with the loaders that fill them from template fields, so it has to exist before a
 * template that uses them is built. The remaining methods add or remove the guide system, answer
 * whether the guide is over, and pass funnel steps and the play screen's guide on to their own
 * classes.
 */
#include "game/guide/GuideModule.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "game/core/Game.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GameGuideSystem.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/guide/PlayGuide.h"
#include "game/guide/UIGuideToast.h"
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

// PlayGuide has to be owned by a shared_ptr: its delayed actions use weak_from_this, which would
// give an empty pointer otherwise, and those actions would then do nothing.
GuideModule::GuideModule() : playGuide_(std::make_shared<PlayGuide>()) {
    engine::ComponentRegistry::Register<GameGuideManager>("GameGuideManager", LoadGuideManager);
    engine::ComponentRegistry::Register<UIGuideToast>("UIGuideToast", LoadGuideToast);
}

void GuideModule::RegisterGuideSystem(SystemGroup& group) {
    group.RegisterSystem(std::make_unique<GameGuideSystem>());
}

void GuideModule::UnregisterGuideSystem(SystemGroup& group) {
    group.UnregisterSystem<GameGuideSystem>();
}

// Without a registered guide system the guide counts as finished, so the answer is true before
// RegisterGuideSystem and after UnregisterGuideSystem.
bool GuideModule::HasFinishAllGuide() const {
    const auto* guide = Game::Instance().SystemGroup->HasSystem<GameGuideSystem>()
                            ? Game::Instance().GetSystem<GameGuideSystem>()
                            : nullptr;
    return guide == nullptr || guide->HasFinishAllGuide();
}

void GuideModule::OnNewPlayerStep(int step) {
    NewPlayerSteps::OnStep(step);
}

IPlayGuide& GuideModule::PlayScreenGuide() {
    return *playGuide_;
}

}  // namespace Tavrin
