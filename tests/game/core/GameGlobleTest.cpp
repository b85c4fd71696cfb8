/*
 * Exercises the static game state from entering a state to ending a game. The tests set mode,
 * counters and remote values, call one static function, then compare the log, the analytics
 * events, the raised signals and the interstitials asked for. GameEnd ties most of it together: it
 * raises the play counters, and the new total then drives the milestones and the pacing of
 * interstitials. The mode chosen beforehand decides which counters and events take part, so the
 * loops over several cases set or clear shared state at the start of each pass.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/GameCoreFixture.h"

namespace game_test {
namespace {

using Orvane::Toolkits::Dispatcher;
using Orvane::Toolkits::GoogleUMP;
using Tavrin::GameGloble;
using Tavrin::GameMode;
using Tavrin::GameState;

// Adds recorders to the game core fixture: interstitial requests arrive through the fake ads hook
// and state changes through the game's own signal, both in the order they happened.
class GameGlobleTest : public GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // Copies the fields out of the request instead of keeping a reference, because the request
        // belongs to the caller and the tests read the list later.
        modules.ads.onShow = [this](const fakes::Ads::Shown& shown) {
            interstitials.push_back({shown.placement, shown.protectValue, shown.isPassLevel});
        };
        stateChanges = GameGloble::onGameStateChange.Connect([this](GameState s) { states.push_back(s); });
    }

    struct Interstitial {
        std::string placement;
        int protect;
        bool passLevel;
    };
    // A reference into the base fixture's modules, which are constructed before this member, so
    // each read gives the live count and not a copy taken at the start.
    const int& propModeEnds = modules.props.propModeEnds;
    std::vector<Interstitial> interstitials;
    std::vector<GameState> states;
    // Declared after the vectors and therefore destroyed before them; its handler writes to
    // states.
    engine::Connection stateChanges;
};

// Entering Playing twice is deliberate: the second call is logged as "Playing -> Playing" and
// raised again, so listeners must cope with a state that did not change.
TEST_F(GameGlobleTest, EveryAcceptedStateIsLoggedAndRaisedEvenWhenItDoesNotChange) {
    GameGloble::EnterGameState(GameState::Playing);
    GameGloble::EnterGameState(GameState::Playing);
    GameGloble::EnterGameState(GameState::Pause);
    EXPECT_EQ(log->Count("Ready -> Playing"), 1u);
    EXPECT_EQ(log->Count("Playing -> Playing"), 1u);
    EXPECT_TRUE(log->Has("Playing -> Pause"));
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Playing, GameState::Playing, GameState::Pause}));
    EXPECT_EQ(GameGloble::gameState, GameState::Pause);
    // Neither Playing nor Pause ends the prop mode; Fail and End do, as the next tests show.
    EXPECT_EQ(propModeEnds, 0);
}

// Shows that the prop mode is ended even for a state that is then refused. In the daily challenge
// Fail leaves the state at Playing, writes no log line and raises no signal.
TEST_F(GameGlobleTest, FailInTheDailyChallengeEndsThePropModeButChangesNothingElse) {
    GameGloble::gameMode = GameMode::DailyChallenge;
    GameGloble::EnterGameState(GameState::Playing);
    // Drops the traces of entering Playing, so that the emptiness checks below speak of the Fail
    // call alone.
    log->Clear();
    states.clear();

    GameGloble::EnterGameState(GameState::Fail);
    EXPECT_EQ(propModeEnds, 1);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_TRUE(states.empty());

    // The daily end sequence enters End, which is taken.
    GameGloble::EnterGameState(GameState::End);
    // The count is cumulative: one for the refused Fail and one for End.
    EXPECT_EQ(propModeEnds, 2);
    EXPECT_TRUE(log->Has("Playing -> End"));
    EXPECT_EQ(states, (std::vector<GameState>{GameState::End}));
}

TEST_F(GameGlobleTest, FailIsTakenInTheOtherModes) {
    for (GameMode mode : {GameMode::Normal, GameMode::ThemeJourney}) {
        GameGloble::gameMode = mode;
        // Written directly and not through EnterGameState, so the second pass starts from Playing
        // again without adding a log line or a signal.
        GameGloble::gameState = GameState::Playing;
        GameGloble::EnterGameState(GameState::Fail);
        EXPECT_EQ(GameGloble::gameState, GameState::Fail);
    }
    // One end of the prop mode for each of the two modes.
    EXPECT_EQ(propModeEnds, 2);
    EXPECT_EQ(log->Count("Playing -> Fail"), 2u);
}

TEST_F(GameGlobleTest, GameTypeNamesTheMode) {
    // The values 3 and -1 match none of the modes and take the fallback, whose text is compared
    // exactly as it is spelt here.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "mainplay"}, {1, "daily"}, {2, "theme"}, {3, "unknow"}, {-1, "unknow"}};
    for (const auto& [mode, type] : cases) {
        GameGloble::gameMode = static_cast<GameMode>(mode);
        EXPECT_EQ(GameGloble::GetGameType(), type) << mode;
    }
}

// One row of the guide table: the options as JSON text, whether the guide module reports its steps
// done, the total play count, and whether the guide then counts as finished.
struct GuideCase {
    const char* label;
    const char* guideOptions;
    bool guideStepsFinished;
    int allPlayCount;
    bool finished;
};

// The guide counts as unfinished only when the record is enabled, at least one guide is on, no
// game has been finished and the steps are not done. Each of the last four rows breaks one of
// these conditions and is enough by itself to finish it.
TEST_F(GameGlobleTest, TheGuideOptionsDecideWhetherANewPlayerIsGuided) {
    const std::vector<GuideCase> cases = {
        {"defaults, brand-new player", R"({"enabled":true,"guide1":true,"guide2":true,"guide3":true})", false,
         0, false},
        {"one guide on", R"({"enabled":true,"guide1":false,"guide2":true,"guide3":false})", false, 0, false},
        {"a finished game of any mode", R"({"enabled":true,"guide1":true,"guide2":true,"guide3":true})",
         false, 1, true},
        {"all guides off", R"({"enabled":true,"guide1":false,"guide2":false,"guide3":false})", false, 0,
         true},
        {"record disabled", R"({"enabled":false,"guide1":true,"guide2":true,"guide3":true})", false, 0, true},
        {"guide steps done", R"({"enabled":true,"guide1":true,"guide2":true,"guide3":true})", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The options travel as a string inside the outer JSON and not as a nested object, so they
        // are escaped: {"new_guide_opts":"{\"enabled\":true,...}"}.
        SetCloudValues(nlohmann::json{{"new_guide_opts", c.guideOptions}}.dump());
        const bool stepsFinished = c.guideStepsFinished;
        // Captures a local bool by value, because the hook stays installed after this pass of the
        // loop has ended.
        modules.guide.hasFinishAllGuide = [stepsFinished] { return stepsFinished; };
        Model().AllPlayCount.SetValue(c.allPlayCount);

        EXPECT_EQ(GameGloble::CheckGuideFinish(), c.finished);
        GameGloble::gameMode = GameMode::Normal;
        // Guiding needs both an unfinished guide and the classic mode. The same player is not
        // guided in the daily challenge, whatever the options say.
        EXPECT_EQ(GameGloble::IsGuiding(), !c.finished);
        GameGloble::gameMode = GameMode::DailyChallenge;
        EXPECT_FALSE(GameGloble::IsGuiding());
    }
}

// The fixture installs no guide hooks, and none is set here. The missing answer counts as
// finished, so a build without the guide module does not hold the player in it.
TEST_F(GameGlobleTest, WithoutAGuideSystemNobodyIsGuided) {
    EXPECT_TRUE(GameGloble::CheckGuideFinish());
    EXPECT_FALSE(GameGloble::IsGuiding());
}

// Ends a classic game with known counters: 4, 9 and 2 become 5, 10 and 3. The interstitial carries
// the raised total, which shows that the counting comes before the ad request.
TEST_F(GameGlobleTest, AClassicEndRaisesTheThreeCountersAndLogsNoWinEvent) {
    std::vector<int> totals;
    auto listener = Dispatcher::Events::onTotalPlayCountChange.Connect([&](int n) { totals.push_back(n); });
    Model().PlayCount.SetValue(4);
    Model().AllPlayCount.SetValue(9);
    Model().TodayPlayCount.SetValue(2);

    GameGloble::GameEnd(false);
    EXPECT_EQ(Model().PlayCount.Value(), 5);
    EXPECT_EQ(Model().AllPlayCount.Value(), 10);
    EXPECT_EQ(Model().TodayPlayCount.Value(), 3);
    // The listener was connected before the counters were set, yet it holds just 10: setting
    // AllPlayCount to 9 directly does not raise this signal, the game end does.
    EXPECT_EQ(totals, (std::vector<int>{10}));
    EXPECT_TRUE(analytics->events.empty());
    ASSERT_EQ(interstitials.size(), 1u);
    EXPECT_EQ(interstitials[0].placement, "game_over");
    EXPECT_EQ(interstitials[0].protect, 10);
    EXPECT_TRUE(interstitials[0].passLevel);
}

// One row of the milestone table. The total is the count after the game end, and an empty event
// list means that nothing may be reported.
struct MilestoneCase {
    const char* label;
    engine::DateTime firstLogin;
    engine::DateTime gameEnd;
    int total;
    std::vector<std::string> events;
};

// The game end tells the toolkit the new total; the analytics helper reports its milestones.
TEST_F(GameGlobleTest, MilestonesOfTheGameEndFollowTheCalendarDayAndWholeDays) {
    using engine::DateTime;
    using Orvane::Toolkits::AnalyticsHelper;
    // One minute before midnight, so that a short step changes the calendar day: half a minute
    // later is still 10 April, two minutes later is 00:01 on 11 April.
    const DateTime lateNight = DateTime::FromParts(2024, 4, 10, 23, 59, 0);
    // The first-day events go by the calendar date, the three-day events by elapsed whole days.
    // The 25 case ends 44 hours and 1 minute after the login, one whole day, and is reported. The
    // 30 case ends after exactly 72 hours, three whole days, and is already outside. A total of 20
    // on the first day gives the three-day event, while 5 just after midnight gives none.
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
    Orvane::Toolkits::FirebaseAnalytics::Initialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Forgets the previous case's stored data, its first login included. The helper must then
        // be initialised while the clock stands at the new first login, and the clock may move to
        // the game end only after that.
        store->DeleteAll();
        clock->Set(c.firstLogin);
        AnalyticsHelper::Initialize();
        clock->Set(c.gameEnd);
        // One below the wanted total, since GameEnd adds the last game itself: for the row with 3,
        // the counter is set to 2.
        Model().AllPlayCount.SetValue(c.total - 1);
        // Drops anything logged while the case was being set up, because the comparison below is
        // with the complete list of event names.
        analytics->events.clear();
        GameGloble::GameEnd(false);
        EXPECT_EQ(analytics->EventNames(), c.events);
    }
}

// The counters stop at the largest 32-bit int instead of overflowing, which for a signed int would
// be undefined. TodayPlayCount starts one below the top to show that the top itself is still
// reached.
TEST_F(GameGlobleTest, CountersAndScoresAtTheTopStayThere) {
    constexpr int kTop = 2147483647;
    Model().PlayCount.SetValue(kTop);
    Model().AllPlayCount.SetValue(kTop);
    Model().TodayPlayCount.SetValue(kTop - 1);
    GameGloble::GameEnd(false);
    EXPECT_EQ(Model().PlayCount.Value(), kTop);
    EXPECT_EQ(Model().AllPlayCount.Value(), kTop);
    EXPECT_EQ(Model().TodayPlayCount.Value(), kTop);

    Model().NowScore.SetValue(kTop - 3);
    Model().HighestScore.SetValue(kTop - 3);
    // From 2147483644 there is room for 3 more points, so adding 45 stops at 2147483647. The best
    // score follows the clamped value and not the raw sum.
    Model().AddNowScore(45);
    EXPECT_EQ(Model().NowScore.Value(), kTop) << "a drop's points do not wrap the score round";
    EXPECT_EQ(Model().HighestScore.Value(), kTop);
}

// In these modes GameEnd raises the total but leaves PlayCount alone, logs one event with a single
// isWin parameter, and uses the event's name as the placement of the interstitial.
TEST_F(GameGlobleTest, DailyAndJourneyEndsLogTheirEventAndLeaveTheClassicCount) {
    const std::vector<std::tuple<GameMode, bool, std::string>> cases = {
        {GameMode::DailyChallenge, true, "daily_end"}, {GameMode::ThemeJourney, false, "journey_end"}};
    for (const auto& [mode, win, scene] : cases) {
        SCOPED_TRACE(scene);
        analytics->events.clear();
        interstitials.clear();
        GameGloble::gameMode = mode;
        // Read anew in each pass, because the counters carry over from the case before and only
        // the difference matters.
        const int played = Model().PlayCount.Value();
        const int all = Model().AllPlayCount.Value();

        GameGloble::GameEnd(win);
        EXPECT_EQ(Model().PlayCount.Value(), played);
        EXPECT_EQ(Model().AllPlayCount.Value(), all + 1);
        ASSERT_EQ(analytics->events.size(), 1u);
        EXPECT_EQ(analytics->events[0].name, scene);
        ASSERT_EQ(analytics->events[0].parameters.size(), 1u);
        EXPECT_EQ(analytics->events[0].parameters[0].name, "isWin");
        ASSERT_EQ(interstitials.size(), 1u);
        EXPECT_EQ(interstitials[0].placement, scene);
    }
}

// The is_level value is the number of finished games between interstitials, counted on the total.
// With 3, ten games show one at totals 3, 6 and 9; with 1, after every game; zero and negative
// values switch them off.
TEST_F(GameGlobleTest, InterstitialPacingFollowsIsLevel) {
    struct PacingCase {
        int isLevel;
        std::vector<int> shownAt;
    };
    const std::vector<PacingCase> cases = {
        {3, {3, 6, 9}}, {0, {}}, {-2, {}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isLevel);
        SetCloudValues(nlohmann::json{{"is_level", c.isLevel}}.dump());
        // Back to zero for each case, so that the ten games below always have the totals 1 to 10.
        Model().AllPlayCount.SetValue(0);
        interstitials.clear();
        for (int game = 0; game < 10; ++game) GameGloble::GameEnd(false);
        std::vector<int> shownAt;
        // The protect value holds the total at the time of the request, so it tells after which
        // game the interstitial was asked for.
        for (const auto& shown : interstitials) shownAt.push_back(shown.protect);
        EXPECT_EQ(shownAt, c.shownAt);
    }
}

// The needShow flag marks a waiting form. The first game end is the control and leaves the flag
// down; the second finds it raised and clears it.
TEST_F(GameGlobleTest, AWaitingConsentFormIsShownAtTheGameEnd) {
    auto* ump = world->Root().CreateChild("ump")->AddComponent<GoogleUMP>(false);
    // Makes sure that the static accessor answers with this very component, since the flags
    // checked below are read from it.
    ASSERT_EQ(GoogleUMP::instance(), ump);
    GameGloble::GameEnd(true);
    EXPECT_FALSE(ump->needShow);

    ump->needShow = true;
    GameGloble::GameEnd(true);
    EXPECT_FALSE(ump->needShow);
}

// Starts a classic game on top of leftovers from a journey. Level, target and journey row must all
// be dropped, or the classic game would inherit the goal of the earlier one.
TEST_F(GameGlobleTest, ClassicStartForgetsTheLevelAndLoadsThePlayScene) {
    bool built = false;
    // The builder sets a flag, so the test proves that the scene was really built and not merely
    // asked for.
    world->RegisterScene("Game", [&](engine::Node&) { built = true; });
    GameGloble::gameMode = GameMode::ThemeJourney;
    GameGloble::nowLevel = std::make_shared<Tavrin::GameLevel>();
    GameGloble::gameTarget = std::make_shared<Tavrin::GameTarget>(500);
    GameGloble::nowJourney = std::make_shared<CsvData::TbJourney>();

    GameGloble::StartNormalGame();
    EXPECT_EQ(GameGloble::gameMode, GameMode::Normal);
    EXPECT_EQ(GameGloble::nowLevel, nullptr);
    EXPECT_EQ(GameGloble::gameTarget, nullptr);
    EXPECT_EQ(GameGloble::nowJourney, nullptr);
    // The load is given a few frames to finish before the flag is read.
    Frames(3);
    EXPECT_TRUE(built);
}

// The first call fixes the date, with the time of day cut off. The clock then moves on two days,
// and the second call still answers 10 April, so a challenge does not change its day when midnight
// passes.
TEST_F(GameGlobleTest, TheChallengeDayIsTodayAtMidnightWhenFirstAskedFor) {
    EXPECT_EQ(GameGloble::challengeDate(), engine::DateTime::FromParts(2024, 4, 10));
    clock->Set(engine::DateTime::FromParts(2024, 4, 12, 9, 0));
    EXPECT_EQ(GameGloble::challengeDate(), engine::DateTime::FromParts(2024, 4, 10));
}

}  // namespace
}  // namespace game_test
