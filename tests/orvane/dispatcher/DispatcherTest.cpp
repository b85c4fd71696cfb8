/*
 * Drives the start-up sequence frame by frame in a simulated world and checks its order, its waits
 * and its effects on fake services. Settings, country and network state are set first, then the
 * dispatcher is created, and its coroutine steps run only as frames or time are advanced. The
 * privacy wait holds back everything after the first step, while the ad start has its own wait for
 * the network. The later tests run single parts, such as the play-time and retention events, on
 * their own.
 */
#include <gtest/gtest.h>

#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

using engine::DateTime;

// The first line logged after the privacy wait, so its presence tells whether start-up got past
// it.
constexpr const char* kAnalyticsStep = "[Toolkits][Dispatcher] 2. Initialize Analytics Toolkits";

class DispatcherTest : public ToolkitTest {
  protected:
    Dispatcher* Start() { return Dispatcher::Initialize(*world); }
    std::vector<std::string> InfoLines() {
        std::vector<std::string> lines;
        for (const auto& l : log->Lines()) lines.push_back(l.text);
        return lines;
    }
};

TEST_F(DispatcherTest, StartUpRunsItsStepsInOrderInTheFirstFrame) {
    Settings().enableGooglePlayLogin = true;
    Dispatcher* dispatcher = Start();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->GetNode()->Parent(), &world->PersistentRoot());
    EXPECT_EQ(dispatcher->GetNode()->Name(), "[Dispatcher]");
    // Creating the dispatcher must not run any step yet; the sequence begins with the first frame.
    EXPECT_FALSE(log->HasPart("0. Setting Appliction"));

    Frames(1);
    const std::vector<std::string> expected = {
        "[Toolkits][Dispatcher] 0. Setting Appliction",
        "[Toolkits][Dispatcher] 1. Initialize Components",
        kAnalyticsStep,
        "GameAnalytics Initialize...",
        "[Toolkits][Dispatcher] 3. Initialize Revenu Toolkits",
        "[Toolkits][Dispatcher] 4. Initialize Services Toolkits",
        "GooglePlayServices Initialize...",
    };
    // Keeps the order and any repeats of the listed lines and drops the rest, so a step that ran
    // twice or too early fails the comparison while unrelated log lines do no harm.
    std::vector<std::string> steps;
    for (const auto& line : InfoLines())
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) steps.push_back(line);
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(dispatcher->WorkProgressDone());
    EXPECT_EQ(runtime->TargetFrameRate(), 60);
    EXPECT_TRUE(runtime->ScreenNeverSleep());
    EXPECT_TRUE(runtime->EngineAnalyticsDisabled());
    EXPECT_EQ(permissions->batches,
              (std::vector<std::vector<std::string>>{{"android.permission.READ_PHONE_STATE"}}));
    EXPECT_TRUE(static_cast<bool>(FirebaseRemoteConfig::onSyncConfig));
    // A second call returns the existing dispatcher and does not start another sequence.
    EXPECT_EQ(Dispatcher::Initialize(*world), dispatcher);
}

TEST_F(DispatcherTest, TheWholeStartUpEndsWithTheRemoteOverlayAndTheSignIn) {
    Settings().enableGooglePlayLogin = true;
    remote->published = {{"revive_time", "8"}};
    // Loaded before start-up, so the 8 read below shows that the remote value was laid over a
    // configuration already in place.
    CloudConfig::Load();
    Start();
    Frames(8);
    EXPECT_TRUE(FirebaseAnalytics::IsInitialized());
    EXPECT_TRUE(CloudConfig::updated());
    EXPECT_EQ(CloudConfig::reviveTime(), 8);
    EXPECT_TRUE(GooglePlayServices::isLogged());
}

TEST_F(DispatcherTest, SettingsSwitchOffPartsOfTheStartUp) {
    // Each switch is moved away from what the ordered start-up test expects, so a setting that is
    // ignored shows up here as that test's result.
    Settings().enableDynamicPermission = false;
    Settings().disableVelloAnalytics = false;
    Settings().screenNeverSleep = false;
    Settings().targetFrameRate = 30;
    Settings().enableFirbaseAnalytics = false;
    Start();
    Frames(5);
    EXPECT_TRUE(permissions->batches.empty());
    EXPECT_FALSE(runtime->EngineAnalyticsDisabled());
    EXPECT_FALSE(runtime->ScreenNeverSleep());
    EXPECT_EQ(runtime->TargetFrameRate(), 30);
    // With analytics off nobody hooks into the remote configuration either.
    EXPECT_FALSE(static_cast<bool>(FirebaseRemoteConfig::onSyncConfig));
    EXPECT_FALSE(GooglePlayServices::IsInitialized());
    EXPECT_EQ(games->signIns, 0);
}

TEST_F(DispatcherTest, WithoutAppSettingsNothingStarts) {
    AppSettings::Install(std::nullopt);
    Start();
    Frames(5);
    // Exactly one message over five frames: the sequence ends at the missing settings and does not
    // try again.
    EXPECT_EQ(log->Count("[Toolkits][Dispatcher] Appsetting Not Found!"), 1u);
    EXPECT_FALSE(log->HasPart("0. Setting Appliction"));
    EXPECT_FALSE(log->Has("GameAnalytics Initialize..."));
}

TEST_F(DispatcherTest, PrivacyWaitEndsAtTheNextCheckAfterAcceptance) {
    locale->country = "DE";
    Dispatcher* dispatcher = Start();
    Frames(1);  // the first check, in the sequence's first step
    // Taken after the first frame, because the checks are counted from the first one and not from
    // the creation of the dispatcher.
    const double firstCheck = world->Time();
    EXPECT_TRUE(log->Has("[Toolkits][Dispatcher] 0. Setting Appliction"));
    EXPECT_TRUE(dispatcher->IsNeedShowGdpr());

    // Stops between the checks at +2 s and +3 s, so the acceptance is given while the sequence
    // sleeps.
    Advance(2.5);
    EXPECT_FALSE(log->Has(kAnalyticsStep));
    Dispatcher::SetAcceptGdprRule(true);
    // The rule itself changes at once; only the sleeping sequence learns of it later.
    EXPECT_FALSE(dispatcher->IsNeedShowGdpr());

    // Checks come every second from the first: the one at +3 s sees the acceptance.
    Advance(firstCheck + 3.0 - world->Time() - 1.0 / 60.0);
    // Time stands one frame short of the check: 2.5 s plus 0.5 s less 1/60 s. The next frame
    // reaches it.
    EXPECT_FALSE(log->Has(kAnalyticsStep));
    Frames(1);
    EXPECT_TRUE(log->Has(kAnalyticsStep));
    EXPECT_NEAR(world->Time(), firstCheck + 3.0, 1e-6);
    EXPECT_TRUE(log->Has("GameAnalytics Initialize..."));
}

// One combination of country, setting and acceptance; waits says both what IsNeedShowGdpr returns
// and whether start-up is held.
struct GdprCase {
    const char* country;
    bool enabled;
    bool accepted;
    bool waits;
};

TEST_F(DispatcherTest, ThePrivacyRuleAppliesOnlyWhereTheSettingsSay) {
    // The country is compared without regard to case, and an empty one does not wait. A listed
    // country waits only while the rule is enabled and not yet accepted, as the last two rows
    // show.
    const std::vector<GdprCase> cases = {
        {"DE", true, false, true},   {"de", true, false, true},  {"PY", true, false, true},
        {"PT", true, false, false},  {"US", true, false, false}, {"", true, false, false},
        {"DE", false, false, false}, {"DE", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.enabled ? " enabled" : " disabled") +
                     (c.accepted ? " accepted" : ""));
        // Each case needs a fresh run: Initialize would otherwise return the dispatcher of the
        // case before, and its log lines would count for this one. The fakes are put back and the
        // world rebuilt before the settings of the case are applied.
        NewRun();
        DeviceServices::SetLocale(locale);
        FirebaseAnalytics::SetBackend(analytics);
        FirebaseRemoteConfig::SetService(remote);
        world = std::make_unique<engine::World>();
        log->Clear();
        locale->country = c.country;
        Settings().enableGDPR = c.enabled;
        Dispatcher::SetAcceptGdprRule(c.accepted);
        Dispatcher* dispatcher = Start();
        EXPECT_EQ(dispatcher->IsNeedShowGdpr(), c.waits);
        // Two frames are ample for a start-up that does not wait, so a missing line afterwards
        // means it is being held.
        Frames(2);
        EXPECT_EQ(log->Has(kAnalyticsStep), !c.waits);
    }
}

TEST_F(DispatcherTest, AnOfflineStartStartsTheAdsWithinASecondOfTheNetworkReturning) {
    auto ads = std::make_shared<FakeAdFacade>();
    Dispatcher::SetAdFacade(ads);
    network->reachable = false;
    Dispatcher* dispatcher = Start();
    Frames(1);
    // Asked for while offline, the start is remembered as pending and made later without another
    // call.
    dispatcher->TryInitAdManager();
    EXPECT_TRUE(dispatcher->NeedInitAdManager());

    // Ends between two checks, so the network returns at an odd moment and the following second
    // must contain one check.
    Advance(5.3);
    EXPECT_EQ(ads->initializeCount, 0);
    network->reachable = true;
    Advance(1.0);
    EXPECT_EQ(ads->initializeCount, 1);
    EXPECT_FALSE(dispatcher->NeedInitAdManager());

    // From then on the facade is driven every frame and never started again.
    const int updates = ads->updateCount;
    Frames(10);
    EXPECT_EQ(ads->updateCount, updates + 10);
    EXPECT_FLOAT_EQ(ads->lastDelta, 1.0f / 60.0f);
    // Asking again after the start must have no effect; 120 frames are two seconds, enough for any
    // repeated network check to fall due.
    dispatcher->TryInitAdManager();
    Frames(120);
    EXPECT_EQ(ads->initializeCount, 1);
}

TEST_F(DispatcherTest, OnlineTheAdsStartInTheFrameAfterTheHandOver) {
    auto ads = std::make_shared<FakeAdFacade>();
    Dispatcher::SetAdFacade(ads);
    Dispatcher* dispatcher = Start();
    // Called before the first frame, so the request waits for the dispatcher's first update.
    dispatcher->TryInitAdManager();
    Frames(1);
    EXPECT_EQ(ads->initializeCount, 1);
}

TEST_F(DispatcherTest, TheNetworkIsTestedOnTheFirstFrameThenOnceASecond) {
    // Quarter-second frames add up exactly, so the moments of the checks are exact too.
    constexpr double kFrame = 0.25;
    auto ads = std::make_shared<FakeAdFacade>();
    Dispatcher::SetAdFacade(ads);
    network->reachable = false;
    Dispatcher* dispatcher = Start();
    dispatcher->TryInitAdManager();
    Frames(1, kFrame);  // checked at once: offline
    network->reachable = true;
    // These frames end 0.25, 0.5 and 0.75 s after the failed check, so the returned network goes
    // unnoticed until the fourth.
    Frames(3, kFrame);
    EXPECT_EQ(ads->initializeCount, 0);
    Frames(1, kFrame);  // one second after the first check
    EXPECT_EQ(ads->initializeCount, 1);
}

TEST_F(DispatcherTest, PauseAndResumeReachTheAdFacade) {
    auto ads = std::make_shared<FakeAdFacade>();
    Dispatcher::SetAdFacade(ads);
    Dispatcher* dispatcher = Start();
    // No frame is run in this test, so the notice has to reach the facade within the call.
    world->NotifyApplicationPause(true);
    EXPECT_TRUE(dispatcher->IsAppOnPause());
    world->NotifyApplicationPause(false);
    EXPECT_FALSE(dispatcher->IsAppOnPause());
    EXPECT_EQ(ads->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log->Has("[Toolkits][Dispatcher] OnApplicationPause:True"));
    EXPECT_TRUE(log->Has("[Toolkits][Dispatcher] OnApplicationPause:False"));
}

// What the store holds before the check and what is expected after it. lastLoginTime only says
// whether that key exists, and an empty storedAfter means the first-login key must stay absent.
struct NewUserCase {
    const char* label;
    std::optional<std::string> firstLoginDate;
    bool lastLoginTime;
    bool isNewUser;
    std::optional<std::string> storedAfter;
};

TEST_F(DispatcherTest, NewUserCheck) {
    // The fixture's clock stands at ten in the morning. Three hours since the first login still
    // counts as new and 30 hours does not. A stored date is never rewritten, not even an
    // unreadable one, and a player with only a last login is old and gets no first date.
    const std::vector<NewUserCase> cases = {
        {"nothing stored", std::nullopt, false, true, "2024-04-10 10:00:00"},
        {"a player from before the date was kept", std::nullopt, true, false, std::nullopt},
        {"first login three hours ago", "2024-04-10 07:00:00", true, true, "2024-04-10 07:00:00"},
        {"first login 30 hours ago", "2024-04-09 04:00:00", true, false, "2024-04-09 04:00:00"},
        {"unreadable date reads as now", "last tuesday", true, true, "last tuesday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        store->DeleteAll();
        if (c.firstLoginDate) store->SetString("firstLoginDate", *c.firstLoginDate);
        if (c.lastLoginTime) store->SetString("lastLoginTime", "2024-04-09 10:00:00");
        // Made without a node, since the check needs only the store, the clock and the log.
        Dispatcher dispatcher;
        dispatcher.NewUserCheck();
        EXPECT_EQ(dispatcher.isNewUser, c.isNewUser);
        EXPECT_EQ(store->HasKey("firstLoginDate"), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_EQ(store->GetString("firstLoginDate", ""), *c.storedAfter);
        }
    }
    // Comes from the three-hours case: the line ends with the whole hours between 07:00 and 10:00.
    EXPECT_TRUE(log->Has("NewUserCheck:2024-04-10 07:00:00 -- 3"));
}

TEST_F(DispatcherTest, StartUpWithoutTheLeaderboardSwitchNeverSignsIn) {
    Start();
    Frames(5);
    EXPECT_FALSE(GooglePlayServices::IsInitialized());
    // A score reported before sign-in is dropped with a log line and does not reach the game
    // service.
    GooglePlayServices::ReportScore(GPGSIds::leaderboard_tavrin, 100);
    EXPECT_TRUE(log->Has("LogIn GooglePlay First"));
    EXPECT_TRUE(games->reported.empty());
}

TEST_F(DispatcherTest, PermissionsAreAskedOneByOneATenthOfASecondApart) {
    Settings().dynamicPermissions = {"a", "b"};
    Dispatcher* dispatcher = Start();
    world->Timers().Start(*dispatcher->GetNode(), dispatcher->GetPermissions());
    // Lets the coroutine reach its first wait, from which the tenth of a second is counted.
    Frames(1);
    // One frame short of the tenth, so the first request must not have been made yet; the next
    // frame makes it.
    Advance(0.1 - 1.0 / 60.0);
    EXPECT_TRUE(permissions->single.empty());
    Frames(1);
    EXPECT_EQ(permissions->single, std::vector<std::string>{"a"});
    Advance(0.1);
    EXPECT_EQ(permissions->single, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DispatcherTest, GameMinutesCountForegroundPlayAndReportMilestones) {
    FirebaseAnalytics::Initialize();
    Dispatcher* dispatcher = Start();
    Frames(1);
    // Start-up may have sent events of its own, which would spoil the exact lists compared below.
    analytics->events.clear();
    world->Timers().Start(*dispatcher->GetNode(), dispatcher->HandleGameTime());
    Frames(1);

    // Half-second frames keep five minutes down to 600 steps.
    Advance(5 * 60.0, 0.5);
    EXPECT_EQ(Dispatcher::GameMinutes(), 5);
    EXPECT_EQ(analytics->EventNames(), std::vector<std::string>{"duration_5m"});

    // In the background the count stands still, so the milestone repeats every minute.
    world->NotifyApplicationPause(true);
    // Two minutes in the background add two repeats of the five-minute event to the first one,
    // making three.
    Advance(2 * 60.0, 0.5);
    EXPECT_EQ(Dispatcher::GameMinutes(), 5);
    EXPECT_EQ(analytics->EventNames(),
              (std::vector<std::string>{"duration_5m", "duration_5m", "duration_5m"}));

    world->NotifyApplicationPause(false);
    analytics->events.clear();
    // Three more minutes pass through 39, 40 and 41, of which only 40 is a milestone.
    Dispatcher::SetGameMinutes(38);
    Advance(3 * 60.0, 0.5);
    EXPECT_EQ(analytics->EventNames(), std::vector<std::string>{"duration_40m"});
}

TEST_F(DispatcherTest, RetentionReportsWholeDaysSinceTheFirstLogin) {
    FirebaseAnalytics::Initialize();
    Dispatcher dispatcher;
    // The first call only stores the date, as there is no earlier day to count from.
    dispatcher.HandleRetentionEvent();
    EXPECT_EQ(store->GetString("firstLoginDate", ""), "2024-04-10 10:00:00");
    EXPECT_TRUE(analytics->events.empty());

    // Three days and one hour count as three whole days; the remainder is dropped.
    clock->Advance(3 * 86400.0 + 3600.0);
    dispatcher.HandleRetentionEvent();
    EXPECT_EQ(analytics->EventNames(), std::vector<std::string>{"retention_3"});
}

}  // namespace
}  // namespace toolkit_test
