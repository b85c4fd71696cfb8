/*
 * Stages a play screen's prop buttons for tests and stands in for the ad service. SetUp copies the
 * needed UI templates into the test's asset folder, installs the fake channel and starts logging
 * switch events. A test then calls Build, which sets the held counts, instantiates the templates
 * and finds the two buttons, and after that drives them with Click and reads back panel, sprite,
 * badge and event state. TearDown cuts the event connections before it drops the world.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Template.h"
#include "game/core/GameCoreFixture.h"
#include "game/guide/GuideTestSupport.h"
#include "game/guide/UIGuideToast.h"
#include "game/play/PropSwitches.h"
#include "orvane/ads/AdChannel.h"
#include "orvane/ads/AdManager.h"
#include "props/PropManager.h"
#include "props/PropModule.h"
#include "uiframe/UIFrameComponents.h"

namespace props_test {

/// An ad channel whose rewarded video is ready or not as the test says; the outcome is delivered by the
/// test through the facade's handlers.
class FakeAdChannel final : public Orvane::Toolkits::AdChannel {
  public:
    // Read at each readiness query, so a test can change it between two clicks.
    bool rewardReady = true;
    std::vector<std::string> shownRewarded;

    void Initialize() override {}
    void LoadBanner() override {}
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}
    bool IsInterstitialReady() override { return false; }
    void LoadInterstitial() override {}
    bool IsRewardVideoReady() override { return rewardReady; }
    void LoadRewardVideo() override {}
    // Runs the base class's own step first, then notes the scene. No outcome is raised here, so a
    // test can look at the state while the video is still open.
    void ShowRewardVideo(const std::string& scene) override {
        AdChannel::ShowRewardVideo(scene);
        shownRewarded.push_back(scene);
    }
    bool IsAppOpenAdReady() override { return false; }
    void LoadAppOpenAd() override {}
};

/// The props of a play screen, built from the game's own templates, over the game core with the guide
/// module: the manager with its two buttons, the catch panel and the hint toast.
class PropTest : public guide_test::GuideCoreTest {
  protected:
    // The base SetUp has to come first, because the steps below use the asset folder it leaves in
    // place.
    void SetUp() override {
        GuideCoreTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(assets + "/ui");
        for (const char* name :
             {"UIPropButton", "GameProps", "GamePropsClickPanel", "UIGuideToast", "DlgGetProps"})
            fs::copy_file(fs::path(TAVRIN_SOURCE_ASSETS) / "ui" / (std::string(name) + ".json"),
                          fs::path(assets) / "ui" / (std::string(name) + ".json"),
                          fs::copy_options::overwrite_existing);
        // Component types are registered before Build instantiates any template that may name
        // them.
        UIFrame::RegisterUIFrameComponents();
        Tavrin::Game::UseModules(&withProps);
        channel = std::make_shared<FakeAdChannel>();
        Orvane::Toolkits::AdManager::adChannel = channel;
        // Both handlers capture this fixture, so the connections are kept and cut in TearDown;
        // left connected, a later switch change would write into a destroyed vector.
        rotateHeard =
            Tavrin::PropSwitches::onRotateChanged.Connect([this](bool on) { rotateEvents.push_back(on); });
        oneBlockHeard = Tavrin::PropSwitches::onOneBlockChanged.Connect(
            [this](bool on) { oneBlockEvents.push_back(on); });
    }
    void TearDown() override {
        rotateHeard.Disconnect();
        oneBlockHeard.Disconnect();
        // The world goes while the modules and the channel, members of this fixture, are still
        // alive, so nodes that use them while being destroyed still can.
        world.reset();
        GuideCoreTest::TearDown();
    }

    /// Builds the props with the given counts held and lets them start. Outside the guide unless asked.
    void Build(int rotateNum, int oneBlockNum, bool guiding = false) {
        // The guide index and both counts are set before the templates exist, so the props see
        // them from their first frame.
        if (!guiding) Guide().NowGuideIndex->SetValue(3);
        Model().RotateNum.SetValue(rotateNum);
        Model().OneBlockNum.SetValue(oneBlockNum);
        screen = world->SceneRoot().CreateChild("Game");
        clickPanel = engine::Template::Instantiate("GamePropsClickPanel", screen);
        engine::Template::Instantiate("GameProps", screen);
        engine::Template::Instantiate("UIGuideToast", screen);
        // One frame has to pass before the manager is looked up, since the props start during it.
        // A failed ASSERT below leaves Build alone, not the calling test.
        Frames(1);
        manager = Tavrin::PropManager::Existing();
        ASSERT_NE(manager, nullptr);
        rotate = manager->propRotate.Get();
        oneBlock = manager->propOneBlock.Get();
        ASSERT_NE(rotate, nullptr);
        ASSERT_NE(oneBlock, nullptr);
    }

    /// A click as the button hears it.
    static void Click(Tavrin::UIPropButton* button) { button->button->onClick.Raise(); }
    bool PanelShowing() const { return clickPanel->ActiveSelf(); }
    static std::string Sprite(const Tavrin::UIPropButton* button) {
        return button->button->GetNode()->GetComponent<engine::Image>()->sprite;
    }
    // Asks for the state in the hierarchy, so a badge under a hidden parent counts as hidden too.
    static bool BadgeShows(const Tavrin::UIPropButton* button, const char* which) {
        return button->GetNode()->Find(std::string("Badges/") + which)->ActiveInHierarchy();
    }

    std::shared_ptr<FakeAdChannel> channel;
    // These pointers are null until Build fills them, so the helpers that use the panel or a
    // button need a Build first.
    engine::Node* screen = nullptr;
    engine::Node* clickPanel = nullptr;
    Tavrin::PropManager* manager = nullptr;
    Tavrin::UIPropButton* rotate = nullptr;
    Tavrin::UIPropButton* oneBlock = nullptr;
    std::vector<bool> rotateEvents, oneBlockEvents;
    engine::Connection rotateHeard, oneBlockHeard;
    guide_test::ThinkDataRecord thinkData;

    // Declared before withProps because members are initialised in order and the set below refers
    // to it. The other entries come from the base fixture, which is complete by then.
    Tavrin::PropModule propModule;
    Tavrin::GameModules withProps{.guide = guideModule,
                                  .props = propModule,
                                  .ads = modules.ads,
                                  .rate = modules.rate,
                                  .daily = &modules.daily,
                                  .journey = &modules.journey};
};

}  // namespace props_test
