#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Simulation.h"

namespace balance {

/// One kind of game played by one bot, `games` times.
struct Batch {
    const GameSetup* setup = nullptr;
    Strategy strategy = Strategy::Greedy;
    std::vector<GameResult> results;
};

struct RunOptions {
    int games = 100;
    /// Game i of every batch is played with seed + i, so any single game replays from its seed.
    uint64_t seed = 1;
    bool revive = false;
    int threads = 1;
    /// Called now and then from the calling thread with the games done and the games in all.
    std::function<void(long done, long total)> progress;
};

/// Plays every batch on `threads` threads; the results do not depend on how many there are.
void RunBatches(std::vector<Batch>& batches, const SharedRules& shared, const RunOptions& options);

}  // namespace balance
