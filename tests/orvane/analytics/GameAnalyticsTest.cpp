/*
 * Checks the GameAnalytics front: how argument lists become named properties, which backend a call
 * reaches, and how start-up proceeds. Initialize() asks the backend for its dependencies; a good
 * answer, a frame later, initializes FirebaseAnalytics and then the remote configuration and
 * messaging where the settings enable them. The settings are read on these paths, so tests change
 * them before the call under test. The last test covers the ThinkData calls.
 */
#include <gtest/gtest.h>

#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

class GameAnalyticsTest : public ToolkitTest {};

struct ArgsCase {
    const char* label;
    AnalyticsArgs args;
    AnalyticsProperties expected;
    // Tells whether an error line is expected. Skipping a pair whose name is not text gives no
    // such line.
    bool error;
};

TEST_F(GameAnalyticsTest, ArgumentListsPairNamesWithValues) {
    // An odd length or a repeated name discards the whole list, while a name that is not text
    // costs only its own pair: {7, 1, "b", 2.5} leaves b = 2.5.
    const std::vector<ArgsCase> cases = {
        {"pairs", {"a", 1, "b", "x"}, {{"a", 1}, {"b", "x"}}, false},
        {"empty", {}, {}, false},
        {"odd length", {"a", 1, "b"}, {}, true},
        {"repeated name", {"a", 1, "a", 2}, {}, true},
        {"name that is not text", {7, 1, "b", 2.5}, {{"b", 2.5}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // An error line from an earlier case would still match HasPart() and hide a missing or
        // extra one.
        log->Clear();
        EXPECT_EQ(GameAnalytics::ArgsToProperties(c.args), c.expected);
        EXPECT_EQ(log->HasPart("[GameAnalytics] ArgsToProperties error: "), c.error);
    }
}

TEST_F(GameAnalyticsTest, AMalformedListStillSendsTheEventWithoutParameters) {
    FirebaseAnalytics::Initialize();
    GameAnalytics::OnCustomEvent("x", {"a", 1, "b"});
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "x");
    EXPECT_TRUE(analytics->events[0].parameters.empty());
}

TEST_F(GameAnalyticsTest, OnlyTheFirstBackendReceivesAndOnlyWhenEnabled) {
    FirebaseAnalytics::Initialize();
    // Types that name only another backend send nothing here; the combined type still reaches the
    // first backend, so "both" arrives and is followed by "toolkit".
    GameAnalytics::LogEvent(AnalyticsType::ThinkData, "think");
    GameAnalytics::LogEvent(AnalyticsType::Quenta, "quenta");
    GameAnalytics::LogEvent(AnalyticsType::Firebase_ThinkData, "both");
    GameAnalytics::LogEvent_ThinkData("t", AnalyticsArgs{"a", 1});
    GameAnalytics::LogEvent_Quenta("q", {"a", 1});
    GameAnalytics::LogEvent_Firebase("toolkit", {"scene", "revive"});
    EXPECT_EQ(analytics->EventNames(), (std::vector<std::string>{"both", "toolkit"}));

    // With analytics off the calls are discarded, not cached for later: the two events from above
    // remain and the cache stays empty.
    Settings().enableFirbaseAnalytics = false;
    GameAnalytics::OnCustomEvent("off");
    GameAnalytics::SetUserProperty("p", "v");
    GameAnalytics::OnImpressionSuccessEvent("a", "b", "c", "d", 0.1, "USD");
    EXPECT_EQ(analytics->events.size(), 2u);
    EXPECT_FALSE(analytics->UserProperty("p"));
    EXPECT_TRUE(FirebaseAnalytics::CacheLogs().empty());
}

TEST_F(GameAnalyticsTest, StartUpStartsTheBackendThenTheRemoteConfiguration) {
    int messaging = 0;
    GameAnalytics::messagingInitializer = [&] { ++messaging; };
    GameAnalytics::Initialize();
    EXPECT_TRUE(log->Has("GameAnalytics Initialize..."));
    ASSERT_NE(GameAnalytics::Instance(), nullptr);
    EXPECT_EQ(GameAnalytics::Instance()->GetNode()->Path(),
              world->PersistentRoot().Path() + "/[GameAnalytics]");
    // The fake backend posts its answer to the main loop, so nothing is initialized until the next
    // frame has run.
    EXPECT_FALSE(FirebaseAnalytics::IsInitialized());

    Frames(1);
    EXPECT_TRUE(FirebaseAnalytics::IsInitialized());
    EXPECT_TRUE(log->Has("FirebaseRemoteConfig Initialize..."));
    EXPECT_EQ(remote->defaultsCount, 1);
    EXPECT_EQ(messaging, 0);

    // Messaging only where the settings ask for it.
    NewRun();
    // The second run needs its backend, service and messaging hook installed again before
    // Initialize().
    FirebaseAnalytics::SetBackend(analytics);
    FirebaseRemoteConfig::SetService(remote);
    GameAnalytics::messagingInitializer = [&] { ++messaging; };
    Settings().enableFirebaseMessage = true;
    Settings().enableFirbaseRemoteConfig = false;
    // Clears the line the first run wrote, which would make the check for its absence fail.
    log->Clear();
    GameAnalytics::Initialize();
    Frames(1);
    EXPECT_EQ(messaging, 1);
    EXPECT_FALSE(log->Has("FirebaseRemoteConfig Initialize..."));
}

TEST_F(GameAnalyticsTest, MissingDependenciesKeepEverythingOffForTheRun) {
    // Holding the answer back makes room for an event while the check is still open.
    analytics->holdAnswer = true;
    GameAnalytics::Initialize();
    GameAnalytics::OnCustomEvent("waiting");
    analytics->Answer(DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log->Has("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(FirebaseAnalytics::IsInitialized());
    EXPECT_FALSE(log->Has("FirebaseRemoteConfig Initialize..."));
    GameAnalytics::OnCustomEvent("still waiting");
    // The refusal does not empty the cache, and later events still join it: "waiting" and "still
    // waiting" make two.
    EXPECT_EQ(FirebaseAnalytics::CacheLogs().size(), 2u);
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(GameAnalyticsTest, AnalyticsSwitchedOffSkipsTheBackendStartUp) {
    Settings().enableFirbaseAnalytics = false;
    GameAnalytics::Initialize();
    // Three frames are more than a posted answer needs, so the zero below means that the check was
    // never requested.
    Frames(3);
    EXPECT_EQ(analytics->checks, 0);
    EXPECT_FALSE(FirebaseAnalytics::IsInitialized());
}

TEST_F(GameAnalyticsTest, PrintLogEventJoinsTheArguments) {
    GameAnalytics::PrintLogEvent("Tag", "evt", {"a", 1, "b", true});
    EXPECT_TRUE(log->Has("Tag. Event:evt Args: a 1 b True"));
}

TEST_F(GameAnalyticsTest, SecondBackendCallsDoNothingExceptTheDailyRecorder) {
    std::vector<bool> recorded;
    // No recorder is set yet, so this call must pass without effect; only the two calls after the
    // assignment are recorded.
    ThinkDataInGame::OnDailyEnd(true, 1.0f, false, 0);
    ThinkDataInGame::dailyEndRecorder = [&](bool isWin, float, bool, int) { recorded.push_back(isWin); };
    ThinkDataInGame::OnDailyEnd(true, 1.0f, false, 0);
    ThinkDataInGame::OnDailyEnd(false, 0.4f, true, 3);
    EXPECT_EQ(recorded, (std::vector<bool>{true, false}));

    EXPECT_EQ(ThinkDataAnalytics::ParamsToDict({"a", 1}), (AnalyticsProperties{{"a", 1}}));
    // An odd list throws here, whereas GameAnalytics::ArgsToProperties() logs an error and returns
    // no properties.
    EXPECT_THROW(ThinkDataAnalytics::ParamsToDict({"a"}), std::invalid_argument);
}

}  // namespace
}  // namespace toolkit_test
