#include <gtest/gtest.h>

#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

using engine::DateTime;

class AnalyticsHelperTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        FirebaseAnalytics::Initialize();
        analytics->events.clear();
    }
    void StoreDate(const char* key, DateTime when) { store->SetString(key, when.ToString()); }
};

TEST_F(AnalyticsHelperTest, TheFirstLoginEverStoresBothDates) {
    AnalyticsHelper::Initialize();
    EXPECT_TRUE(AnalyticsHelper::isFirstLogin());
    EXPECT_TRUE(AnalyticsHelper::isTodayFirstLogin());
    EXPECT_EQ(AnalyticsHelper::firstLoginTime(), clock->Now());
    EXPECT_EQ(store->GetString("firstLoginTime", ""), "2024-04-10 10:00:00");
    EXPECT_EQ(store->GetString("lastLoginTime", ""), "2024-04-10 10:00:00");
    EXPECT_GE(store->FlushCount(), 1);
}

struct LoginCase {
    const char* label;
    DateTime lastLogin;
    bool todayFirst;
};

TEST_F(AnalyticsHelperTest, ALaterLoginIsTodaysFirstOnlyAfterADayChange) {
    const std::vector<LoginCase> cases = {
        {"yesterday late", DateTime::FromParts(2024, 4, 9, 23, 59, 0), true},
        {"earlier today", DateTime::FromParts(2024, 4, 10, 0, 1, 0), false},
        {"a month ago", DateTime::FromParts(2024, 3, 10, 12, 0, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnalyticsHelper::ResetForNewRun();
        StoreDate("lastLoginTime", c.lastLogin);
        StoreDate("firstLoginTime", DateTime::FromParts(2024, 1, 1, 8, 0, 0));
        AnalyticsHelper::Initialize();
        EXPECT_FALSE(AnalyticsHelper::isFirstLogin());
        EXPECT_EQ(AnalyticsHelper::isTodayFirstLogin(), c.todayFirst);
        EXPECT_EQ(AnalyticsHelper::lastLoginTime(), c.lastLogin);
        EXPECT_EQ(AnalyticsHelper::firstLoginTime(), DateTime::FromParts(2024, 1, 1, 8, 0, 0));
        EXPECT_EQ(store->GetString("lastLoginTime", ""), "2024-04-10 10:00:00");
    }
}

struct MilestoneCase {
    const char* label;
    DateTime firstLogin;
    DateTime gameEnd;
    int total;
    std::vector<std::string> events;
};

TEST_F(AnalyticsHelperTest, MilestonesFollowTheCalendarDayAndWholeDays) {
    const DateTime lateNight = DateTime::FromParts(2024, 4, 10, 23, 59, 0);
    const std::vector<MilestoneCase> cases = {
        {"third game on the first day", lateNight, lateNight.AddMinutes(0.5), 3, {"firstday_complete_3"}},
        {"fifth game just after midnight", lateNight, lateNight.AddMinutes(2), 5, {}},
        {"a count that is no milestone", lateNight, lateNight.AddMinutes(0.5), 4, {}},
        {"25 on the third calendar day, under 72 hours",
         lateNight,
         DateTime::FromParts(2024, 4, 12, 20, 0, 0),
         25,
         {"frist3days_complete_25"}},
        {"30 at exactly three whole days", lateNight, lateNight.AddDays(3), 30, {}},
        {"20 on the first day is a three-day milestone",
         DateTime::FromParts(2024, 4, 10, 8, 0, 0),
         DateTime::FromParts(2024, 4, 10, 22, 0, 0),
         20,
         {"frist3days_complete_20"}},
        {"10 on the first day",
         DateTime::FromParts(2024, 4, 10, 8, 0, 0),
         DateTime::FromParts(2024, 4, 10, 9, 0, 0),
         10,
         {"firstday_complete_10"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AnalyticsHelper::ResetForNewRun();
        store->DeleteAll();
        analytics->events.clear();
        clock->Set(c.firstLogin);
        AnalyticsHelper::Initialize();
        clock->Set(c.gameEnd);
        Dispatcher::Events::onTotalPlayCountChange.Raise(c.total);
        EXPECT_EQ(analytics->EventNames(), c.events);
    }
}

TEST_F(AnalyticsHelperTest, WithoutAFirstLoginDateNoMilestoneIsEverSent) {
    StoreDate("lastLoginTime", DateTime::FromParts(2024, 4, 10, 8, 0, 0));
    AnalyticsHelper::Initialize();
    EXPECT_EQ(AnalyticsHelper::firstLoginTime(), AnalyticsHelper::MaxDateTime());
    for (int total : {3, 5, 8, 10, 20, 25, 30}) AnalyticsHelper::OnTotalPlayCountChange(total);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_FALSE(store->HasKey("firstLoginTime"));
}

TEST_F(AnalyticsHelperTest, AnUnreadableDateIsLoggedAndRepairedForTheNextRun) {
    store->SetString("lastLoginTime", "yesterday-ish");
    AnalyticsHelper::Initialize();
    EXPECT_TRUE(
        log->Has("[AnalyticsHelper] Initialize error: String 'yesterday-ish' was not recognized as a valid "
                 "DateTime."));
    EXPECT_FALSE(AnalyticsHelper::isFirstLogin());
    EXPECT_FALSE(AnalyticsHelper::isTodayFirstLogin());
    EXPECT_EQ(store->GetString("lastLoginTime", ""), "2024-04-10 10:00:00");
    // The listener is there in every case.
    EXPECT_EQ(Dispatcher::Events::onTotalPlayCountChange.ListenerCount(), 1u);
}

TEST_F(AnalyticsHelperTest, GameStartFlagsFollowTheLastPlay) {
    AnalyticsHelper::OnGameStart();
    EXPECT_TRUE(AnalyticsHelper::isFirstPlay());
    EXPECT_TRUE(AnalyticsHelper::isTodayFirstPlay());
    EXPECT_EQ(store->GetString("lastPlayTime", ""), "2024-04-10 10:00:00");

    clock->Advance(3600);
    AnalyticsHelper::OnGameStart();
    EXPECT_FALSE(AnalyticsHelper::isFirstPlay());
    EXPECT_FALSE(AnalyticsHelper::isTodayFirstPlay());

    clock->Advance(86400);
    AnalyticsHelper::OnGameStart();
    EXPECT_TRUE(AnalyticsHelper::isTodayFirstPlay());
    EXPECT_EQ(AnalyticsHelper::lastPlayTime(), DateTime::FromParts(2024, 4, 10, 11, 0, 0));
}

}  // namespace
}  // namespace toolkit_test
