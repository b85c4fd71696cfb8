/*
 * Runs the balance simulator on the built assets and checks its games and its reports. The assets
 * are loaded once for the whole suite into `library`, and the batches point at game setups inside
 * it, so it has to outlive them. A test lists its batches, Run plays them and returns them with
 * results, and Summary, GamesCsv or ReportHtml turns those into text to compare. Equal seeds must
 * give equal games, which is what lets the tests compare one run with another.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Library.h"
#include "Report.h"
#include "Runner.h"
#include "engine/Log.h"

namespace tools_test {
namespace {

using namespace balance;

class BalanceSimTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::Log::ClearSinks();
        std::string error;
        // The raw pointer owns the library until TearDownTestSuite deletes it. When loading fails
        // it is null, and the check below stops the set-up with the loader's message.
        library = Library::Load(TAVRIN_BUILD_ASSETS, error).release();
        ASSERT_NE(library, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete library;
        library = nullptr;
    }

    // Takes the batches by value and fills in that copy, so the caller's list keeps no results and
    // can be run again with other options.
    static std::vector<Batch> Run(std::vector<Batch> batches, int games, uint64_t seed, int threads,
                                  bool revive = false) {
        RunOptions options;
        options.games = games;
        options.seed = seed;
        options.threads = threads;
        options.revive = revive;
        RunBatches(batches, library->shared, options);
        return batches;
    }
    static std::string Summary(const std::vector<Batch>& batches) {
        std::vector<BatchSummary> summaries;
        for (const Batch& batch : batches) summaries.push_back(Summarise(batch));
        // The header holds fixed values instead of the run's own, so two summaries can differ only
        // through their results.
        return SummaryJson({"balance_sim test", 0, 0, false, library->dailyWinScore}, summaries);
    }

    static inline Library* library = nullptr;
};

TEST_F(BalanceSimTest, TheShippedAssetsGiveEveryMode) {
    EXPECT_FALSE(library->catalogue.Shapes().empty());
    EXPECT_FALSE(library->daily.empty());
    EXPECT_FALSE(library->journey.empty());
    EXPECT_EQ(library->shared.reviveShapes.size(), 3u);
    EXPECT_EQ(library->dailyWinScore, 600);
}

TEST_F(BalanceSimTest, TheSameSeedGivesTheSameSummaryWhateverTheThreadCount) {
    const std::vector<Batch> batches{{&library->classic, Strategy::Greedy, {}},
                                     {&library->daily.front(), Strategy::Random, {}},
                                     {&library->journey.front(), Strategy::Lookahead, {}}};
    const auto one = Run(batches, 40, 11, 1);
    const auto four = Run(batches, 40, 11, 4);
    EXPECT_EQ(Summary(one), Summary(four));
    EXPECT_EQ(GamesCsv(one), GamesCsv(four));
    // Only the seed changes here, 12 for 11. Without this check a simulator that ignored its seed
    // would pass the comparisons above.
    EXPECT_NE(GamesCsv(one), GamesCsv(Run(batches, 40, 12, 4)));
    // Game i of a run with seed s is game 0 of a run with seed s + i.
    const auto shifted = Run({{&library->classic, Strategy::Greedy, {}}}, 1, 11 + 7, 1);
    // Seed 11 + 7 = 18 with a single game has to repeat game 7 of the run that began at seed 11.
    EXPECT_EQ(shifted[0].results[0].score, one[0].results[7].score);
    EXPECT_EQ(shifted[0].results[0].moves, one[0].results[7].moves);
}

TEST_F(BalanceSimTest, GamesEndAsInPlay) {
    const GameSetup& daily = library->daily.front();
    const auto runs =
        Run({{&daily, Strategy::Lookahead, {}}, {&library->classic, Strategy::Greedy, {}}}, 60, 3, 4);
    for (const GameResult& r : runs[0].results) {
        // A daily game is won at the win score and stops there; a lost one never reached it.
        EXPECT_EQ(r.won, r.score >= library->dailyWinScore) << r.seed;
        EXPECT_FALSE(r.revived);
    }
    // Classic play has no win score, so each of these games has to end by being lost, after at
    // least one drop.
    for (const GameResult& r : runs[1].results) {
        EXPECT_FALSE(r.won);
        EXPECT_FALSE(r.capped);
        EXPECT_GT(r.moves, 0);
        // Every drop scores its cells, so the score is at least the drops made.
        EXPECT_GE(r.score, r.moves);
    }
}

TEST_F(BalanceSimTest, ARevivePlaysOnFromWhereTheGameWasLost) {
    const std::vector<Batch> batches{{&library->classic, Strategy::Greedy, {}}};
    const auto plain = Run(batches, 50, 5, 2);
    const auto revived = Run(batches, 50, 5, 2, true);
    int longer = 0;
    // Game i has the same seed in both runs, so the two are alike up to the loss; the revived one
    // can only add moves and score to that.
    for (size_t i = 0; i < plain[0].results.size(); ++i) {
        const GameResult& a = plain[0].results[i];
        const GameResult& b = revived[0].results[i];
        EXPECT_FALSE(a.revived);
        EXPECT_TRUE(b.revived);
        EXPECT_GE(b.moves, a.moves);
        EXPECT_GE(b.score, a.score);
        longer += b.moves > a.moves ? 1 : 0;
    }
    // A revived game may be lost again without another move, so a single pair may tie. Over the 50
    // games at least one has to go further.
    EXPECT_GT(longer, 0);
}

TEST_F(BalanceSimTest, TheReportStandsAloneAndSortsLevelsByWinRate) {
    std::vector<Batch> batches;
    for (size_t i = 0; i < 4 && i < library->journey.size(); ++i)
        batches.push_back({&library->journey[i], Strategy::Greedy, {}});
    batches = Run(batches, 30, 1, 4);
    std::vector<BatchSummary> summaries;
    for (const Batch& batch : batches) summaries.push_back(Summarise(batch));
    const std::string html = ReportHtml({"balance_sim test", 30, 1, false, 600}, batches, summaries);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    // With no src, href or script in it, the page depends on no other file.
    EXPECT_EQ(html.find("src="), std::string::npos);
    EXPECT_EQ(html.find("href="), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // The searches for level rows start at this heading, so that a level named earlier in the page
    // is not taken for its row in the table.
    const size_t table = html.find("Levels by win rate");
    ASSERT_NE(table, std::string::npos);
    for (const BatchSummary& a : summaries)
        for (const BatchSummary& b : summaries) {
            // Each pair comes up both ways round and is checked only when a has the lower rate:
            // with 0.2 and 0.5, the 0.2 level must stand first. Levels with equal rates may come
            // in either order.
            if (!(a.winRate < b.winRate)) continue;
            const size_t rowA = html.find(">journey " + std::to_string(a.levelId) + "<", table);
            const size_t rowB = html.find(">journey " + std::to_string(b.levelId) + "<", table);
            EXPECT_LT(rowA, rowB) << a.levelId << " before " << b.levelId;
        }
    // The edges belong to the band: a rate equal to kOutlierBandLow or kOutlierBandHigh is no
    // outlier.
    for (const BatchSummary& s : summaries)
        EXPECT_EQ(s.outlier, *s.winRate < kOutlierBandLow || *s.winRate > kOutlierBandHigh);
}

}  // namespace
}  // namespace tools_test
