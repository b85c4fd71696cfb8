#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioFixture.h"
#include "engine/Button.h"
#include "game/guide/GameGuideManager.h"
#include "game/guide/GameGuideSystem.h"
#include "game/guide/GuideModule.h"
#include "game/guide/NewPlayerSteps.h"
#include "game/guide/ThinkDataCalls.h"
#include "game/guide/UIGuideToast.h"
#include "orvane/ads/MediationSdk.h"
#include "orvane/ads/SimulatedAdNetwork.h"
#include "props/DlgGetProps.h"
#include "props/PropManager.h"
#include "props/PropModule.h"
#include "uiframe/UIClickPanel.h"

namespace scenario {

/// The headless app of a brand-new player with the first-play guide and the props plugged in, as the
/// game assembles them. The remote values are in force before the play screen starts.
class GuideScenario : public ClassicScenario {
  protected:
    void TearDown() override {
        sceneBuilt_.Disconnect();
        ClassicScenario::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// With `onDisk` the store is the SQLite file in DataDir(), kept from one opening to the next.
    void OpenNewPlayer(uint64_t seed, const nlohmann::json& remote = nlohmann::json::object(),
                       bool onDisk = false) {
        sceneBuilt_.Disconnect();
        Close();
        thinkData.clear();
        thinkDataTimes.clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir_ = std::filesystem::temp_directory_path() /
                   (std::string("tavrin_guide_") + info->name() + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(dataDir_);
        Tavrin::AppOptions o = HeadlessOptions(seed, onDisk);
        // A player the guide does not take goes on into classic play, not home.
        o.skipHome = true;
        if (!onDisk) o.dataDir = dataDir_.string();
        app = std::make_unique<Tavrin::App>(o);
        // The app's own run hears what the game asks the second backend to record.
        thinkDataHeard_ = Tavrin::ThinkDataCalls::onLogEvent.Connect(
            [this](const std::string& name, const Orvane::Toolkits::AnalyticsProperties& p) {
                thinkData.emplace_back(name, p);
                thinkDataTimes.push_back(app ? app->World().Time() : 0.0);
            });
        ASSERT_TRUE(app->Start());
        // The app installs the guide and the props; the game core is made with the first scene.
        ASSERT_FALSE(Tavrin::Game::Exists());
        if (!remote.empty()) SetRemote(remote);
        analytics = std::make_shared<toolkit_test::FakeAnalyticsBackend>();
        Orvane::Toolkits::FirebaseAnalytics::SetBackend(analytics);
        runner = std::make_unique<Tavrin::ScriptRunner>(*app);
        playLogStart_ = 0;
        sceneBuilt_ = app->World().sceneLoaded.Connect([this](const std::string& name) {
            if (name != "Game") return;
            // What the loading screen reported on its way in is not the play screen's.
            if (playLogStart_ == 0) {
                playLogStart_ = app->LogCapture().Lines().size();
                thinkData.clear();
                thinkDataTimes.clear();
            }
            AttachGuideAndProps();
        });
        for (int i = 0; i < 600 && !(Game() && GameGloble::gameState == GameState::Playing); ++i) Step();
        ASSERT_NE(Game(), nullptr) << "the play screen never started";
        startedAt = Now();
    }

    /// The play screen's template may not carry the props and the guide yet: they are added where the
    /// game puts them (the catch panel below the slots, the buttons in the props area, hand and toast on
    /// top).
    void AttachGuideAndProps() {
        engine::Node* screen = app->World().SceneRoot().FindDeep("Game");
        if (!screen) return;
        engine::Node* shapes = screen->FindChild("Shapes");
        if (!screen->GetComponentInChildren<UIFrame::UIClickPanel>(true)) {
            engine::Node* panel = engine::Template::Instantiate("GamePropsClickPanel", screen);
            if (panel && shapes) panel->SetSiblingIndex(shapes->SiblingIndex());
        }
        if (!screen->GetComponentInChildren<Tavrin::PropManager>(true)) {
            engine::Node* area = screen->FindChild("Props");
            engine::Node* props = engine::Template::Instantiate("GameProps", screen);
            if (props && area) props->SetSiblingIndex(area->SiblingIndex());
        }
        if (!screen->GetComponentInChildren<Tavrin::GameGuideManager>(true))
            engine::Template::Instantiate("GameGuide", screen);
        if (!screen->GetComponentInChildren<Tavrin::UIGuideToast>(true))
            engine::Template::Instantiate("UIGuideToast", screen);
    }

    // --- the guide and the props on screen ---
    static Tavrin::GameGuideSystem& Guide() {
        return *Tavrin::Game::Instance().GetSystem<Tavrin::GameGuideSystem>();
    }
    static Tavrin::PropManager* Props() { return Tavrin::PropManager::Existing(); }
    static Tavrin::GameGuideManager* Presenter() {
        return Tavrin::GameGuideManager::IsInited() ? Tavrin::GameGuideManager::Instance() : nullptr;
    }
    Tavrin::UIPropButton* RotateButton() const { return Props()->propRotate.Get(); }
    Tavrin::UIPropButton* OneBlockButton() const { return Props()->propOneBlock.Get(); }
    engine::Node* Hand() const { return Presenter()->handObj.Get(); }

    /// A tap as the player does it: down and up on the node's centre.
    void TapOn(engine::Node& node) {
        const engine::Vec2 at = node.WorldRect().Center();
        Down(at);
        Up();
    }
    void TapSlot(int i) { TapOn(*Slot(i)->GetNode()); }
    void Press(Tavrin::UIPropButton* button) { TapOn(*button->GetNode()); }

    /// Drops slot `slot`'s shape with its anchor cell on (row, column) through the script runner's drag.
    std::string Drop(int slot, int row, int column) {
        return Run("drop " + std::to_string(slot) + " " + std::to_string(row) + " " + std::to_string(column) +
                   "\n");
    }
    /// The last drop was sent back to its slot.
    std::string DropResult(int slot, int row, int column) {
        const size_t before = Refusals();
        const std::string error = Drop(slot, row, column);
        if (!error.empty()) return error;
        return Refusals() > before ? "refused" : "placed";
    }
    size_t Refusals() const {
        size_t n = 0;
        for (const auto& l : app->LogCapture().Lines())
            n += l.text.find("[Script] drop: the shape went back") != std::string::npos ? 1 : 0;
        return n;
    }
    /// World time of the first second-backend event of that name (−1 when none).
    double TimeOf(const std::string& name) const {
        for (size_t i = 0; i < thinkData.size(); ++i)
            if (thinkData[i].first == name) return thinkDataTimes[i];
        return -1.0;
    }

    std::vector<std::string> ThinkDataNames() const {
        std::vector<std::string> names;
        for (const auto& e : thinkData) names.push_back(e.first);
        return names;
    }
    /// The funnel steps reported since the play scene was first built, in order.
    std::vector<std::string> StepLines() const {
        std::vector<std::string> lines;
        const auto all = app->LogCapture().Lines();
        for (size_t i = playLogStart_; i < all.size(); ++i)
            if (all[i].text.rfind("NewPlayerStep_", 0) == 0) lines.push_back(all[i].text);
        return lines;
    }
    std::shared_ptr<Orvane::Toolkits::SimulatedAdNetwork> Ads() const {
        return std::dynamic_pointer_cast<Orvane::Toolkits::SimulatedAdNetwork>(
            Orvane::Toolkits::MediationSdk::Installed());
    }

    /// The second backend's events since the play scene was first built.
    std::vector<std::pair<std::string, Orvane::Toolkits::AnalyticsProperties>> thinkData;
    std::vector<double> thinkDataTimes;

  private:
    engine::Connection sceneBuilt_;
    engine::Connection thinkDataHeard_;
    size_t playLogStart_ = 0;
    std::filesystem::path dataDir_;
};

}  // namespace scenario
