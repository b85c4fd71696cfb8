// The settings page and the rating prompt in the headless app, each a whole flow: switches that survive
// a restart on the same store file, the prompt at the game starts that follow finished games, the star
// dialog's hand-over to the store page or the feedback form, and the feedback sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ScenarioFixture.h"
#include "engine/PreferenceStore.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdManager.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/device/VibrateManager.h"
#include "orvane/share/SDKConst.h"
#include "support/RecordingUrlOpener.h"
#include "ui/UIDlgRevive.h"
#include "ui/UIGameOver.h"
#include "ui/rate/UIDlgFeedback.h"
#include "ui/rate/UIGiveStar.h"
#include "ui/settings/UIPage_Settings.h"
#include "uiframe/UISystem.h"

namespace scenario {
namespace {

using Orvane::Toolkits::AdManager;
using Tavrin::UIDlgFeedback;
using Tavrin::UIGiveStar;
using Tavrin::UIPage_Settings;
using ::testing::ElementsAre;

constexpr uint64_t kRateSeed = 23;

class RateScenario : public ClassicScenario {
  protected:
    void Open(uint64_t seed, bool onDisk = false) {
        ClassicScenario::Open(seed, onDisk);
        opener.Install();
    }
    static UIFrame::UISystem* Ui() { return UIFrame::UISystem::Existing(); }
    template <class T>
    T* Showing() const {
        T* panel = Ui() ? Ui()->FindUI<T>() : nullptr;
        return panel && panel->IsShowing() ? panel : nullptr;
    }
    /// Taps the node as the player does.
    void Tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(Run("press " + node->Path() + "\n"), "");
    }
    template <class T>
    void Tap(const engine::Ref<T>& component) {
        Tap(component.Get() ? component->GetNode() : nullptr);
    }
    /// Ticks a feedback choice by its box (the label of a choice with an address is its link).
    void Tick(Tavrin::UIFeedbackOption& option) {
        engine::Node* box = option.GetNode()->FindChild("Box");
        ASSERT_NE(box, nullptr);
        Down(box->WorldRect().Center());
        Up();
    }
    /// Runs frames until `done` holds (at most `seconds`).
    template <class F>
    bool RunUntil(F done, double seconds = 10.0) {
        const double end = Now() + seconds;
        while (!done() && Now() < end) Step();
        return done();
    }

    /// Closes the simulated network's ad with its close button when one is shown (the game-end
    /// interstitial).
    void CloseAnyAd() {
        engine::Node* close = app->World().Root().Find("Persistent/[SimulatedAd]/BtnClose");
        if (close && close->ActiveInHierarchy()) Tap(close);
        Step();
    }
    /// Plays the current classic game to its end as the player does: the dead board, the revive offer
    /// declined, the game-over screen; then its restart button starts the next game.
    void FinishTheGameAndStartAnother() {
        Paint(kAlmostFull);
        PutShapes({3, 5, 6});
        ASSERT_EQ(Run("drop 0 0 0\n"), "");
        ASSERT_TRUE(RunUntil([this] { return Showing<Tavrin::UIDlgRevive>() != nullptr; }))
            << "no revive offer";
        Tap(Showing<Tavrin::UIDlgRevive>()->btnClose);
        ASSERT_TRUE(RunUntil([this] { return Showing<Tavrin::UIGameOver>() != nullptr; })) << "no game over";
        Advance(1.0);
        CloseAnyAd();
        Tap(Showing<Tavrin::UIGameOver>()->btnRestart);
        Advance(0.5);
    }
    /// Game starts after one finished game each; answers at which of them the star dialog came up
    /// (closing it each time).
    std::vector<int> PromptsOver(int starts) {
        std::vector<int> prompted;
        for (int start = 1; start <= starts; ++start) {
            FinishTheGameAndStartAnother();
            if (UIGiveStar* stars = Showing<UIGiveStar>()) {
                prompted.push_back(start);
                EXPECT_EQ(stars->showOrigin, "popup");
                Tap(stars->btnClose);
            }
        }
        return prompted;
    }

    /// Starts the app as a player does, through the loading screen into the home screen.
    void OpenAtHome(bool onDisk) {
        Close();
        app = std::make_unique<Tavrin::App>(HeadlessOptions(kRateSeed, onDisk));
        ASSERT_TRUE(app->Start());
        testing_support::FinishFirstPlayGuide();
        runner = std::make_unique<Tavrin::ScriptRunner>(*app);
        opener.Install();
        ASSERT_TRUE(RunUntil([this] { return Node(kSettingsTab) != nullptr; })) << "no home screen";
    }
    engine::Node* Node(const std::string& path) const {
        engine::Node* node = app->World().SceneRoot().Find(path);
        return node && node->ActiveInHierarchy() ? node : nullptr;
    }
    /// The home screen's settings tab, pressed.
    UIPage_Settings* OpenSettingsTab() {
        EXPECT_EQ(Run("press " + std::string(kSettingsTab) + "\nwait 0.5\n"), "");
        engine::Node* page = Node(kSettingsPage);
        return page ? page->GetComponent<UIPage_Settings>() : nullptr;
    }
    /// From a classic game through the pause menu's home button to the home screen.
    void GoHome() {
        ASSERT_EQ(Run("press Game/TopBar/GameTopUI/BtnPause\nwait 0.5\npress "
                      "Game/TopBar/GameTopUI/PauseMenu/BtnHome\n"),
                  "");
        ASSERT_TRUE(RunUntil([this] { return Node(kSettingsTab) != nullptr; })) << "not back home";
    }
    /// The home screen's start button, into a classic game.
    void PlayFromHome() {
        ASSERT_EQ(Run("press " + std::string(kHomeTab) + "\nwait 0.5\npress " + kStart + "\n"), "");
        ASSERT_TRUE(RunUntil([this] { return Game() && GameGloble::gameState == GameState::Playing; }))
            << "no classic game";
        Advance(0.5);
    }

    static constexpr const char* kSettingsTab = "UISystem/MainCanvas/UIHome/ButtonRoot/TabBar/TabSettings";
    static constexpr const char* kHomeTab = "UISystem/MainCanvas/UIHome/ButtonRoot/TabBar/TabHome";
    static constexpr const char* kStart = "UISystem/MainCanvas/UIHome/ButtonRoot/Pages/Home/BtnStart";
    static constexpr const char* kSettingsPage = "UISystem/MainCanvas/UIHome/ButtonRoot/Pages/Settings";
    static Tavrin::AudioManager& Audio() { return *Tavrin::AudioManager::Instance(); }
    static int Stored(const char* key) { return engine::Preferences::Get().GetInt(key, -1); }
    UIGiveStar* PromptNow() {
        SetRemote({{"rate_level", -1}});
        FinishTheGameAndStartAnother();
        return Showing<UIGiveStar>();
    }

    std::vector<std::string> SecondBackendEvents(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& [kind, n, props] : reports)
            if (kind == Tavrin::ScreenAnalytics::Kind::Event && n == name) out.push_back(Describe(props));
        return out;
    }
    static std::string Describe(const Orvane::Toolkits::AnalyticsProperties& props) {
        std::string text;
        for (const auto& [name, value] : props) {
            text += (text.empty() ? "" : " ") + name + "=";
            const auto& v = value.Value();
            if (const auto* s = std::get_if<std::string>(&v)) text += *s;
            if (const auto* b = std::get_if<bool>(&v)) text += *b ? "true" : "false";
            if (const auto* i = std::get_if<int32_t>(&v)) text += std::to_string(*i);
        }
        return text;
    }
    void Record() {
        reporting = Tavrin::ScreenAnalytics::onReport.Connect(
            [this](Tavrin::ScreenAnalytics::Kind kind, const std::string& name,
                   const Orvane::Toolkits::AnalyticsProperties& p) { reports.emplace_back(kind, name, p); });
    }

    std::vector<std::tuple<Tavrin::ScreenAnalytics::Kind, std::string, Orvane::Toolkits::AnalyticsProperties>>
        reports;
    engine::Connection reporting;
    testing_support::RecordingUrlOpener opener;
};

TEST_F(RateScenario, TheSettingsSwitchesDoNotToggleOnOpenStoreAtOnceAndSurviveARestart) {
    OpenAtHome(true);
    UIPage_Settings* page = OpenSettingsTab();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->cbtnMusic->isOn());
    EXPECT_TRUE(page->cbtnAudio->isOn());
    EXPECT_TRUE(page->cbtnShake->isOn());
    EXPECT_EQ(Stored("isMusicEnabled"), -1) << "opening the page stores nothing";

    Tap(page->cbtnMusic);
    Tap(page->cbtnShake);
    EXPECT_FALSE(Audio().isMusicEnabled);
    EXPECT_FALSE(Tavrin::VibrateManager::Enabled());
    EXPECT_EQ(Stored("isMusicEnabled"), 0);
    EXPECT_EQ(Stored("isVivrateOn"), 0);
    EXPECT_EQ(Stored("isSoundEnabled"), -1) << "the sound switch was left alone";

    // The process ends without its quit path: only what was flushed is in the file.
    Close();
    OpenAtHome(true);
    EXPECT_FALSE(Audio().isMusicEnabled);
    EXPECT_TRUE(Audio().isSoundEnabled);
    page = OpenSettingsTab();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->cbtnMusic->isOn());
    EXPECT_TRUE(page->cbtnAudio->isOn());
    EXPECT_FALSE(page->cbtnShake->isOn());
    EXPECT_FALSE(Audio().isMusicEnabled) << "showing the page toggled nothing";

    Tap(page->cbtnAudio);
    Tap(page->cbtnMusic);
    Close();
    OpenAtHome(true);
    EXPECT_TRUE(Audio().isMusicEnabled);
    EXPECT_FALSE(Audio().isSoundEnabled);
    page = OpenSettingsTab();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->cbtnMusic->isOn());
    EXPECT_FALSE(page->cbtnAudio->isOn());
    EXPECT_FALSE(page->cbtnShake->isOn());
}

TEST_F(RateScenario, WithRateLoopThePromptComesAtEveryThirdGameStartAfterAFinishedGame) {
    Open(kRateSeed);
    // The first start of the run follows no finished game: it is no occasion.
    EXPECT_EQ(Showing<UIGiveStar>(), nullptr);
    EXPECT_THAT(PromptsOver(9), ElementsAre(3, 6, 9));
    EXPECT_EQ(Model().AllPlayCount.Value(), 9);

    // A restart from the pause menu follows no finished game either.
    ASSERT_EQ(GameGloble::gameState, GameState::Playing);
    const int checks = Tavrin::Game::Instance().Rate().Data().checkCount;
    Game()->Restart();
    Advance(0.5);
    EXPECT_EQ(Tavrin::Game::Instance().Rate().Data().checkCount, checks);
}

TEST_F(RateScenario, WithoutRateLoopThePromptComesOnceAtTheCheckRateLevelNames) {
    Open(kRateSeed);
    SetRemote({{"rate_level", 2}, {"rate_loop", false}});
    EXPECT_THAT(PromptsOver(6), ElementsAre(2));
}

TEST_F(RateScenario, ThreeStarsOpenTheFeedbackFormAndSubmittingTwoAndFiveSendsTheirEvents) {
    Open(kRateSeed);
    Record();
    UIGiveStar* stars = PromptNow();
    ASSERT_NE(stars, nullptr);
    Tap(stars->stars[2].button);
    Advance(stars->HandOverDelay(3) - 1.0 / 60);
    EXPECT_EQ(Showing<UIDlgFeedback>(), nullptr);
    Step();
    UIDlgFeedback* form = Showing<UIDlgFeedback>();
    ASSERT_NE(form, nullptr) << "three stars lead to the feedback form";
    EXPECT_EQ(Showing<UIGiveStar>(), nullptr);
    EXPECT_THAT(SecondBackendEvents("rating_end"),
                ElementsAre("origin=popup star_count=3 is_goto_store=false"));

    EXPECT_FALSE(form->btnSubmit->interactable);
    Advance(0.5);  // the form has grown to its size
    for (const auto& option : form->lstOptions)
        if (option->id == 2 || option->id == 5) Tick(*option.Get());
    EXPECT_EQ(form->lstOptions.back()->id, 5) << "'Other' comes last";
    ASSERT_TRUE(form->btnSubmit->interactable);
    analytics->events.clear();
    Tap(form->btnSubmit);
    EXPECT_EQ(Showing<UIDlgFeedback>(), nullptr);
    EXPECT_THAT(Events(), ElementsAre("feedback_q2", "feedback_q5"));
    EXPECT_THAT(SecondBackendEvents("feedback"), ElementsAre("close_type=submit choose_num=7 choose_id=004"));

    // Once feedback was sent, three stars from the settings page only close the dialog.
    GoHome();
    UIPage_Settings* page = OpenSettingsTab();
    ASSERT_NE(page, nullptr);
    Tap(page->btnRateUs);
    stars = Showing<UIGiveStar>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->showOrigin, "settings");
    Advance(0.5);
    Tap(stars->stars[2].button);
    Advance(stars->HandOverDelay(3));
    EXPECT_EQ(Showing<UIGiveStar>(), nullptr);
    EXPECT_EQ(Showing<UIDlgFeedback>(), nullptr);
    EXPECT_THAT(SecondBackendEvents("rating_end"),
                ElementsAre("origin=popup star_count=3 is_goto_store=false",
                            "origin=settings star_count=3 is_goto_store=false"));
    // A star was chosen: no game start prompts again.
    SetRemote({{"rate_level", -1}});
    PlayFromHome();
    FinishTheGameAndStartAnother();
    EXPECT_EQ(Showing<UIGiveStar>(), nullptr);
}

TEST_F(RateScenario, FiveStarsOpenTheStorePageAndTheReturnFromItShowsNoAd) {
    Open(kRateSeed);
    int appOpenAds = 0;
    auto counting = AdManager::onAppOpenAdShow.Connect([&] { ++appOpenAds; });
    const auto awayAndBack = [this] {
        app->World().NotifyApplicationPause(true);
        app->Clock()->Advance(60.0);
        app->World().NotifyApplicationPause(false);
        Advance(0.5);
    };
    UIGiveStar* stars = PromptNow();
    ASSERT_NE(stars, nullptr);
    Tap(stars->stars[4].button);
    Advance(stars->HandOverDelay(5));
    EXPECT_THAT(opener.Opened(), ElementsAre(Tavrin::SDKConst::GetGameUrl()));
    EXPECT_EQ(Showing<UIDlgFeedback>(), nullptr);
    awayAndBack();
    EXPECT_EQ(appOpenAds, 0) << "back from the store page";
    EXPECT_EQ(AdManager::focusAdIgoneNum, 0);
    awayAndBack();
    EXPECT_EQ(appOpenAds, 1) << "the next return shows its ad again";
}

}  // namespace
}  // namespace scenario
