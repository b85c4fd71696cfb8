/*
 * Checks how AnalyticsHelper turns stored login and play dates into its first-ever and
 * first-of-the-day flags. Tests put dates into the store as text, call Initialize() or
 * OnGameStart() with the clock at 2024-04-10 10:00:00, then compare the flags, the times held in
 * memory and the text written back. The backend is there to show whether milestone events were
 * sent.
 */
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
        // Drops anything recorded during start-up, so an empty list later means the helper itself
        // sent nothing.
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
    // Setting the dates is not enough: without a flush they could be lost, and the next run would
    // count as a first login again.
    EXPECT_GE(store->FlushCount(), 1);
}

struct LoginCase {
    const char* label;
    DateTime lastLogin;
    bool todayFirst;
};

TEST_F(AnalyticsHelperTest, ALaterLoginIsTodaysFirstOnlyAfterADayChange) {
    // The day is compared by calendar date, not by 24 hours: 23:59 on the 9th is only ten hours
    // back yet counts as another day. March 10 has the same day number as April 10, so comparing
    // that number alone would fail.
    const std::vector<LoginCase> cases = {
        {"yesterday late", DateTime::FromParts(2024, 4, 9, 23, 59, 0), true},
        {"earlier today", DateTime::FromParts(2024, 4, 10, 0, 1, 0), false},
        {"a month ago", DateTime::FromParts(2024, 3, 10, 12, 0, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Stored anew for each case, because Initialize() overwrites lastLoginTime with the
        // current time.
        StoreDate("lastLoginTime", c.lastLogin);
        StoreDate("firstLoginTime", DateTime::FromParts(2024, 1, 1, 8, 0, 0));
        AnalyticsHelper::Initialize();
        EXPECT_FALSE(AnalyticsHelper::isFirstLogin());
        EXPECT_EQ(AnalyticsHelper::isTodayFirstLogin(), c.todayFirst);
        // Memory keeps the previous login while the store already holds the present one.
        EXPECT_EQ(AnalyticsHelper::lastLoginTime(), c.lastLogin);
        EXPECT_EQ(AnalyticsHelper::firstLoginTime(), DateTime::FromParts(2024, 1, 1, 8, 0, 0));
        EXPECT_EQ(store->GetString("lastLoginTime", ""), "2024-04-10 10:00:00");
    }
}

TEST_F(AnalyticsHelperTest, WithoutAFirstLoginDateNoMilestoneIsEverSent) {
    StoreDate("lastLoginTime", DateTime::FromParts(2024, 4, 10, 8, 0, 0));
    AnalyticsHelper::Initialize();
    // MaxDateTime() stands for an unknown first login. The helper does not make up a date, and the
    // store stays without the key.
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
    // After a failed parse both flags stay false, so a damaged date does not pass for a new
    // player; the store gets the current time, which the next run can read.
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

    // Now it is 11:00 on the 11th. lastPlayTime() gives the play before this one, 11:00 on the
    // 10th, as the second start stored it.
    clock->Advance(86400);
    AnalyticsHelper::OnGameStart();
    EXPECT_TRUE(AnalyticsHelper::isTodayFirstPlay());
    EXPECT_EQ(AnalyticsHelper::lastPlayTime(), DateTime::FromParts(2024, 4, 10, 11, 0, 0));
}

}  // namespace
}  // namespace toolkit_test
