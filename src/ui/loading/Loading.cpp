#include "ui/loading/Loading.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "csvdata/DatasLoader.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/core/GameGloble.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/analytics/GameAnalytics.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/remoteconfig/CloudConfig.h"

namespace Tavrin {

void Loading::Start() {
    if (!art_) {
        engine::Log::Error("[Loading] the loading scene was assembled without its wiring");
        throw std::logic_error("the loading scene was not wired");
    }
    Orvane::Toolkits::GameAnalytics::OnCustomEvent("scene_loading");
    ScreenAnalytics::TimeEvent("page_view_end");
    CsvData::DatasLoader::LoadAllData();
    // Accepting the privacy rule here is what lets the services' start-up go on in the countries where
    // it applies; no dialog asks.
    Orvane::Toolkits::Dispatcher::SetAcceptGdprRule(true);
    engine::Image* bar = imgProgress.Get();
    engine::World* world = GetWorld();
    if (!bar || !world) {
        progressDone_ = true;
        return;
    }
    engine::Ref<Loading> self(this);
    world->Tweens().Fill(*bar, 1.0f, kProgressTime).OnComplete([self] {
        if (Loading* loading = self.Get()) loading->progressDone_ = true;
    });
}

void Loading::Update(float deltaTime) {
    if (!progressDone_ || handedOver_) return;
    if (art_->ArtReady()) {
        waitingForArt_.Release();
        EnterHome();
        return;
    }
    // The pictures are made elsewhere; nothing due in this world says when they are ready.
    if (engine::World* world = GetWorld(); world && !waitingForArt_.Active())
        waitingForArt_ = world->RequestFrames();
    artWait_ += deltaTime;
    if (artWait_ + 1e-4f < kArtWaitLimit) return;
    // A stuck or slow picture maker must not keep the player out: the pictures still missing are drawn
    // as they are first shown.
    engine::Log::Warning(
        fmt::format("[Loading] the pictures are not ready after {} s; going on without them", kArtWaitLimit));
    waitingForArt_.Release();
    EnterHome();
}

void Loading::EnterHome() {
    handedOver_ = true;
    NewPlayerSteps::OnStep(2);
    const bool guided =
        !GameGloble::CheckGuideFinish() && Orvane::Toolkits::CloudConfig::guideOPTS().autoEnter;
    if (guided || skipHome_)
        GameGloble::StartNormalGame();
    else if (engine::World* world = GetWorld())
        world->LoadSceneAsync("Home");
    if (auto* dispatcher = Orvane::Toolkits::Dispatcher::Instance()) dispatcher->TryInitAdManager();
}

void Loading::OnDestroy() {
    ScreenAnalytics::LogEvent("page_view_end", {{"page_id", "loading"}, {"is_auto", 1}});
}

void Loading::Load(Loading& loading, const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "imgProgress", loading.imgProgress);
}

void BuildLoadingScene(engine::Node& sceneRoot, const LoadingParts& parts) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::ComponentRegistry::Register<Loading>("Loading", &Loading::Load);
    }
    engine::Node* screen = engine::Template::Instantiate(kLoadingTemplate, &sceneRoot);
    Loading* loading = screen ? screen->GetComponentInChildren<Loading>(true) : nullptr;
    if (!loading) {
        // Without its screen the run still goes on, as if the bar had filled.
        engine::Log::Error("[Loading] the loading screen could not be built");
        loading = sceneRoot.CreateChild("Loading")->AddComponent<Loading>();
    }
    loading->Wire(parts.art, parts.skipHome);
}

}  // namespace Tavrin
