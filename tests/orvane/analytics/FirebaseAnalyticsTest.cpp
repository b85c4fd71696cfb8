/*
 * Checks what FirebaseAnalytics does with calls before and after its Initialize(). Early custom
 * events and impressions go into a bounded cache, which Initialize() sends in order and empties;
 * later ones go straight to the backend. User properties, crash lines, exceptions and score events
 * have no such cache. The fake backend shows what was sent, and the log shows what was cached,
 * dropped or failed.
 */
#include <gtest/gtest.h>

#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

using Parameters = FakeAnalyticsBackend::Parameters;

class FirebaseAnalyticsTest : public ToolkitTest {};

TEST_F(FirebaseAnalyticsTest, TwelveEarlyEventsSendElevenInOrderAndDropTheLast) {
    // The events e1 to e11 fill the cache; e12 finds it full and is dropped with the one warning
    // counted below.
    for (int i = 1; i <= 12; ++i) GameAnalytics::OnCustomEvent("e" + std::to_string(i), {"n", i});
    EXPECT_EQ(FirebaseAnalytics::CacheLogs().size(), 11u);
    EXPECT_EQ(log->Count("FirebaseAnalytics 缓存已满!!!"), 1u);
    EXPECT_TRUE(log->Has("FirebaseAnalytics 还没准备好. Event:e1 | n=1"));
    EXPECT_TRUE(analytics->events.empty());

    FirebaseAnalytics::Initialize();
    ASSERT_EQ(analytics->events.size(), 11u);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(analytics->events[i - 1].name, "e" + std::to_string(i));
        // The number repeats the position in the name, which shows that each event kept its own
        // parameters. The int arrives as int64_t.
        EXPECT_EQ(analytics->events[i - 1].parameters, (Parameters{{"n", int64_t(i)}}));
    }
    EXPECT_TRUE(FirebaseAnalytics::CacheLogs().empty());
    EXPECT_TRUE(log->Has("FirebaseAnalytics Initialize..."));
    EXPECT_TRUE(analytics->analyticsEnabled);
    EXPECT_TRUE(analytics->crashEnabled);
    EXPECT_EQ(analytics->UserProperty("channel"), "vivo");

    GameAnalytics::OnCustomEvent("later");
    EXPECT_EQ(analytics->events.back().name, "later");
    EXPECT_TRUE(analytics->events.back().parameters.empty());
}

TEST_F(FirebaseAnalyticsTest, ABareEventIsCachedWithoutParameters) {
    GameAnalytics::OnCustomEvent("scene_home");
    ASSERT_EQ(FirebaseAnalytics::CacheLogs().size(), 1u);
    // A bare event is stored with an absent list, which is not the same as an empty one.
    EXPECT_FALSE(FirebaseAnalytics::CacheLogs()[0].Parameters.has_value());
}

TEST_F(FirebaseAnalyticsTest, ParametersKeepTheirKindExceptFlagsWhichBecomeText) {
    FirebaseAnalytics::Initialize();
    // The value 1 << 40 does not fit into 32 bits, so it would expose a narrowing on the way to
    // the backend.
    GameAnalytics::OnCustomEvent(
        "kinds", {"i", 3, "l", int64_t(1) << 40, "f", 1.1f, "d", 2.5, "t", "text", "yes", true, "no", false});
    ASSERT_EQ(analytics->events.size(), 1u);
    // The float is expected as plain 1.1, although 1.1f widened straight to double is about
    // 1.10000002. Flags arrive as the texts "True" and "False".
    const Parameters expected = {{"i", int64_t(3)},
                                 {"l", int64_t(1) << 40},
                                 {"f", 1.1},
                                 {"d", 2.5},
                                 {"t", std::string("text")},
                                 {"yes", std::string("True")},
                                 {"no", std::string("False")}};
    EXPECT_EQ(analytics->events[0].parameters, expected);
}

TEST_F(FirebaseAnalyticsTest, UserPropertiesAndCrashLinesBeforeInitializationAreLost) {
    // None of these four calls is kept for later, unlike custom events: after Initialize() the
    // backend has seen nothing of them.
    GameAnalytics::SetUserProperty("guide_step", "2");
    GameAnalytics::CrashlyticsLog("early");
    FirebaseAnalytics::LogException("early");
    FirebaseAnalytics::PostScoreEvent(10);
    FirebaseAnalytics::Initialize();
    EXPECT_FALSE(analytics->UserProperty("guide_step"));
    EXPECT_TRUE(analytics->crashLines.empty());
    EXPECT_TRUE(analytics->exceptions.empty());
    EXPECT_TRUE(analytics->events.empty());

    // The same kinds of call now get through, so the losses above come from timing alone.
    GameAnalytics::SetUserProperty("guide_step", "3");
    GameAnalytics::CrashlyticsLog("ErrorRevenue. USD=12 Network:n Unit:u Type:banner");
    FirebaseAnalytics::PostScoreEvent(10);
    EXPECT_EQ(analytics->UserProperty("guide_step"), "3");
    EXPECT_EQ(analytics->crashLines,
              std::vector<std::string>{"ErrorRevenue. USD=12 Network:n Unit:u Type:banner"});
    EXPECT_EQ(analytics->EventNames(), std::vector<std::string>{"post_score"});
}

TEST_F(FirebaseAnalyticsTest, ImpressionsCarryTheirSixParameters) {
    GameAnalytics::OnImpressionSuccessEvent("Max", "Net", "unit-1", "BANNER", 0.0025, "USD");
    EXPECT_TRUE(
        log->Has("FirebaseAnalytics 还没准备好. Event:ad_impression (ad_platform=Max, ad_source=Net, "
                 "ad_unit_name=unit-1, ad_format=BANNER, currency=USD, value=0.0025)"));
    FirebaseAnalytics::Initialize();
    GameAnalytics::OnImpressionSuccessEvent("Max", "Net", "unit-2", "INTER", 0.01, "USD");
    // This line appears although the test did not switch debugEnabled on; an ordinary custom event
    // is logged on sending only with that switch.
    EXPECT_TRUE(
        log->Has("Firebase LogEvent ad_impression (ad_platform=Max, ad_source=Net, ad_unit_name=unit-2, "
                 "ad_format=INTER, currency=USD, value=0.01)"));
    // The first impression came out of the cache during Initialize() and sits at index 0, so the
    // direct one is at index 1.
    ASSERT_EQ(analytics->events.size(), 2u);
    // Parameters is a vector, so order counts: currency comes before value, the reverse of the
    // order in which the call takes them.
    const Parameters expected = {{"ad_platform", std::string("Max")},     {"ad_source", std::string("Net")},
                                 {"ad_unit_name", std::string("unit-2")}, {"ad_format", std::string("INTER")},
                                 {"currency", std::string("USD")},        {"value", 0.01}};
    EXPECT_EQ(analytics->events[1].name, "ad_impression");
    EXPECT_EQ(analytics->events[1].parameters, expected);
}

TEST_F(FirebaseAnalyticsTest, SentEventsAreLoggedOnlyWhenDebuggingAndFailuresAreCaught) {
    FirebaseAnalytics::Initialize();
    GameAnalytics::OnCustomEvent("quiet", {"a", 1});
    EXPECT_FALSE(log->HasPart("Firebase LogEvent quiet"));
    Settings().debugEnabled = true;
    GameAnalytics::OnCustomEvent("loud", {"a", 1, "b", "x"});
    EXPECT_TRUE(log->Has("Firebase LogEvent loud | a=1 | b=x"));

    // An exception from the backend ends as a log line and does not reach the caller, so a failing
    // service cannot interrupt the game.
    analytics->throwOnEvent = true;
    GameAnalytics::OnCustomEvent("down");
    EXPECT_TRUE(log->Has("Firebase LogEvent Error:backend down"));
}

}  // namespace
}  // namespace toolkit_test
