// Throughput of the balance simulator: whole classic games played by the greedy bot on one core. The
// goal is 10,000 of them in under a minute on two cores, that is at least 84 games a second per core;
// the counter "s_for_10k_on_2_cores" gives the figure to compare.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Library.h"
#include "Simulation.h"
#include "engine/Log.h"

namespace {

using namespace balance;

const Library& Shipped() {
    static const std::unique_ptr<Library> library = [] {
        engine::Log::ClearSinks();
        std::string error;
        return Library::Load(TAVRIN_BUILD_ASSETS, error);
    }();
    return *library;
}

void PlayGames(benchmark::State& state, const GameSetup& setup, Strategy strategy) {
    const Library& library = Shipped();
    uint64_t seed = 1;
    long moves = 0;
    for (auto _ : state) {
        const GameResult result = PlayGame(setup, library.shared, strategy, false, seed++);
        moves += result.moves;
        benchmark::DoNotOptimize(result);
    }
    const double games = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["drops_per_game"] = static_cast<double>(moves) / games;
    // Seconds per game × 5,000: the wall time of 10,000 games shared by two cores.
    state.counters["s_for_10k_on_2_cores"] =
        benchmark::Counter(games / 5000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GreedyClassicGame(benchmark::State& state) {
    PlayGames(state, Shipped().classic, Strategy::Greedy);
}
void BM_LookaheadClassicGame(benchmark::State& state) {
    PlayGames(state, Shipped().classic, Strategy::Lookahead);
}
void BM_GreedyDailyGame(benchmark::State& state) {
    PlayGames(state, Shipped().daily.front(), Strategy::Greedy);
}
BENCHMARK(BM_GreedyClassicGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookaheadClassicGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GreedyDailyGame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
