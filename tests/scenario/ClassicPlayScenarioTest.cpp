// Whole classic games on the headless app: the flows a player goes through, driven by pointer events
// and the automation script runner, on virtual time.

#include "ScenarioFixture.h"
#include "engine/Animator.h"
#include "orvane/ads/AdManager.h"

namespace scenario {
namespace {

using Orvane::Toolkits::AdManager;
using Orvane::Toolkits::RewardedResult;

// Seed 23 deals a four-bar, a two-bar and an upright four-bar first, then shapes 7, 23 and an upright
// three-bar.
constexpr uint64_t kClassicSeed = 23;

TEST_F(ClassicScenario, ANewGameDealsPreviewsSnapsDropsScoresAndRefills) {
    Open(kClassicSeed);
    EXPECT_EQ(GameGloble::gameMode, Tavrin::GameMode::Normal);
    EXPECT_EQ(EventCount("game_start"), 1u);
    RunTo(startedAt + 0.1 - 1.0 / 60);
    EXPECT_EQ(SlotShapeId(0), -1) << "the slots fill 0.1 s after the start";
    RunTo(startedAt + 0.1);
    ASSERT_EQ(SlotShapeId(0), 5);
    ASSERT_EQ(SlotShapeId(1), 1);
    ASSERT_EQ(SlotShapeId(2), 6);
    Advance(0.5);

    // The four-bar's anchor over the left part of row 7, column 5: it does not fit there (it would
    // stick out), so the preview snaps to the neighbouring cell where it fits.
    HoldAt(0, CellCentre(7, 5) - engine::Vec2{40.0f, 0.0f});
    EXPECT_EQ(Game()->highlightingBlocks,
              (BlockGameManager::Line{Cell(7, 4), Cell(7, 5), Cell(7, 6), Cell(7, 7)}));
    EXPECT_TRUE(Cell(7, 4)->IsHighlight);
    Up();
    ASSERT_TRUE(Game()->checkBreaking);
    while (Game()->checkBreaking) Step();
    EXPECT_EQ(Score(), 4) << "placement points at once";
    EXPECT_TRUE(Cell(7, 7)->isFilled);

    ASSERT_EQ(Run("drop 1 7 0\n"), "");
    EXPECT_EQ(SlotShapeId(0), -1);
    EXPECT_EQ(SlotShapeId(1), -1) << "two of three used: no refill";
    EXPECT_EQ(SlotShapeId(2), 6);
    ASSERT_EQ(Run("drop 2 4 2\n"), "");
    EXPECT_EQ(SlotShapeId(0), 7) << "the third refills all three";
    EXPECT_EQ(SlotShapeId(1), 23);
    EXPECT_EQ(SlotShapeId(2), 4);
    EXPECT_EQ(Score(), 10);

    // The upright three-bar closes row 7: placement points now, line points 1.25 s later.
    ASSERT_EQ(Run("drop 2 5 3\n"), "");
    const double checked = Now();
    EXPECT_EQ(Score(), 13);
    RunTo(checked + 1.24);
    EXPECT_EQ(Score(), 13);
    RunTo(checked + 1.25);
    EXPECT_EQ(Score(), 23);
    EXPECT_EQ(Model().HighestScore.Value(), 23);
    Advance(1.0);
    for (int c = 0; c < 8; ++c) EXPECT_FALSE(Cell(7, c)->isFilled) << "row 7 broke, column " << c;
}

TEST_F(ClassicScenario, AFixedSeedGivesTheSameDumpOnEveryRunAndAnotherSeedOtherShapes) {
    const std::string script = ReadScript("three_drops.txt");
    ASSERT_FALSE(script.empty());
    std::vector<std::string> runs;
    for (uint64_t seed : {kClassicSeed, kClassicSeed, kClassicSeed + 1}) {
        Open(seed);
        dumps.clear();
        ASSERT_EQ(Run(script), "");
        ASSERT_EQ(dumps.size(), 1u);
        runs.push_back(dumps[0]);
    }
    EXPECT_EQ(runs[0], runs[1]);
    const auto first = nlohmann::json::parse(runs[0]);
    const auto other = nlohmann::json::parse(runs[2]);
    EXPECT_EQ(first["game"]["board"]["cells"][7][0]["filled"], true);
    EXPECT_NE(first["game"]["slots"], other["game"]["slots"]);
}

TEST_F(ClassicScenario, AScriptSeesTheLinePointsArriveAfterOnePointTwoFiveSeconds) {
    Open(kClassicSeed);
    dumps.clear();
    ASSERT_EQ(Run(ReadScript("clear_line.txt")), "");
    ASSERT_EQ(dumps.size(), 3u);
    const auto atCheck = nlohmann::json::parse(dumps[0]);
    const auto before = nlohmann::json::parse(dumps[1]);
    const auto after = nlohmann::json::parse(dumps[2]);
    EXPECT_EQ(atCheck["game"]["score"], 13);
    EXPECT_EQ(before["game"]["score"], 13);
    EXPECT_EQ(after["game"]["score"], 23);
}

TEST_F(ClassicScenario, ADropThatCannotBeMadeStopsTheScriptAndOneTheGameRefusesOnlyLogs) {
    Open(kClassicSeed);
    Advance(0.5);
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"drop 3 0 0\n", "line 1: there is no slot 3"},
        {"drop 0 8 0\n", "line 1: there is no board cell at row 8 column 0"},
        {"down 0 0\ndrop 0 0 0\n", "line 2: drop while the pointer is down (add 'up' first)"},
    };
    for (const auto& c : cases) {
        runner = std::make_unique<Tavrin::ScriptRunner>(*app);
        EXPECT_EQ(Run(c.script), c.error);
    }
    ASSERT_EQ(Run("up\n"), "") << "the last case left the pointer down";
    ASSERT_EQ(Run("drop 0 7 0\n"), "");
    EXPECT_EQ(Run("drop 0 7 0\n"), "line 1: slot 0 is empty");
    // The two-bar onto the filled cell: back to its slot, with a line in the log.
    EXPECT_EQ(Run("drop 1 7 0\n"), "");
    EXPECT_EQ(SlotShapeId(1), 1);
    EXPECT_TRUE(app->LogCapture().Has("[Script] drop: the shape went back to slot 1"));
}

TEST_F(ClassicScenario, ADropDuringThePreviousDropsCheckGoesBackToItsSlot) {
    Open(kClassicSeed);
    Advance(0.5);
    HoldAt(0, CellCentre(7, 0));
    Up();
    ASSERT_TRUE(Game()->checkBreaking);
    // Straight away the two-bar, onto free cells of row 0.
    Down(SlotCentre(1));
    ASSERT_EQ(Game()->currentShape.Get(), SlotShape(1));
    const engine::Vec2 over = CellCentre(0, 0) - engine::Vec2{0.0f, Game()->DragYOffsetCanvas()};
    for (int k = 1; k <= 3; ++k) Move(engine::Vec2::Lerp(SlotCentre(1), over, float(k) / 3.0f));
    EXPECT_TRUE(Game()->checkBreaking);
    EXPECT_TRUE(Game()->highlightingBlocks.size() == 4) << "only the landing shape's cells";
    Up();
    EXPECT_EQ(Game()->currentShape.Get(), nullptr);
    Advance(1.0);
    EXPECT_EQ(SlotShapeId(1), 1) << "still in its slot";
    EXPECT_FALSE(Cell(0, 0)->isFilled);
    EXPECT_EQ(FilledCount(), 4);
}

TEST_F(ClassicScenario, TheLastShapeThatFitsNowhereStaysAndATouchWhilePausedResumes) {
    Open(kClassicSeed);
    Advance(0.5);
    // One free cell; the last shape is a bar of three. The check is not run, so the game goes on.
    Paint({".6666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666", "66666666"});
    PutShapes({-1, 4, -1});
    Down(SlotCentre(1));
    EXPECT_EQ(Game()->currentShape.Get(), nullptr);
    Up();

    PutShapes({-1, 0, -1});
    GameGloble::EnterGameState(GameState::Pause);
    Down(SlotCentre(1));
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_EQ(Game()->currentShape.Get(), SlotShape(1));
    Up();

    GameGloble::EnterGameState(GameState::Pause);
    const engine::Vec2 board = Board()->GetNode()->WorldRect().Center();
    Down(board);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing) << "a tap on the board resumes too";
    Up();
}

/// Fills the four cells kAlmostFull leaves.
const std::vector<std::string> kTheRest = {".......6", "", "6", "", ".6", "", "..6", ""};

class DeadBoardScenario : public ClassicScenario {
  protected:
    void SetUp() override {
        ClassicScenario::SetUp();
        Open(kClassicSeed);
        // Long enough for the simulated network to have a rewarded video loaded.
        Advance(10.0);
        screens.showGameOverPanel = [this](double delay) { panelAt.push_back(Now() + delay); };
        Paint(kAlmostFull);
        PutShapes({3, 5, 6});
    }
    /// Drops the three-bar; answers when the drop's check ran.
    double DropIntoTheLastGap() {
        EXPECT_EQ(Run("drop 0 0 0\n"), "");
        return Now();
    }
    size_t FailTriggers() const { return Game()->gameMainAnimator->TriggerCount("Fail"); }
    /// Runs frame by frame until the main animation gets its "Fail" trigger; answers when.
    double RunToFailTrigger(size_t count) {
        for (int i = 0; i < 6000 && FailTriggers() < count; ++i) Step();
        return Now();
    }
    std::vector<double> panelAt;
};

TEST_F(DeadBoardScenario, ARewardedVideoRevivesWithTheBoardUnchangedAndTheReviveShapes) {
    double offeredAt = -1.0;
    double revivedAt = -1.0;
    screens.reviveOffer = [&](std::function<void(bool)> onClose) {
        offeredAt = Now();
        // The player chooses the video.
        const bool shown = AdManager::ShowRewardedVideo("revive", [&, onClose](RewardedResult r) {
            revivedAt = Now();
            onClose(r == RewardedResult::Rewarded);
        });
        ASSERT_TRUE(shown);
    };
    const double checked = DropIntoTheLastGap();
    const int filled = FilledCount();
    // No line: the dead-board check comes 0.5 s after the points.
    RunTo(checked + 0.5);
    EXPECT_EQ(GameGloble::gameState, GameState::Fail);
    const double failedAt = Now();
    EXPECT_EQ(EventCount("game_over"), 1u);
    EXPECT_FALSE(Levels().HasLevelRecord());
    RunTo(failedAt + 1.4 - 1.0 / 60);
    EXPECT_LT(offeredAt, 0.0) << "the grey-out lasts 1.4 s";
    RunTo(failedAt + 1.4);
    EXPECT_DOUBLE_EQ(offeredAt, Now());
    for (int i = 0; i < 3000 && revivedAt < 0.0; ++i) Step();
    ASSERT_GE(revivedAt, 0.0) << "the video never ended";
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_EQ(FilledCount(), filled) << "a revive clears nothing";
    EXPECT_EQ(EventCount("game_revive"), 1u);
    RunTo(revivedAt + 0.1);
    const auto& catalogue = Tavrin::ShapesConfig::Instance().Shapes;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SlotShapeId(i), catalogue[size_t(i)].blockID) << "revive shape " << i;
    Advance(0.5);
    for (Block* b : Board()->allBlocks) EXPECT_LT(b->overImage->color.a, 0.01f) << "the grey cover is gone";

    // The one-cell revive shape still fits; with the last free cells filled meanwhile nothing does, and
    // the second dead board of the game (revive limit 1) ends it without an offer.
    offeredAt = -1.0;
    Paint(kTheRest);
    Shapes()->CheckOnBoardShapeStatus();
    EXPECT_EQ(GameGloble::gameState, GameState::Fail);
    const double trigger = RunToFailTrigger(1);
    EXPECT_LT(offeredAt, 0.0);
    RunTo(trigger + 0.6);
    ASSERT_EQ(panelAt.size(), 1u);
    EXPECT_NEAR(panelAt[0], trigger + 0.8, 1e-6);
    EXPECT_EQ(Model().PlayCount.Value(), 1);
}

TEST_F(DeadBoardScenario, ReviveShapesThatFitNowhereEndTheGameAgainSixTenthsAfterTheRevive) {
    std::function<void(bool)> answer;
    int offers = 0;
    screens.reviveOffer = [&](std::function<void(bool)> onClose) {
        ++offers;
        answer = std::move(onClose);
    };
    SetRemote({{"revive_limit", 0}});
    const double checked = DropIntoTheLastGap();
    RunTo(checked + 0.5 + 1.4);
    ASSERT_TRUE(answer);
    Paint(kTheRest);
    const double revived = Now();
    answer(true);
    RunTo(revived + 0.6 - 1.0 / 60);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    RunTo(revived + 0.6);
    EXPECT_EQ(GameGloble::gameState, GameState::Fail);
    RunTo(revived + 0.6 + 1.4);
    EXPECT_EQ(offers, 2) << "no limit: offered again";
}

TEST_F(DeadBoardScenario, RefusingTheReviveShowsTheGameOverPanelPointEightSecondsAfterTheFailTrigger) {
    screens.reviveOffer = [](std::function<void(bool)> onClose) { onClose(false); };
    const int played = Model().PlayCount.Value();
    DropIntoTheLastGap();
    const double trigger = RunToFailTrigger(1);
    EXPECT_TRUE(panelAt.empty());
    RunTo(trigger + 0.6);
    EXPECT_EQ(Model().PlayCount.Value(), played + 1);
    ASSERT_EQ(panelAt.size(), 1u);
    EXPECT_NEAR(panelAt[0], trigger + 0.8, 1e-6);
    EXPECT_EQ(Game()->reviveCount, 0);
}

TEST_F(ClassicScenario, ClosingAfterThreeDropsAndOpeningAgainResumesTheGame) {
    Open(kClassicSeed, true);
    ASSERT_EQ(Run("wait 0.5\ndrop 0 7 0\ndrop 1 7 4\ndrop 2 4 6\n"), "");
    // With the rotate prop on, the upright three-bar of the new wave is turned flat in its slot; the next
    // drop (an unturned shape, which leaves the prop on) saves it so.
    Tavrin::PropSwitches::SetRotate(true);
    Down(SlotCentre(2));
    Up();
    Advance(0.2);
    ASSERT_EQ(SlotShape(2)->NowRotateType, Tavrin::ShapeRotateType::Right);
    ASSERT_EQ(Run("drop 1 0 0\nwait 1\n"), "");
    const auto saved = Dump()["game"];
    ASSERT_EQ(saved["slots"][2]["rotate"], "Right");
    ASSERT_TRUE(saved["slots"][1].is_null());
    const int savedSeconds = Levels().currentGameDuration->Value();
    EXPECT_GT(savedSeconds, 0);
    Close();

    Open(kClassicSeed + 5, true);
    const auto resumed = Dump()["game"];
    EXPECT_EQ(resumed["board"], saved["board"]) << "same cells, same colours";
    EXPECT_EQ(resumed["score"], saved["score"]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resumed["slots"][size_t(i)].is_null(), saved["slots"][size_t(i)].is_null()) << i;
        if (saved["slots"][size_t(i)].is_null()) continue;
        EXPECT_EQ(resumed["slots"][size_t(i)]["shape"], saved["slots"][size_t(i)]["shape"]) << i;
        EXPECT_EQ(resumed["slots"][size_t(i)]["rotate"], saved["slots"][size_t(i)]["rotate"]) << i;
        EXPECT_EQ(resumed["slots"][size_t(i)]["cells"], saved["slots"][size_t(i)]["cells"]) << i;
    }
    EXPECT_GE(Game()->currentGameDuration, double(savedSeconds) + (Now() - startedAt));
    EXPECT_LE(Game()->currentGameDuration, double(savedSeconds) + (Now() - startedAt) + 1.0 / 30);
    EXPECT_EQ(EventCount("game_continue"), 1u);
    EXPECT_EQ(EventCount("game_start"), 0u);
    for (Block* b : Board()->allBlocks) EXPECT_GT(b->boardImage->color.a, 0.99f) << "no reveal";

    // The pause menu's restart: a new game with the reveal.
    GameGloble::EnterGameState(GameState::Pause);
    Game()->Restart();
    EXPECT_EQ(EventCount("game_restart"), 1u);
    EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    EXPECT_LT(Cell(0, 7)->boardImage->color.a, 0.01f) << "the reveal hides the board first";
    EXPECT_EQ(FilledCount(), 0);
    EXPECT_EQ(Score(), 0);
    Advance(1.0);
    for (Block* b : Board()->allBlocks) EXPECT_GT(b->boardImage->color.a, 0.99f);
}

TEST_F(ClassicScenario, TheRotateTapAndTheOneBlockSwapKeepTheirTimings) {
    Open(kClassicSeed);
    Advance(0.5);
    Tavrin::PropSwitches::SetRotate(true);
    // A tap shorter than 0.5 s turns the bar; holding for 0.6 s picks it up instead.
    Down(SlotCentre(0));
    Advance(0.3);
    Up();
    EXPECT_EQ(SlotShape(0)->NowRotateType, Tavrin::ShapeRotateType::Right);
    EXPECT_EQ(Game()->currentShape.Get(), nullptr);
    Advance(0.2);
    Down(SlotCentre(0));
    const double pressed = Now();
    RunTo(pressed + 0.45);
    EXPECT_EQ(Game()->currentShape.Get(), nullptr);
    RunTo(pressed + 0.6);
    EXPECT_EQ(Game()->currentShape.Get(), SlotShape(0));
    Up();
    Tavrin::PropSwitches::SetRotate(false);
    Advance(0.3);

    // One-block on: the slots shrink away, and 0.2 s later (once cleared) hold one-cell shapes.
    const double on = Now();
    Tavrin::PropSwitches::SetOneBlock(true);
    RunTo(on + 0.2);
    EXPECT_EQ(SlotShapeId(0), -1);
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SlotShapeId(i), 0) << i;
    const double off = Now();
    Tavrin::PropSwitches::SetOneBlock(false);
    RunTo(off + 0.2);
    Step();
    EXPECT_EQ(SlotShapeId(0), 5);
    EXPECT_EQ(SlotShapeId(1), 1);
    EXPECT_EQ(SlotShapeId(2), 6);
}

}  // namespace
}  // namespace scenario
