/*
 * Checks how cleared lines become points, sounds, shakes and a popup, and how an idle board gets
 * its sweep of light. In the scoring tests points pass through the score popup, which adds them
 * 1.25 s later when it is shown and at once when it is not. The sweep tests let simulated time
 * pass and read the timer fields and the material progress of the game object directly. Times are
 * measured from a start read just before the action, so the order of the runs matters.
 */
#include "game/board/BoardFixture.h"

namespace board_test {
namespace {

using Tavrin::GameGloble;
using Tavrin::GameMode;
using Kind = BoardFeedback::Kind;

class ScoringTest : public BoardTest {};

TEST_F(ScoringTest, LinePointsGradesAndTheirFeedbackForOneToEightLines) {
    struct Grade {
        const char* word;  // the grade object shown, "" for none
        const char* clip;
    };
    // Indexed by n - 1 for one to three lines; four or more take the excellent grade below.
    const Grade grades[] = {{"", ""}, {"goodObj", "good"}, {"coolObj", "cool"}};
    // Ten times the triangular number n(n + 1) / 2: three lines give 10 * 6 = 60, eight give 10 *
    // 36 = 360. The daily mode grows evenly instead, so eight lines give 80.
    const int classic[] = {10, 30, 60, 100, 150, 210, 280, 360};
    for (GameMode mode : {GameMode::Normal, GameMode::DailyChallenge}) {
        GameGloble::gameMode = mode;
        // A fresh record for each mode puts maxConti back in step with maxSoFar, which also
        // restarts at 0.
        GameGloble::nowPlayData = Tavrin::GamePlayData{};
        int maxSoFar = 0;
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(::testing::Message() << "mode " << int(mode) << ", lines " << n);
            const int points = mode == GameMode::DailyChallenge ? 10 * n : classic[n - 1];
            EXPECT_EQ(BlockGameManager::LinePoints(n), points);
            const Grade grade = n <= 3 ? grades[n - 1] : Grade{"excellentObj", "excellent"};
            // The recorders keep adding up, so they are emptied before each clear; otherwise the
            // trigger counts would include those of smaller n.
            Feedback().ClearRequests();
            main->ClearCalls();
            leafAnim->ClearCalls();
            popupAnim->ClearCalls();
            const int before = Score();
            const int contiBefore = GameGloble::nowPlayData->contiblockNum;

            // The lines are default-made and the second list is empty, so the expected results
            // depend on the number of lines, the mode, the position and the colour alone.
            game->BreakAllCompletedLines(std::vector<BlockGameManager::Line>(size_t(n)), {}, {10, 20},
                                         engine::Color{0.5f, 0.2f, 0.1f, 1});

            // The clear sound first, the grade's sound on top, the vibration for n lines last.
            std::vector<BoardFeedback::Request> expected{{Kind::ClearSound, "", 0}};
            if (*grade.clip) expected.push_back({Kind::Sound, grade.clip, 0});
            expected.push_back({Kind::ClearVibrate, "", n});
            ASSERT_EQ(Feedback().Requests().size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(Feedback().Requests()[i].kind, expected[i].kind) << i;
                EXPECT_EQ(Feedback().Requests()[i].clip, expected[i].clip) << i;
                EXPECT_EQ(Feedback().Requests()[i].lines, expected[i].lines) << i;
            }
            // Two lines shake the main animator; from three on the leaves shake as well.
            EXPECT_EQ(main->TriggerCount("Shake"), n >= 2 ? 1u : 0u);
            EXPECT_EQ(leafAnim->TriggerCount("Shake"), n >= 3 ? 1u : 0u);
            // A single line does not count as a combo. A larger clear adds one to contiblockNum
            // whatever its size, while maxConti keeps the biggest n, so after eight lines they
            // have grown to 7 and 8.
            maxSoFar = std::max(maxSoFar, n >= 2 ? n : 0);
            EXPECT_EQ(GameGloble::nowPlayData->contiblockNum, contiBefore + (n >= 2 ? 1 : 0));
            EXPECT_EQ(GameGloble::nowPlayData->maxConti, maxSoFar);

            EXPECT_TRUE(scorePopup->objScore->ActiveSelf());
            EXPECT_EQ(scorePopup->objScore->WorldPosition(), (engine::Vec2{10, 20}));
            for (const char* word : {"goodObj", "coolObj", "excellentObj"})
                EXPECT_EQ(scorePopup->objScore->FindChild(word)->ActiveSelf(),
                          std::string(word) == grade.word)
                    << word;
            EXPECT_EQ(scorePopup->textScore->text, std::to_string(points));
            EXPECT_EQ(scorePopup->textScore->color, (engine::Color{0.5f, 0.2f, 0.1f, 1}));
            EXPECT_EQ(popupAnim->Triggers(),
                      (std::vector<std::string>{*grade.word ? "ShowAnim" : "ShowAnimOnlyNum"}));

            // Running on to 1.65 also lets this popup add its points and hide before the next n
            // reads its starting score.
            const double start = world->Time();
            RunTo(start + 1.25 - 0.001);
            EXPECT_EQ(Score(), before);
            RunTo(start + 1.25);
            EXPECT_EQ(Score(), before + points);
            RunTo(start + 1.65);
            EXPECT_FALSE(scorePopup->objScore->ActiveSelf());
        }
    }
}

TEST_F(ScoringTest, AnEarlierPopupsHideStillRunsAtItsOwnTime) {
    const double start = world->Time();
    scorePopup->AddScore(30, {}, engine::Color::White(), true, Tavrin::ScoreType::Good);
    RunTo(start + 1.0);
    scorePopup->AddScore(60, {}, engine::Color::White(), true, Tavrin::ScoreType::Cool);
    RunTo(start + 1.65);
    // The second popup is only 0.65 s old, yet the first one's hide, due 1.65 s after its own
    // start, still closes the shared object. The points are not affected: 30 arrive at 1.25 and 60
    // more at 2.25.
    EXPECT_FALSE(scorePopup->objScore->ActiveSelf());
    EXPECT_EQ(Score(), 30);
    RunTo(start + 2.25);
    EXPECT_EQ(Score(), 90);
    // Without the popup the points come at once.
    scorePopup->AddScore(4, {}, engine::Color::White(), false, Tavrin::ScoreType::Null);
    EXPECT_EQ(Score(), 94);
}

TEST_F(ScoringTest, ANewBestScoreIsRaisedAtTheSameMoment) {
    Model().HighestScore.SetValue(50);
    scorePopup->AddScore(40, {}, engine::Color::White(), false, Tavrin::ScoreType::Null);
    // A score of 40 stays under the best of 50; the next 20 make 60 and lift it.
    EXPECT_EQ(Model().HighestScore.Value(), 50);
    scorePopup->AddScore(20, {}, engine::Color::White(), false, Tavrin::ScoreType::Null);
    EXPECT_EQ(Model().HighestScore.Value(), 60);
}

// Starts from a board with a few filled cells in the first column and top row, and with the idle
// timer freshly reset, so the tests can count seconds from zero.
class ScanLightTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        board->CreateBoard(false, BoardSize::X8);
        Paint({"##", "", "", "", "", "", "", "#"});
        game->ResetScanLightTimer(true);
    }
    bool Sparkles(int row, int column) const { return Cell(row, column)->objScanLight->ActiveSelf(); }
    float Progress() const { return game->scanLightMat->GetFloat("_Progress"); }
};

TEST_F(ScanLightTest, TheFirstSweepStartsJustAfterEightIdleSecondsOnTheFilledCells) {
    const double start = world->Time();
    // Stops one sixtieth of a second short of eight seconds, then goes one sixtieth past, so
    // rounding in the summed frame times cannot decide the result.
    Run(8.0 - 1.0 / 60.0);
    EXPECT_FALSE(game->scanLighting);
    Run(2.0 / 60.0);
    ASSERT_TRUE(game->scanLighting);
    EXPECT_TRUE(Sparkles(0, 0));
    EXPECT_TRUE(Sparkles(7, 0));
    EXPECT_FALSE(Sparkles(3, 3));
    // The wait before the next sweep may be anything from 8 to 18 seconds, so only the range is
    // checked. The counter itself has already restarted.
    EXPECT_GE(game->scanLight_IdleTime, 8.0f);
    EXPECT_LE(game->scanLight_IdleTime, 18.0f);
    EXPECT_LT(game->scanLight_CdTime, 0.1f);

    // The sweep may have begun up to a frame or two before this reading, hence the tolerance on
    // the half-way progress.
    const double sweepStart = world->Time();
    Run(0.5);
    EXPECT_NEAR(Progress(), 0.5, 0.05);
    RunTo(sweepStart + 1.0 + 1.0 / 60.0);
    EXPECT_FALSE(game->scanLighting);
    EXPECT_FALSE(Sparkles(0, 0));
    EXPECT_EQ(Progress(), 0.0f);
    EXPECT_LT(world->Time() - start, 10.0);
}

TEST_F(ScanLightTest, HoldingAShapeStopsTheIdleCounter) {
    Run(5.0);
    Hold(0, PosOf(4, 4));
    const float counted = game->scanLight_CdTime;
    Run(20.0);
    EXPECT_FALSE(game->scanLighting);
    EXPECT_EQ(game->scanLight_CdTime, counted);
    game->currentShape = nullptr;
    // The 5 s counted before the hold are kept, and 5 + 3.1 passes the 8 s limit; the 20 s spent
    // holding add nothing.
    Run(3.1);
    EXPECT_TRUE(game->scanLighting);
}

TEST_F(ScanLightTest, ASweepStartedDuringAnotherStartsOver) {
    game->ShowBlocksScanLight();
    Run(0.6);
    EXPECT_GT(Progress(), 0.5f);
    game->ShowBlocksScanLight();
    EXPECT_EQ(Progress(), 0.0f);
    EXPECT_TRUE(game->scanLighting);
    Run(0.6);
    // 1.2 s after the first start but 0.6 s after the second: the end of the first sweep must not
    // cut the new one short. At 1.1 s the second has ended too.
    EXPECT_TRUE(game->scanLighting);
    Run(0.5);
    EXPECT_FALSE(game->scanLighting);
    // Touches and releases put the counter back to 0.
    Run(4.0);
    game->ResetScanLightTimer();
    EXPECT_EQ(game->scanLight_CdTime, 0.0f);
}

}  // namespace
}  // namespace board_test
