/*
 * Assembles the home scene and keeps its boxes clear of the banner ad. BuildHomeScene registers
 * the components, finds or creates the UI system, loads the home screen and wires it with the
 * run's visits, then adds the HomeScene component linked to the boxes it has to shrink. From there
 * HomeScene follows AdManager: a display event, or a banner found showing when the component is
 * enabled, leads to ShowBanner, which does its work while the banner area is still inactive.
 */
#include "ui/home/HomeScene.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/ui/GameUIComponents.h"
#include "orvane/ads/AdChannel.h"
#include "orvane/ads/AdManager.h"
#include "ui/home/UIHome.h"
#include "ui/home/UILoading.h"
#include "ui/home/UIPage_Daily.h"
#include "ui/home/UIPage_Home.h"
#include "ui/journey/JourneyScreens.h"
#include "ui/journey/UIPage_Theme.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::AdManager;

// Raises the bottom edge by shrinking the box and shifting it up by half as much, which assumes a
// pivot at mid-height. The half is a whole-number division: a height of 101 shrinks the box by 101
// but shifts it by 50, so the top edge drops by half a unit.
void GiveUpBottom(engine::Node* box, int height) {
    if (!box) return;
    engine::Transform& layout = box->Layout();
    layout.sizeDelta.y -= float(height);
    layout.anchoredPosition.y += float(height / 2);
}

void LoadHomeScene(HomeScene& scene, const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "uiHome", scene.uiHome);
    context.Link(fields, "topLayer", scene.topLayer);
    context.Link(fields, "bannerCanvas", scene.bannerCanvas);
}

}  // namespace

void HomeScene::Awake() {
    bannerDisplay_ = AdManager::onBannerDisplay.Connect([this](int height) { ShowBanner(height); });
    // ShowBanner takes an active area to mean that the room is already made, so the area has to
    // start inactive.
    if (engine::Node* banner = bannerCanvas.Get()) banner->SetActive(false);
}

void HomeScene::OnEnable() {
    // The connection made in Awake hears only later displays, so a banner that is already up is
    // picked up here.
    if (!AdManager::isBannerShowing) return;
    if (Orvane::Toolkits::AdChannel* channel = AdManager::bannerChannel.ThisRun().get())
        ShowBanner(channel->GetBannerHeight());
}

void HomeScene::OnDestroy() {
    bannerDisplay_.Disconnect();
}

void HomeScene::ShowBanner(int height) {
    engine::Node* banner = bannerCanvas.Get();
    // With the area already active a second display event stops here; otherwise the boxes would
    // lose the height twice.
    if (banner && banner->ActiveSelf()) return;
    if (banner) banner->SetActive(true);
    GiveUpBottom(uiHome.Get(), height);
    GiveUpBottom(topLayer.Get(), height);
}

void RegisterHomeComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGameUIComponents();
    engine::ComponentRegistry::Register<HomeScene>("HomeScene", &LoadHomeScene);
    UIFrame::EnsurePanelRegistered<UIHome>();
    UIFrame::EnsurePanelRegistered<UIPage_Home>();
    UIFrame::EnsurePanelRegistered<UIPage_Daily>();
    UIFrame::EnsurePanelRegistered<UILoading>();
}

UIHome* BuildHomeScene(engine::Node& sceneRoot, HomeVisits& visits) {
    RegisterHomeComponents();
    UIFrame::UISystem* system = UIFrame::UISystem::Existing();
    if (!system) system = UIFrame::UISystem::Create(sceneRoot);
    UIHome* home = system->LoadUI<UIHome>();
    if (!home) {
        engine::Log::Error("[HomeScene] the home screen could not be built");
        return nullptr;
    }
    home->Wire(visits);
    // The journey's page comes from its own template, into the place the home screen keeps for it.
    engine::Node* pages = home->objButtonRoot ? home->objButtonRoot->FindChild("Pages") : nullptr;
    if (engine::Node* place = pages ? pages->FindChild("Journey") : nullptr)
        if (UIPage_Theme* journey = BuildJourneyPage(*place)) home->SetJourneyPage(*journey);
    engine::Node* banner = engine::Template::Instantiate("HomeBanner", &sceneRoot);
    // Built inactive, so that it is created with its boxes in place.
    engine::Node* node = sceneRoot.CreateChild("HomeScene");
    node->SetActive(false);
    auto* room = node->AddComponent<HomeScene>();
    room->uiHome = home->GetNode()->Ref();
    if (engine::Node* dialogs = system->DialogLayer()) room->topLayer = dialogs->Ref();
    if (banner) room->bannerCanvas = banner->Ref();
    node->SetActive(true);
    return home;
}

}  // namespace Tavrin
