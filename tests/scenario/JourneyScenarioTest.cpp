// The theme journey in the headless app with the wall clock set and a remote theme option: the supply
// kind across wins and losses, a level left and resumed, a replay of an earlier level, the clock and
// the theme's window, the target dialog and the top bar, the win and the loss with their timings, and
// a restart.
#include <string>
#include <vector>

#include "ScenarioFixture.h"
#include "app/ReplayRecorder.h"
#include "csvdata/TbJourney.h"
#include "engine/WallClock.h"
#include "game/core/GameModules.h"
#include "game/data/JourneyRecord.h"
#include "game/ui/GameTopUI.h"
#include "platform/headless/HeadlessAudio.h"
#include "ui/level/DlgLevelDone.h"
#include "ui/level/DlgLevelTarget.h"
#include "uiframe/UISystem.h"

namespace scenario {
namespace {

using engine::DateTime;
using Tavrin::GameMode;
using Tavrin::TargetType;

// Used by both ways the tests open the app, OpenJourney() and the documented-configuration test,
// so the two start from the same seed.
constexpr uint64_t kJourneySeed = 5;
// The path ends in a slash so that a bare button name such as BtnNext can be appended to make the
// whole argument of a press command.
const char* const kDone = "UISystem/DlgCanvas/DlgLevelDone/Box/";

// A test opens the app with OpenJourney(), may swap in PlainTable(), and enters a level with
// StartLevel(). Win() or Lose() then brings up the result, and PressAndPlay() goes on from there.
// The waiting helpers step the simulated app up to a fixed number of times, so a state that is not
// reached ends the wait instead of hanging the test.
class JourneyScenario : public ClassicScenario {
  protected:
    void SetUp() override {
        ClassicScenario::SetUp();
        audio = &headless::HeadlessAudio::Install();
    }
    void TearDown() override {
        ClassicScenario::TearDown();
        // The level table is reached through static calls and outlives the fixture. Without this,
        // rows loaded by one test would still be there for the next.
        CsvData::TbJourneyList::Unload();
    }

    /// The app on the theme option (theme 1 for December 2026; the clock stands on the 24th) and the
    /// supply option given.
    void OpenJourney(const std::string& randomOption = R"({"randomType":0})") {
        // The order matters: the options are set on the running app, and CheckNowTheme() then
        // picks the theme from them. The ASSERT leaves just this helper when it fails, not the
        // calling test.
        Open(kJourneySeed);
        SetRemote({{"theme_opts", R"({"themeType":1,"beginTime":"2026-12-01T00:00:00",)"
                                  R"("endTime":"2026-12-31T23:59:59","openDate":"DEC 2026"})"},
                   {"theme_random_opts", randomOption},
                   // No interstitials between the levels: the flows here are about the journey.
                   {"is_level", 0},
                   {"is_start", false}});
        Record().CheckNowTheme();
        ASSERT_TRUE(Record().nowTheme());
    }
    /// Six plain levels (no rewards) of theme 1, the fifth collecting ten of item 11, the rest scores.
    static void PlainTable() {
        // The loader replaces the shipped levels. In row 5 the score column is 0 and "11=10" asks
        // for ten of item 11, while the other rows leave the item column empty and need a score.
        CsvData::TbJourneyList::LoadFromText(
            "ID,ThemeType,OrderId,LevelId,RewardType,RewardId,TargetType,TargetScore,TargetItems\n"
            "1,1,1,101,0,0,1,300,\n2,1,2,102,0,0,1,300,\n3,1,3,103,0,0,1,300,\n4,1,4,104,0,0,1,300,\n"
            "5,1,5,105,0,0,3,0,11=10\n6,1,6,106,0,0,1,900,\n");
        // Progress is reset and the theme picked again after the table is swapped, so that Row()
        // and Theme() work on the new rows.
        Record().Reset();
        Record().CheckNowTheme();
    }
    static Tavrin::JourneyRecord& Record() { return GameGloble::journeyRecord(); }
    // Dereferences without a check, so a theme must have been found by CheckNowTheme() first.
    // While the theme is hidden or closed there is none.
    static Tavrin::ThemeData& Theme() { return *Record().nowTheme(); }
    // Matches on OrderId, the place in the climb, not on LevelId: in the plain table order 5 finds
    // level 105. An order without a row gives null.
    static std::shared_ptr<const CsvData::TbJourney> Row(int order) {
        for (const auto& row : Record().GetNowJourneys())
            if (row->OrderId == order) return row;
        return nullptr;
    }

    /// Starts the theme's level `order` as its map node does and runs until the play screen has laid it
    /// out (and the slots are filled).
    void StartLevel(int order, bool waitForGoal = true) {
        // The count is taken before the start, so that a play screen from an earlier level isn't
        // mistaken for this one. With one event already logged, the wait ends at the second.
        const size_t before = EventCount("scene_game");
        ASSERT_TRUE(GameGloble::StartJourneyLevel(Row(order)));
        RunUntilPlayScreen(before, waitForGoal);
    }
    void RunUntilPlayScreen(size_t scenesBefore, bool waitForGoal = true) {
        // Up to 600 steps are allowed. The assertion after the loop then tells a start that came
        // from a wait that ran out.
        for (int i = 0; i < 600 && EventCount("scene_game") == scenesBefore; ++i) Step();
        ASSERT_GT(EventCount("scene_game"), scenesBefore) << "the play screen never started";
        ASSERT_EQ(GameGloble::gameMode, GameMode::ThemeJourney);
        Advance(0.3);
        if (waitForGoal) WaitForGoal();
    }
    /// The goal shows for 2 s, then its icons fly into the top bar and input comes back.
    void WaitForGoal() {
        // If no target dialog is showing, as with a resumed level, the loop ends at once and just
        // the second below passes.
        for (int i = 0; i < 600 && Showing<Tavrin::DlgLevelTarget>(); ++i) Step();
        Advance(1.0);
    }
    /// The level's target met: its score added (the top bar counts it up) or its items counted.
    void MeetTarget() {
        const Tavrin::GameTarget target = *GameGloble::gameTarget;
        if (target.type == TargetType::Score) {
            // Adds the whole target on top of the points already there. The game isn't won at this
            // call but when the count-up ends, so callers go on stepping.
            Model().AddNowScore(target.score);
            return;
        }
        for (const auto& item : *target.items)
            for (int n = item.nowCount; n < item.needCount; ++n)
                GameGloble::OnClearOrCollectItem(item.itemId, {0, 0}, {64, 64});
    }
    /// Runs until the level-done dialog shows (and the game end has run).
    void RunToResult() {
        for (int i = 0; i < 600 && !Showing<Tavrin::DlgLevelDone>(); ++i) Step();
        ASSERT_TRUE(Showing<Tavrin::DlgLevelDone>());
        // The game end runs 0.5 s after the dialog shows, so 0.6 s carries the test just past it.
        // Checks on progress and counters after Win() or Lose() depend on this.
        Advance(0.6);
    }
    void Win() {
        MeetTarget();
        RunToResult();
    }
    /// A dead board: the grey-out, then the loss.
    void Lose() {
        // The loss is triggered directly, so the board doesn't have to be filled until no shape
        // fits.
        Game()->HandleGameOver();
        RunToResult();
    }
    /// A button of the level-done dialog, then the level it starts.
    void PressAndPlay(const std::string& button) {
        // Counted before the press, since the press is what sets the next play screen going. An
        // empty result from Run() means the command went through.
        const size_t before = EventCount("scene_game");
        ASSERT_EQ(Run("press " + std::string(kDone) + button + "\n"), "");
        RunUntilPlayScreen(before);
    }
    template <class T>
    static bool Showing() {
        // Without a UI system the answer is simply false, so this can be asked at any moment.
        auto* ui = UIFrame::UISystem::Existing();
        return ui && ui->CheckUIShow<T>();
    }
    // The filled cells in the order of allBlocks. Two boards compare equal when the same cells
    // hold the same block IDs, and empty cells don't take part.
    std::vector<CellState> BoardCells() const {
        std::vector<CellState> cells;
        for (Block* b : Board()->allBlocks)
            if (b->isFilled) cells.push_back({b->rowID, b->columnID, b->blockID});
        return cells;
    }
    // Tries slot i on the 64 cells in turn and takes the emptied slot as the sign that the shape
    // was placed. Results of the drops are ignored because most positions may be refused. A slot
    // that is empty from the start also gives true, and false means the shape fitted nowhere.
    bool DropSomewhere(int i) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                if (!SlotShape(i)) return true;
                Run("drop " + std::to_string(i) + " " + std::to_string(r) + " " + std::to_string(c) + "\n");
                if (!SlotShape(i)) return true;
            }
        return false;
    }
    // The supply kind of the level being played: 0 is the bag, 1 the rule-based draw.
    int RandomType() { return Dump()["journey"]["randomType"].get<int>(); }
    size_t LogCount(const std::string& text) const { return app->LogCapture().Count(text); }

    headless::HeadlessAudio* audio = nullptr;
};

TEST_F(JourneyScenario, TheDocumentedRemoteConfigurationOpensTheFirstThemeWithItsTwentyLevels) {
    // OpenJourney() is bypassed here because the values have to come from the documented file,
    // which is named before the app opens.
    remoteConfig = std::string(TAVRIN_SOURCE_ASSETS) + "/../docs/remote-config/theme-journey.json";
    Open(kJourneySeed);
    Advance(3.0);  // the remote values arrive
    Record().CheckNowTheme();
    ASSERT_TRUE(Record().nowTheme());
    EXPECT_EQ(Theme().themeType, 1);
    EXPECT_EQ(Record().GetNowJourneys().size(), 20u);
    EXPECT_EQ(Orvane::Toolkits::CloudConfig::themeRandomOPTS().randomType, 2);
    StartLevel(1);
    EXPECT_EQ(Dump()["journey"]["level"]["orderId"], 1);
}

TEST_F(JourneyScenario, TheExampleScriptPlaysALevelToItsWinAndGoesOnToTheNext) {
    OpenJourney();
    // Level 1 asks for a score of 6: the script's three drops place six cells.
    CsvData::TbJourneyList::LoadFromText(
        "ID,ThemeType,OrderId,LevelId,RewardType,RewardId,TargetType,TargetScore,TargetItems\n"
        "1,1,1,101,0,0,1,6,\n2,1,2,102,0,0,1,300,\n");
    Record().Reset();
    Record().CheckNowTheme();
    StartLevel(1);
    ASSERT_EQ(Run(ReadScript("journey_win.txt")), "");
    // Stops the test before dumps[1] and dumps[2] are read if the script made fewer. The second
    // dump shows the won level, the third the level after it.
    ASSERT_EQ(dumps.size(), 3u);
    const auto won = nlohmann::json::parse(dumps[1]);
    EXPECT_EQ(won["game"]["state"], "End");
    EXPECT_EQ(won["game"]["score"], 6);
    // The climb has already moved on while the result dialog is still up, before the next level is
    // started.
    EXPECT_EQ(won["journey"]["nowLevelOrder"], 2);
    EXPECT_NE(std::find(won["game"]["panels"].begin(), won["game"]["panels"].end(), "DlgLevelDone"),
              won["game"]["panels"].end());
    const auto next = nlohmann::json::parse(dumps[2]);
    EXPECT_EQ(next["journey"]["level"]["orderId"], 2);
    EXPECT_EQ(next["game"]["state"], "Playing");
}

TEST_F(JourneyScenario, WithOptionTwoAWinningRunOfThreeBringsTheBagAndALossTheRuleBasedDrawBack) {
    OpenJourney(R"({"randomType":2,"ValueN":3,"ValueM":3})");
    PlainTable();
    std::vector<int> kinds;
    StartLevel(1);
    for (int i = 0; i < 3; ++i) {
        // Read before the win, because the kind belongs to the level in play. The levels start
        // after 0, 1 and 2 wins in a row, all below ValueN, and the fourth starts after 3.
        kinds.push_back(RandomType());
        Win();
        PressAndPlay("BtnNext");
    }
    kinds.push_back(RandomType());
    Lose();
    PressAndPlay("BtnReplay");
    kinds.push_back(RandomType());
    // Levels 1 … 3 rule-based, level 4 after three wins the bag, its replay after the loss rule-based.
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 0, 1}));
    EXPECT_EQ(GameGloble::nowJourney->OrderId, 4);
    // The two log lines show the counters behind the switch: three wins bring the bag, then one
    // loss sets the wins to 0 and the losses to 1.
    EXPECT_EQ(LogCount("RandomType:0 OncePassNum:3 FailedNum:0"), 1u);
    EXPECT_EQ(LogCount("RandomType:1 OncePassNum:0 FailedNum:1"), 1u);
}

TEST_F(JourneyScenario, WithOptionThreeThreeLossesBringTheRuleBasedDrawAndAWinEndsTheLosingRun) {
    OpenJourney(R"({"randomType":3,"ValueN":3,"ValueM":3})");
    PlainTable();
    std::vector<int> kinds;
    StartLevel(1);
    // The same level is lost three times. Its attempts start after 0, 1 and 2 losses and draw from
    // the bag, and the fourth, after 3, gets the rule-based draw.
    for (int i = 0; i < 3; ++i) {
        kinds.push_back(RandomType());
        Lose();
        PressAndPlay("BtnReplay");
    }
    kinds.push_back(RandomType());
    Win();
    // Taken after the win but before the next level starts, so it shows what the win itself did to
    // both counters.
    const nlohmann::json journey = Dump()["journey"];
    EXPECT_EQ(journey["failedNum"], 0);
    EXPECT_EQ(journey["oncePassNum"], 0) << "a win after losses does not start a winning run";
    PressAndPlay("BtnNext");
    kinds.push_back(RandomType());
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(JourneyScenario, ALevelLeftWith320PointsAndFourOfTenItemsComesBackWithoutItsTargetDialog) {
    OpenJourney();
    PlainTable();
    Theme().nowLevelOrder = 5;
    std::vector<bool> input;
    // Records each change rather than the latest state, so the comparisons below also prove how
    // often input was switched. The list must stay at two entries through the resume.
    engine::Connection watch =
        UIFrame::UISystem::onRaycasterEnabledChanged.Connect([&](bool on) { input.push_back(on); });
    // Returns without waiting for the goal, so that the dialog and the blocked input can still be
    // seen.
    StartLevel(5, false);
    EXPECT_TRUE(Showing<Tavrin::DlgLevelTarget>());
    EXPECT_EQ(input, (std::vector<bool>{false})) << "input waits for the goal's icons";
    WaitForGoal();
    EXPECT_EQ(input, (std::vector<bool>{false, true}));
    ASSERT_TRUE(DropSomewhere(0));
    Advance(2.0);
    // Sets the score outright instead of adding to it, so whatever the drop earned doesn't matter
    // and the saved value is exactly 320.
    Model().NowScore.SetValue(320);
    for (int i = 0; i < 4; ++i) GameGloble::OnClearOrCollectItem(11, {0, 0}, {100, 100});
    Advance(1.0);
    const std::vector<CellState> board = BoardCells();
    // The pause menu's home button keeps the level.
    Tavrin::Game::Modules().journey->SaveJourneyRecord();
    const nlohmann::json saved = Dump()["journey"]["record"];
    EXPECT_EQ(saved["levelId"], 105);
    EXPECT_EQ(saved["score"], 320);
    EXPECT_EQ(saved["target"]["items"][0]["nowCount"], 4);

    // A new run of the app, and the node pressed again.
    Model().NowScore.SetValue(0);
    StartLevel(5, false);
    EXPECT_FALSE(Showing<Tavrin::DlgLevelTarget>()) << "a resumed level shows no target dialog";
    EXPECT_EQ(input, (std::vector<bool>{false, true})) << "nor blocks input";
    EXPECT_EQ(BoardCells(), board);
    EXPECT_EQ(Score(), 320);
    const nlohmann::json level = Dump()["journey"];
    EXPECT_EQ(level["level"]["fromRecord"], true);
    EXPECT_EQ(level["target"]["items"][0]["nowCount"], 4);
    EXPECT_EQ(level["target"]["items"][0]["needCount"], 10);
    EXPECT_EQ(EventCount("game_continue"), 1u);

    // Level 6 instead drops the kept level.
    Tavrin::Game::Modules().journey->SaveJourneyRecord();
    StartLevel(6);
    EXPECT_TRUE(Dump()["journey"]["record"].is_null());
    EXPECT_EQ(Score(), 0);
}

TEST_F(JourneyScenario, ARestartOfAResumedLevelBuildsItAfreshFromItsTableEntry) {
    OpenJourney();
    PlainTable();
    Theme().nowLevelOrder = 5;
    StartLevel(5);
    // Taken before any drop, as the reference for the board that the restart has to bring back.
    const std::vector<CellState> authored = BoardCells();
    ASSERT_TRUE(DropSomewhere(0));
    Advance(1.0);
    for (int i = 0; i < 3; ++i) GameGloble::OnClearOrCollectItem(11, {0, 0}, {100, 100});
    Tavrin::Game::Modules().journey->SaveJourneyRecord();
    StartLevel(5);
    // The resumed board has to differ from the authored one, or the equality after the restart
    // would hold even if nothing had been rebuilt.
    ASSERT_NE(BoardCells(), authored);

    Game()->Restart();
    EXPECT_TRUE(Showing<Tavrin::DlgLevelTarget>()) << "a restarted level shows its goal again";
    // The dialog is there right after Restart(), while the board is given the same 0.3 s as in
    // RunUntilPlayScreen() to be laid out.
    Advance(0.3);
    EXPECT_EQ(BoardCells(), authored);
    EXPECT_EQ(Score(), 0);
    const nlohmann::json journey = Dump()["journey"];
    EXPECT_EQ(journey["level"]["fromRecord"], false);
    EXPECT_EQ(journey["target"]["items"][0]["nowCount"], 0);
    EXPECT_EQ(EventCount("game_restart"), 1u);
}

TEST_F(JourneyScenario, TheWayBackFromTheLevelDoneDialogOpensTheHomeScreenOnTheJourneyMap) {
    OpenJourney();
    StartLevel(1);
    Win();
    // PressAndPlay() won't do here: it waits for a play screen, and this button leads to the home
    // screen.
    ASSERT_EQ(Run("press " + std::string(kDone) + "BtnBack\n"), "");
    for (int i = 0; i < 600 && app->World().ActiveSceneName() != "Home"; ++i) Step();
    Advance(1.0);
    const nlohmann::json dump = Dump();
    EXPECT_EQ(dump["scene"], "Home");
    EXPECT_EQ(dump["home"]["tab"], "journey");
    EXPECT_EQ(dump["journey"]["nowLevelOrder"], 2);
}

TEST_F(JourneyScenario, AWayOnPressedAsTheResultShowsStillCountsTheFinishedLevelOnce) {
    OpenJourney();
    PlainTable();
    struct Case {
        bool win;
        const char* button;
    };
    // One case for each button of the dialog, all in the same app. The counters therefore grow
    // from case to case, and each round compares with values it read itself.
    for (const Case c : {Case{true, "BtnNext"}, Case{false, "BtnReplay"}, Case{false, "BtnBack"}}) {
        SCOPED_TRACE(c.button);
        StartLevel(1);
        const int games = Model().AllPlayCount.Value();
        const size_t ends = EventCount("journey_end");
        const std::string recorded = app->Recorder()->LastEndedFile();
        if (c.win)
            MeetTarget();
        else
            Game()->HandleGameOver();
        // RunToResult() isn't used because its closing 0.6 s would already run the bookkeeping
        // that the press has to bring forward.
        for (int i = 0; i < 600 && !Showing<Tavrin::DlgLevelDone>(); ++i) Step();
        ASSERT_TRUE(Showing<Tavrin::DlgLevelDone>());
        // Well before the bookkeeping's own moment, 0.5 s after the result shows.
        Advance(0.2);
        EXPECT_EQ(Model().AllPlayCount.Value(), games);
        ASSERT_EQ(Run("press " + std::string(kDone) + c.button + "\n"), "");
        // Checked without a step in between: the press itself must finish the game, not the timer
        // that is still waiting.
        EXPECT_EQ(Model().AllPlayCount.Value(), games + 1);
        EXPECT_NE(app->Recorder()->LastEndedFile(), recorded) << "the level's recording has no end";
        // Long enough for the timer's own moment to pass, about 0.3 s after the press. A second
        // count or a second end event would show up here.
        Advance(2.0);
        EXPECT_EQ(Model().AllPlayCount.Value(), games + 1);
        EXPECT_EQ(EventCount("journey_end"), ends + 1);
        if (std::string(c.button) == "BtnBack") {
            EXPECT_EQ(app->World().ActiveSceneName(), "Home");
            // From the home screen the theme is checked again and a level started, which shows
            // that leaving early doesn't keep the next play from starting.
            Record().CheckNowTheme();
            StartLevel(1);
        }
    }
}

TEST_F(JourneyScenario, WinningLevelThreeAgainWhileLevelFiveIsCurrentLeavesTheClimbAtFive) {
    OpenJourney();
    Theme().nowLevelOrder = 5;
    StartLevel(3);
    Win();
    EXPECT_EQ(Dump()["journey"]["nowLevelOrder"], 5);
    // Looks at the loaded record as well as the live one, so a wrong step back in the saved
    // progress would be noticed too.
    EXPECT_EQ(Tavrin::JourneyRecord::Load().themeDatas[0].nowLevelOrder, 5);
}

TEST_F(JourneyScenario, AClockSetBeforeTheFirstPlayHidesTheJourneyAndAClosedWindowIsAcknowledgedOnce) {
    OpenJourney();
    // The 20th still lies inside the option's December window, so it is the step back before the
    // first play on the 24th that hides the theme, not the window.
    app->Clock()->Set(DateTime::FromParts(2026, 12, 20, 8, 0, 0));
    Record().CheckNowTheme();
    EXPECT_TRUE(Dump()["journey"]["theme"].is_null());
    app->Clock()->Set(DateTime::FromParts(2026, 12, 24, 9, 0, 0));
    Record().CheckNowTheme();
    EXPECT_EQ(Dump()["journey"]["theme"], 1);

    // The window closes (the option still says open: it was not fetched again).
    Theme().endDate = DateTime::FromParts(2026, 12, 24, 8, 30, 0);
    // Three checks in a row, yet the end may be logged a single time. The stored isEnd flag is
    // checked along with it.
    for (int i = 0; i < 3; ++i) Record().CheckNowTheme();
    EXPECT_TRUE(Dump()["journey"]["theme"].is_null());
    EXPECT_TRUE(Tavrin::JourneyRecord::Load().themeDatas[0].isEnd);
    EXPECT_EQ(LogCount("[ThinkData] OnThemeEnd:1"), 1u);
}

TEST_F(JourneyScenario, AScoreTargetIsWonAtTheEndOfTheCountUpWithTheShownScoreCapped) {
    OpenJourney();
    StartLevel(1);  // a score of 300
    engine::Node* barNode = Game()->topUIObj.Get()->FindDeep("GameTopUI");
    Tavrin::GameTopUI* bar = barNode ? barNode->GetComponent<Tavrin::GameTopUI>() : nullptr;
    ASSERT_NE(bar, nullptr);
    const double added = Now();
    // 50 points more than the target, so that the cap is visible: the bar must stop at 300, not
    // 350.
    Model().AddNowScore(350);
    Advance(0.45);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing) << "not won when the points are added";
    while (GameGloble::gameState != GameState::End && Now() < added + 1.0) Step();
    EXPECT_NEAR(Now() - added, bar->numberAddTime, 0.05);
    EXPECT_EQ(bar->textTargetScore->text, "300");
    // The victory sound at once, the dialog 0.5 s later, the finished game 0.5 s after that.
    const double won = Now();
    while (!Showing<Tavrin::DlgLevelDone>() && Now() < won + 2.0) Step();
    EXPECT_NEAR(Now() - won, 0.5, 0.02);
    // The dialog has just appeared and the end isn't logged yet. The 0.52 s that follow reach just
    // past the 0.5 s mark.
    EXPECT_EQ(EventCount("journey_end"), 0u);
    Advance(0.52);
    EXPECT_EQ(EventCount("journey_end"), 1u);
}

TEST_F(JourneyScenario, AnItemTargetWaitsForTheLastFlightAndALossComesStraightAfterTheGreyOut) {
    OpenJourney();
    // Makes level 3 the current one, so that winning it moves the climb to 4. A win below the
    // current level would leave it unchanged.
    Theme().nowLevelOrder = 3;
    StartLevel(3);  // clear 6 ice
    MeetTarget();
    const double won = Now();
    // Unlike a score target, which waits for its count-up, the last item ends the game at once.
    ASSERT_EQ(GameGloble::gameState, GameState::End);
    while (!Showing<Tavrin::DlgLevelDone>() && Now() < won + 3.0) Step();
    // 1.2 s for the last flight plus the usual 0.5 s before the dialog, so 1.7 s in all.
    EXPECT_NEAR(Now() - won, 1.2 + 0.5, 0.02);
    Advance(0.6);
    EXPECT_EQ(Dump()["journey"]["nowLevelOrder"], 4);

    StartLevel(4);
    const double dead = Now();
    Game()->HandleGameOver();
    while (!Showing<Tavrin::DlgLevelDone>() && Now() < dead + 3.0) Step();
    // The grey-out's length is read from the game itself, so the check follows that setting if it
    // changes.
    EXPECT_NEAR(Now() - dead, Game()->failedAudioTime, 0.03) << "no revive and no wait after the grey-out";
    EXPECT_EQ(GameGloble::gameState, GameState::End);
    EXPECT_EQ(Dump()["journey"]["failedNum"], 1);
}

}  // namespace
}  // namespace scenario
