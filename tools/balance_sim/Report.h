#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Runner.h"

namespace balance {

/// A level is flagged for its authors when its greedy win rate lies outside this band: below it the
/// level is too hard for a careful player, above it too easy to be a challenge.
inline constexpr double kOutlierBandLow = 0.05;
inline constexpr double kOutlierBandHigh = 0.8;

/// The figures of one batch.
struct BatchSummary {
    std::string mode;
    int levelId = 0;
    Strategy strategy = Strategy::Greedy;
    int games = 0;
    double mean = 0, median = 0, p10 = 0, p90 = 0;
    int max = 0;
    double moves = 0, linesPerGame = 0, multiLineClears = 0;
    /// The share of games won; none when the game has no target.
    std::optional<double> winRate;
    std::string target;
    int capped = 0;
    /// A greedy batch of a level whose win rate lies outside the outlier band.
    bool outlier = false;
};

BatchSummary Summarise(const Batch& batch);

/// What the run was asked to do, written into the summary so that it explains itself.
struct RunDescription {
    std::string command;
    int games = 0;
    uint64_t seed = 0;
    bool revive = false;
    int dailyWinScore = 0;
};

std::string SummaryJson(const RunDescription& run, const std::vector<BatchSummary>& summaries);
/// One row per game.
std::string GamesCsv(const std::vector<Batch>& batches);
/// A page that needs no server: histograms of score and game length per strategy, and the levels sorted
/// by win rate.
std::string ReportHtml(const RunDescription& run, const std::vector<Batch>& batches,
                       const std::vector<BatchSummary>& summaries);

}  // namespace balance
