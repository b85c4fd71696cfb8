/*
 * Checks what the game over panel shows, plays and reports, with the leaderboard, share sheet,
 * navigation and replays faked. A test first describes the finished game with Finish, because the
 * panel takes the score and the record flag from the game when it is shown, and then calls Open,
 * which wires the panel before showing it. Time is moved in small steps to follow the score as it
 * rolls up and the celebration of a new record. Analytics are read from two places: Events for the
 * reports of the screens and FirebaseEvents for the first backend.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/levels/GameLevelSystem.h"
#include "orvane/ads/AdManager.h"
#include "orvane/share/SDKConst.h"
#include "orvane/share/ShareManager.h"
#include "ui/UIGameOver.h"

namespace screens_test {
namespace {

using Orvane::Toolkits::AdManager;
using Orvane::Toolkits::GooglePlayServices;
using Orvane::Toolkits::GPGSIds;
using Tavrin::UIGameOver;
using Kind = Tavrin::ScreenAnalytics::Kind;

class GameOverTest : public ScreensTest {
  protected:
    void SetUp() override { ScreensTest::SetUp(); }
    // The login is not relied on to be complete when Initialize returns, so a quarter of a second
    // passes before the check. A failed ASSERT leaves this helper, not the test that called it.
    void SignIn() {
        GooglePlayServices::Initialize();
        Go(0.25);
        ASSERT_TRUE(GooglePlayServices::isLogged());
    }
    /// A finished game with `score`, the best score `best`, and whether this game set it.
    void Finish(int score, int best, bool newRecord) {
        Model().NowScore.SetValue(score);
        Model().HighestScore.SetValue(best);
        // The record flag is set directly and not worked out from the two scores, so a test has to
        // pass values that fit together, such as 800, 800 and true.
        Tavrin::Game::Instance().GetSystem<Tavrin::GameLevelSystem>()->getNewHighestScore = newRecord;
    }
    // Can be called again in the same test: the panel is shown anew and picks up changes made to
    // the navigation or replay fakes in between.
    UIGameOver* Open() {
        panel = ui->LoadUI<UIGameOver>();
        EXPECT_NE(panel, nullptr);
        panel->Wire(navigation, replays);
        panel->Show();
        return panel;
    }
    std::string Score() const { return panel->txtScore->text; }

    UIGameOver* panel = nullptr;
    // Refers to the fake guide's own list, so it follows later additions. The base class members
    // exist before this one is bound.
    const std::vector<int>& steps = modules.guide.steps;
};

TEST_F(GameOverTest, WithoutANewRecordTheScoreRollsAtOnceAndGoesToTheLeaderboard) {
    // Signing in comes first so that the score reaches the fake leaderboard; the next test shows
    // what happens without it.
    SignIn();
    Finish(120, 500, false);
    Sounds().Clear();
    Open();
    EXPECT_EQ(panel->imgTitle->sprite, panel->spriteGameOver);
    EXPECT_FALSE(panel->objNewScore->ActiveSelf());
    EXPECT_FALSE(panel->newScoreAnimObj->ActiveSelf());
    EXPECT_EQ(panel->txtHighestScore->text, "500");
    EXPECT_EQ(Score(), "0");
    EXPECT_TRUE(panel->IsRolling());
    // Counted by audio source, unlike the named effects such as "yeah".
    EXPECT_EQ(Sounds().EffectCount(panel->audioSource), 1u) << "the rolling sound";
    ASSERT_EQ(games->reported.size(), 1u);
    EXPECT_EQ(games->reported[0], std::make_pair(std::string(GPGSIds::leaderboard_tavrin), int64_t{120}));

    Go(0.25);
    const int halfway = std::stoi(Score());
    // A quarter to three quarters of 120: wide enough to prove the score is on its way without
    // fixing the curve of the roll.
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 90);
    Go(0.375);
    EXPECT_EQ(Score(), "120");
    EXPECT_FALSE(panel->IsRolling());
    size_t stops = 0;
    // Counts the stops of any effect, which works because the records were cleared just before the
    // panel opened.
    for (const auto& r : Sounds().Records()) stops += r.kind == headless::AudioRecordKind::StopEffect ? 1 : 0;
    EXPECT_EQ(stops, 1u) << "the rolling sound stops with the count";

    ASSERT_EQ(Events("page_view_end").size(), 1u);
    EXPECT_EQ(Value(Events("page_view_end")[0], "page_id"), AnalyticsValue("play"));
    EXPECT_EQ(Value(Events("page_view_end")[0], "is_auto"), AnalyticsValue(0));
    // The timing entry has the same name as the event but another kind, so Events does not include
    // it.
    EXPECT_EQ(Count(Kind::TimeEvent, "page_view_end"), 1u);
    EXPECT_EQ(steps, std::vector<int>{14});
}

// The checkpoints after opening are 1.375 s (score still 0), 1.5 s (roll and score report start),
// 1.875 s (celebration still visible), 2.0 s (celebration hidden) and 2.25 s (score complete).
TEST_F(GameOverTest, ANewRecordCelebratesAndRollsAfterOneAndAHalfSeconds) {
    Finish(800, 800, true);
    Sounds().Clear();
    Open();
    EXPECT_EQ(panel->imgTitle->sprite, panel->spriteCongratulations);
    EXPECT_TRUE(panel->objNewScore->ActiveSelf());
    EXPECT_TRUE(panel->newScoreAnimObj->ActiveSelf());
    EXPECT_EQ(Sounds().EffectCount("yeah"), 1u);
    EXPECT_EQ(Sounds().EffectCount(panel->audioSource), 0u);
    // Nobody is signed in here, so this log line is the trace of an attempt to report the score.
    // Its absence now and its presence at 1.5 s date the report.
    EXPECT_FALSE(log->Has("LogIn GooglePlay First")) << "the score is reported with the roll";

    Go(1.375);
    EXPECT_EQ(Score(), "0");
    Go(0.125);
    EXPECT_EQ(Sounds().EffectCount(panel->audioSource), 1u) << "the roll starts at 1.5 s";
    EXPECT_TRUE(log->Has("LogIn GooglePlay First"));
    Go(0.375);
    EXPECT_TRUE(panel->newScoreAnimObj->ActiveSelf());
    Go(0.125);
    EXPECT_FALSE(panel->newScoreAnimObj->ActiveSelf()) << "the celebration is gone at 2 s";
    EXPECT_TRUE(panel->objNewScore->ActiveSelf()) << "the badge stays";
    Go(0.25);
    EXPECT_EQ(Score(), "800");

    EXPECT_EQ(Count(Kind::SuperProperty, "record"), 1u);
    EXPECT_EQ(Count(Kind::UserSet, "highest_record"), 1u);
    for (const auto& r : reports) {
        if (r.kind == Kind::SuperProperty || r.kind == Kind::UserSet) {
            EXPECT_EQ(r.properties.at(0).second, AnalyticsValue(800)) << r.name;
        }
    }
}

TEST_F(GameOverTest, TheLeaderboardButtonOpensTheBoardOnlyWhenSignedInAndAlwaysLogsIt) {
    struct Case {
        bool signedIn;
        const char* event;
    };
    // The order matters: the signed-out case has to run first because SignIn lasts for the rest of
    // the test. The panel stays open between the cases, so the login state has to be read at the
    // click and not when the panel is shown.
    const Case cases[] = {{false, "ShowLeaderboard_False"}, {true, "ShowLeaderboard_True"}};
    Finish(10, 10, false);
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        if (c.signedIn) SignIn();
        // Reset for each case, so the 1 expected below comes from this click alone.
        AdManager::focusAdIgoneNum = 0;
        games->shown.clear();
        panel->btnRankingList->onClick.Raise();
        EXPECT_EQ(AdManager::focusAdIgoneNum, 1) << "the return from the board shows no ad";
        EXPECT_EQ(games->shown.size(), c.signedIn ? 1u : 0u);
        ASSERT_FALSE(FirebaseEvents().empty());
        EXPECT_EQ(FirebaseEvents().back(), c.event);
    }
}

// A share sheet that answers inside Share with success and the target "Mail". With no wait for an
// answer, the analytics event can be checked right after the click.
class RecordingSheet final : public Tavrin::IShareSheet {
  public:
    void Share(const std::string& t, const std::string& title, Tavrin::ShareCallback done) override {
        text = t;
        shownTitle = title;
        done(true, "Mail");
    }
    std::string text;
    std::string shownTitle;
};

TEST_F(GameOverTest, ShareSendsTheStoreLinkAndReportsWhereItWent) {
    auto sheet = std::make_shared<RecordingSheet>();
    // The test keeps its own shared pointer to read what was sent. The manager holds the sheet
    // statically, so it is set back to null at the end to keep it out of later tests.
    Tavrin::ShareManager::SetSheet(sheet);
    Finish(10, 10, false);
    Open();
    AdManager::focusAdIgoneNum = 0;
    panel->btnShare->onClick.Raise();
    EXPECT_EQ(AdManager::focusAdIgoneNum, 1);
    EXPECT_EQ(sheet->text, std::string(Tavrin::SDKConst::ShareText) + Tavrin::SDKConst::GetGameUrl());
    EXPECT_EQ(sheet->shownTitle, Tavrin::SDKConst::ShareTitle);
    ASSERT_EQ(Events("response_flatform_login").size(), 1u);
    EXPECT_EQ(Value(Events("response_flatform_login")[0], "login_platform"), AnalyticsValue("Mail"));
    EXPECT_EQ(Value(Events("response_flatform_login")[0], "is_share"), AnalyticsValue(true));
    Tavrin::ShareManager::SetSheet(nullptr);
}

TEST_F(GameOverTest, HidingReportsTheCompletePageAndHomeAsksForTheHomeScene) {
    Finish(10, 10, false);
    Open();
    panel->Hide();
    EXPECT_FALSE(panel->IsShowing());
    // Opening the panel ended the page "play", entry 0; hiding it ended the page "complete", entry
    // 1.
    ASSERT_EQ(Events("page_view_end").size(), 2u);
    EXPECT_EQ(Value(Events("page_view_end")[1], "page_id"), AnalyticsValue("complete"));
    EXPECT_FALSE(ui->haveFullPanel());

    Open();
    EXPECT_FALSE(panel->btnHome->GetNode()->ActiveSelf()) << "without a home scene there is no home button";
    // The button's visibility is decided when the panel is shown, so the changed navigation takes
    // effect with the next Open.
    navigation.home = true;
    Open();
    EXPECT_TRUE(panel->btnHome->GetNode()->ActiveSelf());
    panel->btnHome->onClick.Raise();
    EXPECT_EQ(navigation.homeOpened, 1);
}

TEST_F(GameOverTest, WatchAgainShowsOnlyForAGameThatCanBeWatchedAndPlaysIt) {
    Finish(10, 10, false);
    Open();
    EXPECT_FALSE(panel->btnWatchAgain->GetNode()->ActiveSelf()) << "no recording of the game: no button";
    // As with the home button, the change is seen once the panel is opened again.
    replays.canWatch = true;
    Open();
    ASSERT_TRUE(panel->btnWatchAgain->GetNode()->ActiveSelf());
    // Beside the other round buttons, in their style.
    EXPECT_EQ(panel->btnWatchAgain->GetNode()->Parent(), panel->btnShare->GetNode()->Parent());
    EXPECT_EQ(panel->btnWatchAgain->GetNode()->GetComponent<engine::Image>()->sprite,
              panel->btnShare->GetNode()->GetComponent<engine::Image>()->sprite);
    panel->btnWatchAgain->onClick.Raise();
    EXPECT_EQ(replays.watched, 1);
}

TEST_F(GameOverTest, TheGameOverCallOfThePlayScreenShowsThePanelAfterItsDelay) {
    Finish(10, 10, false);
    screens->ShowGameOverPanel(0.2);
    // This panel comes from the screens object instead of Open, so it has to be looked up. It must
    // exist before the 0.2 s delay is over, though still hidden; 0.25 s later it shows.
    panel = ui->FindUI<UIGameOver>();
    ASSERT_NE(panel, nullptr) << "loaded at once";
    EXPECT_FALSE(panel->IsShowing());
    Go(0.25);
    EXPECT_TRUE(panel->IsShowing());
}

}  // namespace
}  // namespace screens_test
