// The way into the game on the headless app: the loading scene, its hand-over to home or to the guided
// game, and the home screen's tabs, start button, daily shortcut, banner room and input switch.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioFixture.h"
#include "app/AppWiring.h"
#include "csvdata/TbDailyLevel.h"
#include "engine/CanvasGroup.h"
#include "engine/WallClock.h"
#include "game/data/DailyTaskData.h"
#include "game/data/JourneyRecord.h"
#include "game/ui/GameTopUI.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdChannel_Max.h"
#include "orvane/ads/AdConfig.h"
#include "orvane/ads/AdManager.h"
#include "orvane/ads/MediationSdk.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "support/FakeModules.h"
#include "ui/home/HomeVisits.h"
#include "ui/home/UIHome.h"
#include "ui/home/UILoading.h"
#include "ui/home/UIPage_Home.h"
#include "ui/journey/DlgJourneyNew.h"
#include "ui/journey/UIPage_Theme.h"
#include "ui/loading/Loading.h"
#include "ui/settings/UIPage_Settings.h"
#include "uiframe/UISystem.h"

namespace scenario {
namespace {

using Orvane::Toolkits::AnalyticsProperties;
using Tavrin::UIHome;
using Tavrin::UILoading;

constexpr const char* kHome = "UISystem/MainCanvas/UIHome";
const std::string kStart = std::string(kHome) + "/ButtonRoot/Pages/Home/BtnStart";
const std::string kShortcut = std::string(kHome) + "/ButtonRoot/Pages/Home/BtnDailyTask";
// Ends in a slash, so that a tab's node name can be appended to it.
const std::string kTabs = std::string(kHome) + "/ButtonRoot/TabBar/";

/// The headless app from its very first scene, as a player meets it (the home screen is not skipped).
class HomeScenario : public ClassicScenario {
  protected:
    // What a test may vary about a launch. Tests fill it by designated initialisers, which C++
    // accepts in declaration order alone, so moving a field can break them.
    struct Launch {
        // When false, Start() marks the first-play guide as finished, and loading then leads to
        // home and not to the guided game.
        bool newPlayer = false;
        /// Served by the remote-configuration file of the run (fetched before the loading screen ends).
        nlohmann::json remote = nlohmann::json::object();
        /// Put in force before the first frame without a remote file: the remote settings then never
        /// count as updated unless the test says so.
        nlohmann::json saved = nlohmann::json::object();
        /// The simulated network fills nothing, so that no banner shows by itself.
        double adFill = 0.0;
        // The default day is 2026-12-24; several expected log lines and dates below depend on it.
        std::string now = kNow;
        /// What the loading scene waits for instead of the (headless, always ready) window's pictures.
        const Tavrin::IArtReadiness* art = nullptr;
    };

    void TearDown() override {
        // The listener captures this fixture, so it is cut off before the app closes and can
        // report nothing more into it.
        reporting_.Disconnect();
        ClassicScenario::TearDown();
    }

    /// Starts the app and runs its first frame (the loading scene starts).
    void Start(const Launch& launch) {
        // Lets one test call Start() several times, as the table-driven tests below do for each of
        // their cases.
        Close();
        Tavrin::AppOptions o = HeadlessOptions(5, /*onDisk=*/false);
        o.now = launch.now;
        o.adFill = launch.adFill;
        // The stream is a temporary and closes at the end of its statement, so the file is
        // complete before the app starts and reads it. Without remote values no file is written
        // and no path is set.
        if (!launch.remote.empty()) {
            const auto path = DataDir() / "remote.json";
            std::ofstream(path) << launch.remote.dump();
            o.remoteConfig = path.string();
        }
        app = std::make_unique<Tavrin::App>(o);
        // Set before Start(), so the loading scene finds it from its first frame on. Without a
        // test double this passes null.
        app->UseArtReadiness(launch.art);
        // A failed ASSERT leaves this helper but not the calling test, which is why callers check
        // for themselves what they go on to use.
        ASSERT_TRUE(app->Start());
        // This and the saved values come after Start() but before the first frame is run below, so
        // the loading scene already sees both when it begins.
        if (!launch.newPlayer) testing_support::FinishFirstPlayGuide();
        if (!launch.saved.empty()) SetRemote(launch.saved);
        // A new backend for each launch, so the events a test counts belong to that launch alone.
        analytics = std::make_shared<toolkit_test::FakeAnalyticsBackend>();
        Orvane::Toolkits::FirebaseAnalytics::SetBackend(analytics);
        runner = std::make_unique<Tavrin::ScriptRunner>(*app);
        screenEvents.clear();
        reporting_ = Tavrin::ScreenAnalytics::onReport.Connect([this](Tavrin::ScreenAnalytics::Kind kind,
                                                                      const std::string& name,
                                                                      const AnalyticsProperties& p) {
            if (kind == Tavrin::ScreenAnalytics::Kind::Event) screenEvents.emplace_back(name, p);
        });
        // The frame the loading screen starts in (its scene is built on the first frame).
        RunUntil([] { return Orvane::Toolkits::Dispatcher::AcceptGdprRule(); }, 1.0);
        ASSERT_EQ(app->World().ActiveSceneName(), "Loading");
        // World time, taken once the loading scene is running; the loading tests measure their
        // moments from here.
        loadingStartedAt = Now();
    }
    /// Starts the app and runs it until the home screen has started.
    void StartAtHome() { StartAtHome(Launch{}); }
    void StartAtHome(const Launch& launch) {
        Start(launch);
        RunUntilHomeStarted();
        ASSERT_NE(Home(), nullptr) << "the app never reached home";
    }
    /// Runs until a home screen has started (its first frame, where it shows itself), at most 3 s.
    void RunUntilHomeStarted() {
        // Finding the screen is not enough, because it can exist before its first frame; the
        // ShowHome trigger tells that it has shown itself. If that does not happen within 3 s the
        // wait just ends and homeStartedAt is set all the same, without a failure.
        RunUntil([] { return Home() && Home()->animHome->TriggerCount("ShowHome") > 0; }, 3.0);
        homeStartedAt = Now();
    }
    /// The home scene loaded again (as a way home from a game does) and started.
    void ReloadHome() {
        // The load has to be awaited first: the old home screen has set its ShowHome trigger
        // already, so RunUntilHomeStarted() on its own would return at once with the old screen.
        // The listener writes to this local, so the connection must not outlive the function.
        bool loaded = false;
        auto listening = app->World().sceneLoaded.Connect([&loaded](const std::string&) { loaded = true; });
        app->World().LoadSceneAsync("Home");
        RunUntil([&loaded] { return loaded; }, 1.0);
        RunUntilHomeStarted();
    }
    template <class F>
    void RunUntil(F done, double seconds) {
        // The condition is tested before the first step, so nothing runs if it already holds.
        // Running out of time is not reported; a caller has to check the result itself. The end
        // may be passed by part of a frame.
        const double end = Now() + seconds;
        while (!done() && Now() < end) Step();
    }

    static UIFrame::UISystem* Ui() { return UIFrame::UISystem::Existing(); }
    static UIHome* Home() { return Ui() ? Ui()->FindUI<UIHome>() : nullptr; }
    static UILoading* Transition() { return Ui() ? Ui()->FindUI<UILoading>() : nullptr; }
    // Needs a home screen: unlike Home(), this and the two button helpers below do not check for
    // null.
    static Tavrin::UIPage_Home* HomePage() {
        return Home()->GetNode()->GetComponentInChildren<Tavrin::UIPage_Home>(true);
    }
    // Asks for the whole chain of parents, so a node that is active inside a hidden page counts as
    // not shown. A null node counts as not shown too.
    static bool Shown(const engine::Node* node) { return node && node->ActiveInHierarchy(); }
    static bool ShortcutShown() { return Shown(Home()->btnDailyTask->GetNode()); }
    static bool ButtonsShown() { return Shown(Home()->objButtonRoot.Get()); }
    std::string Scene() const { return app->World().ActiveSceneName(); }
    // Returns the script's error, empty when there is none. An empty result does not mean that the
    // button reacted, as the input switch test shows.
    std::string Press(const std::string& path) { return Run("press " + path + "\n"); }
    size_t ScreenEventCount(const std::string& name) const {
        size_t n = 0;
        for (const auto& [event, p] : screenEvents) n += event == name ? 1 : 0;
        return n;
    }
    // Takes the lines from the whole log, so the loading screen's own step 2 is among them. A
    // match at position 0 keeps lines that start with the prefix.
    std::vector<std::string> StepLines() const {
        std::vector<std::string> lines;
        for (const auto& l : app->LogCapture().Lines())
            if (l.text.rfind("NewPlayerStep_", 0) == 0) lines.push_back(l.text);
        return lines;
    }

    std::vector<std::pair<std::string, AnalyticsProperties>> screenEvents;
    double loadingStartedAt = 0.0;
    double homeStartedAt = 0.0;

  private:
    engine::Connection reporting_;
};

TEST_F(HomeScenario, LoadingFillsItsBarInHalfASecondThenHandsOverToHome) {
    Start({});
    auto* loading = app->World().SceneRoot().GetComponentInChildren<Tavrin::Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_NEAR(Dump()["loading"]["progress"].get<double>(), 0.1, 1e-6) << "the bar starts at a tenth";
    EXPECT_TRUE(Orvane::Toolkits::Dispatcher::AcceptGdprRule())
        << "the privacy rule is accepted as it starts";
    // A 1/120 s is half a frame. Stopping that far short keeps rounding in the summed frame times
    // from letting the frame in question run already.
    RunTo(loadingStartedAt + Tavrin::Loading::kProgressTime - 1.0 / 120);
    EXPECT_FALSE(loading->ProgressDone());
    EXPECT_EQ(Scene(), "Loading");
    RunTo(loadingStartedAt + Tavrin::Loading::kProgressTime);
    EXPECT_TRUE(loading->ProgressDone());
    // The hand-over follows in a later frame than the full bar, so the scene is given up to 0.1 s
    // to change.
    RunUntil([this] { return Scene() == "Home"; }, 0.1);
    EXPECT_EQ(Scene(), "Home");
    EXPECT_TRUE(Orvane::Toolkits::AdManager::initialized) << "handing over lets the ads start";

    // The scene is loaded but its screen has not had a frame yet; scene_home is reported once it
    // starts.
    Step();
    ASSERT_NE(Home(), nullptr);
    EXPECT_EQ(Events().front(), "scene_loading");
    EXPECT_EQ(EventCount("scene_home"), 1u);
    ASSERT_EQ(ScreenEventCount("page_view_end"), 1u);
    // The page ended by itself, so is_auto is 1; leaving home by the start button reports 0.
    EXPECT_EQ(screenEvents.front().second, (AnalyticsProperties{{"page_id", "loading"}, {"is_auto", 1}}));
    // The funnel steps are reported in this launch as well, although its guide is marked as
    // finished.
    EXPECT_EQ(StepLines(),
              (std::vector<std::string>{"NewPlayerStep_2:loading", "NewPlayerStep_3:main_page"}));
    const auto dump = Dump();
    EXPECT_EQ(dump["scene"], "Home");
    EXPECT_EQ(dump["game"]["state"], "Ready");
    EXPECT_EQ(dump["home"]["tab"], "home");
    EXPECT_EQ(dump["home"]["buttons"], true);
}

/// Pictures that are ready from a moment of world time on (the app's world, once it has started).
class ArtReadyAt final : public Tavrin::IArtReadiness {
  public:
    // Keeps a reference to the fixture's pointer, not to the app: each Start() replaces the app,
    // and while there is none ArtReady() answers false. The pointer must outlive this object.
    explicit ArtReadyAt(const std::unique_ptr<Tavrin::App>& app) : app_(app) {}
    // World time is a sum of frame times, so the small tolerance keeps a rounding error from
    // putting readiness off by a whole frame.
    bool ArtReady() const override { return app_ && app_->World().Time() + 1e-9 >= readyAt; }
    double readyAt = 0.0;

  private:
    const std::unique_ptr<Tavrin::App>& app_;
};

TEST_F(HomeScenario, TheFullBarWaitsForThePicturesAndHandsOverInTheFrameTheyAreReady) {
    constexpr double kFrame = 1.0 / 60;
    constexpr double kBar = Tavrin::Loading::kProgressTime;
    // The hand-over comes at the later of two moments, one frame after the bar is full or when the
    // pictures are ready, but no later than kArtWaitLimit after the bar. Pictures ready at 0.2 s
    // change nothing, pictures ready 0.3 s after the bar move it by those 0.3 s, and 1e9 runs into
    // the limit.
    const struct {
        const char* name;
        /// Seconds after the loading scene starts; the frames are a sixtieth of a second long.
        double readyAfter;
        bool newPlayer;
        double handsOverAfter;
        const char* next;
    } cases[] = {
        {"ready before the bar is full: the bar's own timing", 0.2, false, kBar + kFrame, "Home"},
        {"ready in the frame after the bar is full", kBar + kFrame, false, kBar + kFrame, "Home"},
        {"ready 0.3 s after the bar", kBar + 0.3, false, kBar + 0.3, "Home"},
        {"a new player's guided game waits the same", kBar + 0.3, true, kBar + 0.3, "Game"},
        {"never ready: the full bar waits 5 s", 1e9, false, kBar + Tavrin::Loading::kArtWaitLimit, "Home"},
    };
    ArtReadyAt art(app);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start({.newPlayer = c.newPlayer, .art = &art});
        // Can be set only now, because loadingStartedAt is measured by Start(). Until then the
        // object holds the moment of the case before, which does no harm as the bar is not full
        // yet.
        art.readyAt = loadingStartedAt + c.readyAfter;
        auto* loading = app->World().SceneRoot().GetComponentInChildren<Tavrin::Loading>();
        ASSERT_NE(loading, nullptr);
        // Stops one frame short, so that the single Step() below is the frame in which the
        // hand-over has to happen.
        RunTo(loadingStartedAt + c.handsOverAfter - kFrame);
        EXPECT_FALSE(loading->HandedOver());
        EXPECT_EQ(Scene(), "Loading");
        // The first two cases stop at the very moment the bar fills, so the full bar is asserted
        // just for those that go on waiting after it.
        if (c.handsOverAfter > kBar + kFrame) {
            EXPECT_TRUE(loading->ProgressDone());
            EXPECT_EQ(Dump()["loading"]["progress"], 1.0) << "the bar shows full while it waits";
        }
        Step();
        EXPECT_TRUE(loading->HandedOver());
        // The limit of 100 picks out the 1e9 case; the others become ready long before the wait
        // runs out.
        EXPECT_EQ(app->LogCapture().HasPart("[Loading] the pictures are not ready"), c.readyAfter > 100)
            << "only a wait that runs out says so";
        RunUntil([this, &c] { return Scene() == c.next; }, 0.1);
        EXPECT_EQ(Scene(), c.next);
    }
}

TEST_F(HomeScenario, ANewPlayerGoesStraightIntoTheGuidedGameUnlessTheGuideWaitsToBeStarted) {
    Start({.newPlayer = true});
    RunUntil([this] { return Game() && GameGloble::gameState == GameState::Playing; }, 3.0);
    EXPECT_EQ(Scene(), "Game");
    EXPECT_TRUE(GameGloble::IsGuiding());
    EXPECT_EQ(EventCount("scene_home"), 0u) << "home is never shown";

    // Here the value comes with the remote file, so it is in force before the loading screen
    // decides where to go.
    Start({.newPlayer = true, .remote = {{"new_guide_opts", R"({"autoEnter":false})"}}});
    RunUntil([this] { return Home() != nullptr; }, 3.0);
    EXPECT_EQ(Scene(), "Home");
    Advance(3.0);
    EXPECT_EQ(Scene(), "Home") << "the remote settings step does not enter the guide either";
    EXPECT_FALSE(app->LogCapture().Has("auto_enter_guide"));
    // Play starts the guided game from home.
    ASSERT_EQ(Press(kStart), "");
    RunUntil([this] { return Game() && GameGloble::gameState == GameState::Playing; }, 3.0);
    // autoEnter decides whether the guide starts by itself, not whether there is one: the start
    // button still leads into it.
    EXPECT_TRUE(GameGloble::IsGuiding());
}

TEST_F(HomeScenario, RemoteSettingsThatArriveAfterTheFirstHomeScreenMayStillEnterTheGuide) {
    // Put in force as a saved value and not by a file, so autoEnter is off while the settings do
    // not count as updated. That leaves the first home screen still waiting for them.
    Start({.newPlayer = true, .saved = {{"new_guide_opts", R"({"autoEnter":false})"}}});
    RunUntilHomeStarted();
    ASSERT_EQ(Scene(), "Home");
    ASSERT_FALSE(Orvane::Toolkits::CloudConfig::updated()) << "no remote file: nothing came";
    Advance(3.0);
    EXPECT_EQ(Scene(), "Home");
    // Changing the value does nothing by itself; the update on the next line sets things going.
    SetRemote({{"new_guide_opts", R"({"autoEnter":true})"}});
    Orvane::Toolkits::CloudConfig::UpdateConfig();
    // Checked without a step in between: the entry is decided inside UpdateConfig().
    EXPECT_TRUE(app->LogCapture().Has("auto_enter_guide"));
    RunUntil([this] { return Game() && GameGloble::gameState == GameState::Playing; }, 1.0);
    EXPECT_TRUE(GameGloble::IsGuiding());

    // A later home screen of the run never waits for them.
    ASSERT_EQ(Run("wait 0.5\n"), "");
    ReloadHome();
    // autoEnter is on by now, so staying at home shows that this visit does not act on it.
    Advance(2.0);
    EXPECT_EQ(Scene(), "Home");
}

TEST_F(HomeScenario, PlayShowsTheTransitionForASecondThenStartsClassicPlay) {
    StartAtHome();
    ASSERT_EQ(Press(kStart), "");
    // Taken after the press script has returned; the moments below count from here.
    const double pressed = Now();
    EXPECT_FALSE(ButtonsShown()) << "no second press while the transition runs";
    ASSERT_NE(Transition(), nullptr);
    EXPECT_TRUE(Transition()->IsShowing());
    const int variant = Transition()->Variant();
    EXPECT_GE(variant, 1);
    EXPECT_LE(variant, 3);
    // The variant picks the animation by name, so variant 2 has to set the trigger Play2, and just
    // once.
    EXPECT_EQ(Transition()->playAnimator->TriggerCount("Play" + std::to_string(variant)), 1u);
    EXPECT_EQ(screenEvents.back().second, (AnalyticsProperties{{"page_id", "main"}, {"is_auto", 0}}));
    EXPECT_EQ(Dump()["game"]["panels"], nlohmann::json::array({"UILoading"}));

    RunTo(pressed + Transition()->waitingTime - 1.0 / 120);
    EXPECT_EQ(Scene(), "Home");
    RunUntil([this] { return Scene() == "Game"; }, 0.1);
    EXPECT_EQ(Scene(), "Game");
    EXPECT_EQ(GameGloble::gameMode, Tavrin::GameMode::Normal);
    // Uses a fixed second and not waitingTime, so lengthening the transition fails here. Two
    // frames are allowed for the scene change.
    EXPECT_LE(Now(), pressed + 1.0 + 2.0 / 60);
}

TEST_F(HomeScenario, TheDailyShortcutShowsByTheOpenLevelAndTheClassicGamesPlayed) {
    // An open level of -1 keeps the shortcut hidden even after 50 games, and 0 shows it from the
    // start. Otherwise it takes that many games played: with 3, two are too few and three are
    // enough.
    const struct {
        int openLevel;
        int played;
        bool shown;
    } cases[] = {{-1, 0, false}, {-1, 50, false}, {0, 0, true}, {3, 2, false}, {3, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("daily_open_level " + std::to_string(c.openLevel) + ", played " +
                     std::to_string(c.played));
        Start({.remote = {{"daily_open_level", c.openLevel}}});
        Step();
        // Set while the loading scene is still running, so that the home screen finds the count
        // when it starts.
        Model().PlayCount.SetValue(c.played);
        RunUntil([this] { return Home() != nullptr; }, 3.0);
        ASSERT_NE(Home(), nullptr);
        Step();
        EXPECT_EQ(ShortcutShown(), c.shown);
        EXPECT_EQ(Dump()["home"]["dailyShortcut"], c.shown);
    }
}

TEST_F(HomeScenario, TheShortcutStartsTodaysChallengeWithoutTheTimeOfDay) {
    StartAtHome({.now = "2026-12-24 15:42:10"});
    ASSERT_EQ(Press(kShortcut), "");
    EXPECT_TRUE(Transition()->IsShowing());
    RunUntil([this] { return Scene() == "Game"; }, 1.5);
    EXPECT_EQ(GameGloble::gameMode, Tavrin::GameMode::DailyChallenge);
    // The time of day is cut off, so 15:42:10 becomes midnight of the same day.
    EXPECT_EQ(GameGloble::challengeDate().ToString(), "2026-12-24 00:00:00");
    EXPECT_EQ(GameGloble::challegeOrigin, "home");
}

TEST_F(HomeScenario, TheShortcutOnADayAlreadyWonOnlySwitchesToTheDailyTab) {
    StartAtHome();
    GameGloble::dailyTaskData().SetDailyFinished(engine::WallClock::Today());
    ASSERT_EQ(Press(kShortcut), "");
    EXPECT_EQ(Dump()["home"]["tab"], "daily");
    EXPECT_TRUE(Shown(Home()->tabBtnDaily->page->GetNode()));
    EXPECT_FALSE(Shown(Home()->tabBtnHome->page->GetNode()));
    // The shortcut goes through the same switch as a press on the tab, including its trigger and
    // the origin "mainpage".
    EXPECT_EQ(Home()->animHome->TriggerCount("ShowDaily"), 1u);
    EXPECT_EQ(GameGloble::challegeOrigin, "mainpage");
    // The transition may not have been created at all, so a null panel passes as well.
    EXPECT_TRUE(Transition() == nullptr || !Transition()->IsShowing());
    // Longer than the transition takes, so a game that started late would be noticed.
    Advance(2.0);
    EXPECT_EQ(Scene(), "Home");
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(HomeScenario, TheShortcutOnADayWithoutALevelLeavesHomeUsable) {
    StartAtHome();
    // No row for today: only a pinned day of another year.
    CsvData::TbDailyLevelList::LoadFromText("ID,Year,DayOfYear,LevelId\n1,2020,60,1007\n");
    ASSERT_EQ(Press(kShortcut), "");
    // The buttons hide with the press, before it is known that the day has no level. That comes
    // out when the transition ends, and home then has to bring them back.
    EXPECT_FALSE(ButtonsShown());
    Advance(Transition()->waitingTime + 0.1);
    EXPECT_EQ(Scene(), "Home");
    EXPECT_TRUE(app->LogCapture().Has("[DailyChallenge] no level for 2026-12-24; nothing starts"));
    EXPECT_FALSE(Transition()->IsShowing());
    EXPECT_TRUE(Home()->IsShowing());
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(Press(kStart), "") << "the buttons work again";
}

TEST_F(HomeScenario, EachTabShowsItsPageAndSetsItsTrigger) {
    StartAtHome();
    const struct {
        const char* tab;
        const char* name;
        const char* trigger;
    } cases[] = {{"TabDaily", "daily", "ShowDaily"},
                 {"TabJourney", "journey", "ShowTheme"},
                 {"TabSettings", "settings", "ShowSettings"},
                 {"TabHome", "home", "ShowHome"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // ShowHome has been set once by the start of the screen, so the count is compared with its
        // value before the press and not with 1. The home tab comes last in the table, so that
        // pressing it is a real change of page.
        const size_t before = Home()->animHome->TriggerCount(c.trigger);
        ASSERT_EQ(Press(kTabs + c.tab), "");
        EXPECT_EQ(Dump()["home"]["tab"], c.name);
        EXPECT_EQ(Home()->animHome->TriggerCount(c.trigger), before + 1);
        // Counting over all four pages also catches a page that stays open behind the new one.
        int shownPages = 0;
        for (auto* tab :
             {&Home()->tabBtnDaily, &Home()->tabBtnHome, &Home()->tabBtnJourney, &Home()->tabBtnSettings})
            shownPages += Shown((*tab)->page->GetNode()) ? 1 : 0;
        EXPECT_EQ(shownPages, 1);
    }
    EXPECT_EQ(ScreenEventCount("settings_click"), 1u);
    EXPECT_NE(dynamic_cast<Tavrin::UIPage_Settings*>(Home()->tabBtnSettings->page.Get()), nullptr)
        << "the settings tab shows the settings page";
    EXPECT_EQ(Home()->tabBtnJourney->page.Get(), Home()->pageTheme.Get()) << "and the journey tab the map";
    ASSERT_NE(Home()->pageTheme.Get(), nullptr);
    EXPECT_EQ(GameGloble::challegeOrigin, "mainpage");
    // The daily page is the daily screen with its calendar, without a way back: the tabs lead away.
    ASSERT_EQ(Press(kTabs + "TabDaily"), "");
    EXPECT_EQ(Run("press " + std::string(kHome) + "/ButtonRoot/Pages/Daily/UIDailyTask/BtnBack\n"),
              "line 1: '" + std::string(kHome) + "/ButtonRoot/Pages/Daily/UIDailyTask/BtnBack' is not shown");
    EXPECT_EQ(Dump()["daily"]["shownMonth"], "2026-12");
}

TEST_F(HomeScenario, TheHomePageWritesTodayAndFlashesTheBadgeTwoSecondsLaterUntilTodayIsWon) {
    StartAtHome({.now = "2026-03-05 09:00:00"});
    EXPECT_EQ(Dump()["home"]["month"], "MAR");
    EXPECT_EQ(Dump()["home"]["day"], "05");
    auto* badge = HomePage()->dailyTaskAnim.Get();
    // Half a frame before the delay ends there must be no flash, and a frame after it exactly one.
    RunTo(homeStartedAt + Tavrin::UIPage_Home::kBadgeDelay - 1.0 / 120);
    EXPECT_EQ(badge->TriggerCount("Flash"), 0u);
    RunTo(homeStartedAt + Tavrin::UIPage_Home::kBadgeDelay + 1.0 / 60);
    EXPECT_EQ(badge->TriggerCount("Flash"), 1u);
    EXPECT_EQ(Dump()["home"]["dailyBadge"], "Flash");

    // Won today: shown again, the badge calms down.
    GameGloble::dailyTaskData().SetDailyFinished(engine::WallClock::Today());
    // Winning the day does not change a badge on screen; the page has to be left and shown again,
    // and its delay then runs anew.
    ASSERT_EQ(Press(kTabs + "TabSettings"), "");
    ASSERT_EQ(Press(kTabs + "TabHome"), "");
    Advance(Tavrin::UIPage_Home::kBadgeDelay + 1.0 / 60);
    EXPECT_EQ(badge->TriggerCount("Normal"), 1u);
    EXPECT_EQ(Dump()["home"]["dailyBadge"], "Normal");

    // Takes the first and last month and one between; the day is padded to two digits, so 1
    // becomes "01" and 30 stays.
    const struct {
        int month, day;
        const char* monthText;
        const char* dayText;
    } dates[] = {{1, 1, "JAN", "01"}, {9, 30, "SEP", "30"}, {12, 31, "DEC", "31"}};
    for (const auto& d : dates) {
        const auto date = engine::DateTime::FromParts(2026, d.month, d.day);
        EXPECT_EQ(Tavrin::UIPage_Home::MonthText(date), d.monthText);
        EXPECT_EQ(Tavrin::UIPage_Home::DayText(date), d.dayText);
    }
}

TEST_F(HomeScenario, AJourneysWayHomeOpensTheJourneyTabOnce) {
    StartAtHome();
    // A journey level in play (the journey mode stands in for the one of its own issue): the top bar's
    // home button saves it and goes home to the map.
    fakes::JourneyMode journey;
    app->Wiring().Modules().journey = &journey;
    ASSERT_EQ(Press(kStart), "");
    RunUntil([this] { return Game() && GameGloble::gameState == GameState::Playing; }, 2.0);
    // The game was started as a classic one and is turned into a journey by hand, so that the home
    // button takes the journey's way out.
    GameGloble::gameMode = Tavrin::GameMode::ThemeJourney;
    auto* topBar = app->World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
    ASSERT_NE(topBar, nullptr);
    bool loaded = false;
    // Connected before the click, so that the load it sets off cannot be missed.
    auto listening = app->World().sceneLoaded.Connect([&loaded](const std::string&) { loaded = true; });
    topBar->ClickBigHome();
    EXPECT_EQ(journey.saves, 1);
    RunUntil([&loaded] { return loaded; }, 1.0);
    RunUntilHomeStarted();
    EXPECT_EQ(Tavrin::UIPage_Theme::origin, "game") << "the map knows it was reached from a game";
    EXPECT_EQ(Dump()["home"]["tab"], "journey");
    EXPECT_TRUE(Shown(Home()->tabBtnJourney->page->GetNode()));
    EXPECT_FALSE(Shown(Home()->tabBtnHome->page->GetNode()));
    // The request for the map is used up by this visit; if it stayed set, the next one would open
    // on the journey tab again.
    EXPECT_FALSE(app->Visits().showJourneyMap);

    ReloadHome();
    EXPECT_EQ(Dump()["home"]["tab"], "home") << "the next visit opens on the home tab";
    // The mode is a local, while the app lives until TearDown(), so the pointer is taken out
    // before the object goes.
    app->Wiring().Modules().journey = nullptr;
}

/// The theme option from `begin` to `end` ("yyyy-MM-ddTHH:mm:ss") for theme 1.
nlohmann::json ThemeOption(const std::string& begin, const std::string& end) {
    // The option is JSON text inside a string, so the inner object is dumped first. openDate is
    // fixed text and does not follow `begin`.
    return {
        {"theme_opts",
         nlohmann::json{{"themeType", 1}, {"beginTime", begin}, {"endTime", end}, {"openDate", "DEC 2026"}}
             .dump()}};
}

bool RedDot() {
    // Needs a running home screen, as neither lookup is checked for null. The dot's own flag is
    // read, whether or not its parents are shown.
    const UIHome* home = UIFrame::UISystem::Existing()->FindUI<UIHome>();
    return home->tabBtnJourney->objRedPoint->ActiveSelf();
}

TEST_F(HomeScenario, TheJourneyHintComesOnceADayAndOnlyOnTheThemesFirstLevel) {
    // The first home screen of the run looks 1.5 s after the remote settings are in (they are by then).
    StartAtHome({.remote = ThemeOption("2026-12-01T00:00:00", "2026-12-31T23:59:59")});
    RunTo(homeStartedAt + UIHome::kHintDelayAfterRemote - 1.0 / 120);
    EXPECT_FALSE(RedDot());
    RunTo(homeStartedAt + UIHome::kHintDelayAfterRemote + 1.0 / 60);
    EXPECT_TRUE(RedDot());
    EXPECT_TRUE(Dump()["home"]["journeyRedDot"].get<bool>());
    EXPECT_TRUE(Ui()->CheckUIShow<Tavrin::DlgJourneyNew>()) << "the journey's announcement opens";
    EXPECT_EQ(Tavrin::JourneyRecord::Load().hintDate.Date(), engine::WallClock::Today()) << "stored at once";

    // Back home the same day: a later visit looks after 0.5 s, and finds it shown today.
    ReloadHome();
    // The hint was stored as shown today, so the look finds nothing to do, and the reloaded screen
    // starts without its dot.
    Advance(UIHome::kHintDelay + 0.1);
    EXPECT_FALSE(RedDot());

    // The next day it comes again, 0.5 s after home shows.
    app->Clock()->Advance(24 * 3600.0);
    ReloadHome();
    RunTo(homeStartedAt + UIHome::kHintDelay - 1.0 / 120);
    EXPECT_FALSE(RedDot());
    RunTo(homeStartedAt + UIHome::kHintDelay + 1.0 / 60);
    EXPECT_TRUE(RedDot());

    // A player past the theme's first level is not reminded.
    app->Clock()->Advance(24 * 3600.0);
    Tavrin::JourneyRecord& record = GameGloble::journeyRecord();
    // The day has changed once more, so the once-a-day rule would allow the hint; the level alone
    // has to hold it back.
    record.CheckNowTheme();
    ASSERT_NE(record.nowTheme(), nullptr);
    record.nowTheme()->nowLevelOrder = 2;
    // Saved before home is loaded again, so that a record read from the store also has the player
    // on level 2.
    record.Save();
    ReloadHome();
    Advance(UIHome::kHintDelay + 1.0);
    EXPECT_FALSE(RedDot());
}

TEST_F(HomeScenario, AComingThemeIsLookedAtOnceFiveSecondsLater) {
    // Opens 3 s into the run: open by the time of the look.
    StartAtHome({.remote = ThemeOption("2026-12-24T08:00:03", "2026-12-31T23:59:59")});
    // The ordinary look after the remote settings comes too early for this theme, so a second one
    // follows 5 s later. With a delay of 1.5 s that is 6.5 s after home starts.
    const double look = homeStartedAt + UIHome::kHintDelayAfterRemote + 5.0;
    RunTo(look - 1.0 / 120);
    EXPECT_FALSE(RedDot());
    RunTo(look + 1.0 / 60);
    EXPECT_TRUE(RedDot());
    EXPECT_NE(GameGloble::journeyRecord().nowTheme(), nullptr) << "the record found the theme";

    // Opens 30 s into the run: the one look finds it closed, and nothing looks again on this screen.
    StartAtHome({.remote = ThemeOption("2026-12-24T08:00:30", "2026-12-31T23:59:59")});
    RunTo(homeStartedAt + UIHome::kHintDelayAfterRemote + 5.0 + 1.0 / 60);
    EXPECT_FALSE(RedDot());
    // Runs well past the theme's opening at 30 s, so a screen that kept looking would show the
    // dot.
    Advance(40.0);
    EXPECT_FALSE(RedDot());
    // The next visit looks again and finds it open.
    ReloadHome();
    Advance(UIHome::kHintDelay + 0.1);
    EXPECT_TRUE(RedDot());
}

/// A banner channel on the app's ad network whose banner is 101 units high.
class TallBannerChannel final : public Orvane::Toolkits::AdChannel_Max {
  public:
    TallBannerChannel()
        : AdChannel_Max(Orvane::Toolkits::AdConfig_Max::Instance(), Orvane::Toolkits::MediationSdk::Get()) {}
    // An odd height makes the rounding of its half visible in the test below.
    int GetBannerHeight() override { return 101; }
};

TEST_F(HomeScenario, ABannerOfHeight101TakesItsRoomAtTheBottomOnce) {
    using Orvane::Toolkits::AdManager;
    StartAtHome();
    engine::Node* box = Home()->GetNode();
    engine::Node* dialogs = Ui()->DialogLayer();
    // Copies taken before the banner comes, since the nodes' rectangles change with it.
    const engine::Rect homeBefore = box->WorldRect();
    const engine::Rect dialogsBefore = dialogs->WorldRect();
    // The home screen asked for the banner as it started; its channel's load comes in.
    auto channel = std::make_shared<TallBannerChannel>();
    AdManager::bannerChannel = channel;
    // The load event is delivered by hand below, so home must already have asked for a banner. The
    // launch's ad fill of 0 keeps the simulated network from bringing one of its own.
    ASSERT_TRUE(AdManager::inBannerScene);
    channel->BannerLoadSuccessEvent(false);
    for (const auto& [node, before] : {std::pair{box, homeBefore}, std::pair{dialogs, dialogsBefore}}) {
        const engine::Rect after = node->WorldRect();
        EXPECT_FLOAT_EQ(after.size.y, before.size.y - 101);
        // The shift is half the height in whole units, 101 / 2 = 50, while the size shrinks by the
        // full 101. The bottom edge thus rises by 100.5 and the top edge sinks by 0.5.
        EXPECT_FLOAT_EQ(after.Center().y, before.Center().y + 50);
        EXPECT_FLOAT_EQ(after.size.x, before.size.x);
    }
    auto* banner = app->World().SceneRoot().FindDeep("HomeBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    // Hidden and wanted again, the banner is announced a second time.
    AdManager::HideBanner();
    AdManager::DisplayBanner();
    channel->BannerLoadSuccessEvent(false);
    // Making room a second time would take 202 off the height instead of 101.
    EXPECT_FLOAT_EQ(box->WorldRect().size.y, homeBefore.size.y - 101) << "the room is made once";
}

TEST_F(HomeScenario, TheButtonsFollowTheInputSwitchOfTheMainLayer) {
    StartAtHome();
    UIFrame::UISystem::SetRaycasterEnabled(false);
    EXPECT_FALSE(Home()->objButtonRoot->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
    // The script finds the button on screen and reports no error, but the press does not reach it.
    ASSERT_EQ(Press(kStart), "");
    EXPECT_TRUE(ButtonsShown()) << "the press went nowhere";
    // The switch is static and not tied to this home screen, so it has to be turned on again
    // before the second press can work.
    UIFrame::UISystem::SetRaycasterEnabled(true);
    ASSERT_EQ(Press(kStart), "");
    EXPECT_FALSE(ButtonsShown());
}

TEST_F(HomeScenario, FromLaunchThroughHomeIntoAClassicGameAndBackHomeByThePauseMenu) {
    StartAtHome();
    ASSERT_EQ(Press(kStart), "");
    RunUntil([this] { return Game() && GameGloble::gameState == GameState::Playing; }, 2.0);
    // The waits let the play screen settle before the drop and the points arrive after it.
    ASSERT_EQ(Run("wait 0.5\ndrop-any\nwait 1.5\n"), "");
    EXPECT_GT(Score(), 0);
    // The menu needs its half second to open, because a button that is not shown cannot be
    // pressed.
    ASSERT_EQ(Run("press Game/TopBar/GameTopUI/BtnPause\nwait 0.5\npress "
                  "Game/TopBar/GameTopUI/PauseMenu/BtnHome\n"),
              "");
    RunUntilHomeStarted();
    EXPECT_EQ(Scene(), "Home");
    EXPECT_EQ(GameGloble::gameState, GameState::Ready);
    EXPECT_TRUE(ButtonsShown());
    const auto steps = StepLines();
    // Home has been shown twice in this run, but the funnel step belongs to the first time.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "NewPlayerStep_3:main_page"), 1) << "reported once";
    // Play goes on with the saved game.
    const int score = Score();
    ASSERT_EQ(Press(kStart), "");
    RunUntil([this] { return Game() && GameGloble::gameState == GameState::Playing; }, 2.0);
    EXPECT_EQ(Score(), score);
}

}  // namespace
}  // namespace scenario
