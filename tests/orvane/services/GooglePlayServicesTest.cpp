/*
 * Tests GooglePlayServices first against the fake in games and then against LocalGamesService,
 * which keeps its leaderboard in a JSON file. The calls are refused until a sign-in succeeds, so
 * most cases initialize first and then report, show or load. With the fake, each answer takes a
 * frame, and a simple leaderboard takes two because profiles are requested after scores. The local
 * cases compare what is in memory, on disk and in the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "orvane/platform/ToolkitTest.h"
#include "orvane/services/LocalGamesService.h"
#include "orvane/services/VelloSocal.h"

namespace toolkit_test {
namespace {

class GooglePlayServicesTest : public ToolkitTest {};

TEST_F(GooglePlayServicesTest, NothingHappensBeforeSignIn) {
    bool called = false;
    // Initialize has not run, so even OnLogin must not reach the service.
    GooglePlayServices::OnLogin();
    GooglePlayServices::ReportScore(GPGSIds::leaderboard_tavrin, 500);
    GooglePlayServices::ShowLeaderboard(GPGSIds::leaderboard_tavrin);
    GooglePlayServices::GetSimpleLeaderboardData(GPGSIds::leaderboard_tavrin, 10,
                                                 [&](auto) { called = true; });
    // Frames pass before the checks so that an answer queued by mistake would have time to arrive.
    Frames(3);
    EXPECT_EQ(games->signIns, 0);
    EXPECT_TRUE(games->reported.empty());
    EXPECT_TRUE(games->shown.empty());
    EXPECT_FALSE(called);
    EXPECT_EQ(log->Count("LogIn GooglePlay First"), 3u);
}

TEST_F(GooglePlayServicesTest, SignInThenReportAndShow) {
    int logined = 0;
    GooglePlayServices::onLogined = [&] { ++logined; };
    GooglePlayServices::Initialize();
    EXPECT_TRUE(log->Has("GooglePlayServices Initialize..."));
    EXPECT_TRUE(games->debugLog);
    EXPECT_FALSE(GooglePlayServices::isLogged());
    Frames(1);
    EXPECT_TRUE(GooglePlayServices::isLogged());
    EXPECT_EQ(logined, 1);
    EXPECT_TRUE(log->Has("Authentication Success"));

    GooglePlayServices::ReportScore(GPGSIds::leaderboard_tavrin, 1234);
    EXPECT_EQ(games->reported,
              (std::vector<std::pair<std::string, int64_t>>{{GPGSIds::leaderboard_tavrin, 1234}}));
    // The score reaches the service at once, but success may be logged only after its callback a
    // frame later.
    EXPECT_FALSE(log->Has("ReportScore Success"));
    Frames(1);
    EXPECT_TRUE(log->Has("ReportScore Success"));
    GooglePlayServices::ShowLeaderboard(GPGSIds::leaderboard_tavrin);
    EXPECT_EQ(games->shown, std::vector<std::string>{GPGSIds::leaderboard_tavrin});
}

TEST_F(GooglePlayServicesTest, ACancelledSignInLeavesThePlayerSignedOut) {
    games->signInResult = SignInStatus::Canceled;
    GooglePlayServices::Initialize();
    Frames(1);
    EXPECT_TRUE(log->Has("Authentication Canceled"));
    EXPECT_FALSE(GooglePlayServices::isLogged());
    GooglePlayServices::ReportScore(GPGSIds::leaderboard_tavrin, 10);
    EXPECT_TRUE(games->reported.empty());

    // The game core retries when it is made again.
    games->signInResult = SignInStatus::Success;
    // OnLogin does sign in here, unlike in the first test, because Initialize has already run.
    GooglePlayServices::OnLogin();
    Frames(1);
    EXPECT_TRUE(GooglePlayServices::isLogged());
}

TEST_F(GooglePlayServicesTest, SimpleRowsFollowTheProfilesOrderWithTheFirstMatchingScore) {
    // With a limit of 3 the u3 row is cut, and the ids requested are u1, u2, u1, duplicate
    // included. Result rows follow the profiles: Bea gets 800, Ada gets 900 from her first row
    // rather than 700 from her second, and zz, who has no score, is kept with 0.
    games->scores = {{"u1", 1, 900}, {"u2", 2, 800}, {"u1", 3, 700}, {"u3", 4, 600}};
    games->profiles = {{"u2", "Bea"}, {"u1", "Ada"}, {"zz", "Nobody"}};
    GooglePlayServices::Initialize();
    Frames(1);
    std::vector<SimpleRankData> rows;
    GooglePlayServices::GetSimpleLeaderboardData(GPGSIds::leaderboard_tavrin, 3,
                                                 [&](auto r) { rows = std::move(r); });
    Frames(2);
    EXPECT_EQ(games->requestedUsers, (std::vector<std::string>{"u1", "u2", "u1"}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Bea");
    EXPECT_EQ(rows[0].rank, 2);
    EXPECT_EQ(rows[0].score, 800);
    EXPECT_EQ(rows[1].name, "Ada");
    EXPECT_EQ(rows[1].rank, 1);
    EXPECT_EQ(rows[1].score, 900);
    EXPECT_EQ(rows[2].name, "Nobody");
    EXPECT_EQ(rows[2].score, 0);
}

TEST_F(GooglePlayServicesTest, OffThePhonePlatformsTheOldFrontReturnsAtOnce) {
    Orvane::VelloSocal::Init();
    Orvane::VelloSocal::ReportScore(GPGSIds::leaderboard_tavrin, 5);
    Orvane::VelloSocal::ShowLeaderboard(GPGSIds::leaderboard_tavrin);
    EXPECT_FALSE(Orvane::VelloSocal::IsAuthenticated());
    // An empty log shows that the calls returned before doing any logged work.
    EXPECT_TRUE(log->Lines().empty());
}

// --- the desktop service ---

class LocalGamesServiceTest : public ToolkitTest {
  protected:
    std::string Path() { return TempDir() + "/leaderboard.json"; }
};

TEST_F(LocalGamesServiceTest, KeepsTheBestScoreWithNameAndTimeOnDisk) {
    GooglePlayServices::SetService(std::make_shared<LocalGamesService>(Path(), "Ada"));
    GooglePlayServices::Initialize();
    // No frame has run: the local service answers sign-in within the call, where the fake would
    // need one.
    EXPECT_TRUE(GooglePlayServices::isLogged());  // at once
    GooglePlayServices::ReportScore(GPGSIds::leaderboard_tavrin, 700);
    clock->Advance(60);
    // Lower than the stored 700, so neither score nor time may change, yet the report still counts
    // as a success.
    GooglePlayServices::ReportScore(GPGSIds::leaderboard_tavrin, 500);
    Frames(1);
    EXPECT_EQ(log->Count("ReportScore Success"), 2u);

    // A second instance on the same path can know the score only from the file.
    LocalGamesService reopened(Path(), "Ada");
    const auto rows = reopened.Rows(GPGSIds::leaderboard_tavrin);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Ada");
    EXPECT_EQ(rows[0].score, 700);
    EXPECT_EQ(rows[0].time, engine::DateTime::FromParts(2024, 4, 10, 10, 0, 0));

    // Two advances of 60 seconds make the time 10:02:00. The instance opened earlier must see the
    // new best, although the other instance wrote it.
    clock->Advance(60);
    GooglePlayServices::ReportScore(GPGSIds::leaderboard_tavrin, 900);
    EXPECT_EQ(reopened.Rows(GPGSIds::leaderboard_tavrin)[0].score, 900);
    EXPECT_EQ(reopened.Rows(GPGSIds::leaderboard_tavrin)[0].time,
              engine::DateTime::FromParts(2024, 4, 10, 10, 2, 0));
}

TEST_F(LocalGamesServiceTest, TopRowsComeBestFirstWithRanksAndNames) {
    // The file lists 400 before 950, so its order cannot pass for the ranking. Ada's 600 has to
    // land between them: Cyd 1, Ada 2, Bea last.
    std::ofstream(Path()) << R"({"leaderboards":{"board":[
        {"userId":"old","name":"Bea","score":400,"time":"2024-04-01 09:00:00"},
        {"userId":"rival","name":"Cyd","score":950,"time":"2024-04-02 09:00:00"}]}})";
    GooglePlayServices::SetService(std::make_shared<LocalGamesService>(Path(), "Ada"));
    GooglePlayServices::Initialize();
    GooglePlayServices::ReportScore("board", 600);
    std::vector<SimpleRankData> rows;
    GooglePlayServices::GetSimpleLeaderboardData("board", 10, [&](auto r) { rows = std::move(r); });
    Frames(3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Cyd");
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[1].name, "Ada");
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[1].score, 600);
    EXPECT_EQ(rows[2].name, "Bea");

    GooglePlayServices::ShowLeaderboard("board");
    EXPECT_TRUE(log->Has("[Leaderboard] 1. Cyd 950 (2024-04-02 09:00:00)"));
}

TEST_F(LocalGamesServiceTest, ADamagedFileIsReportedAndReplacedByTheNextScore) {
    std::ofstream(Path()) << "{ half a leader";
    LocalGamesService service(Path(), "Ada");
    // Null callbacks must be accepted here and in ReportScore below.
    service.Authenticate(nullptr);
    EXPECT_TRUE(service.Rows("board").empty());
    EXPECT_TRUE(log->HasPart("[Leaderboard] The local leaderboard"));
    // The unreadable contents do not block writing: the board starts again with this single row.
    service.ReportScore("board", 42, nullptr);
    ASSERT_EQ(service.Rows("board").size(), 1u);
    EXPECT_EQ(service.Rows("board")[0].score, 42);
}

}  // namespace
}  // namespace toolkit_test
