// Loading the whole level table: deciphering and parsing every line, as the game does once at start.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/levels/AllLevelDatas.h"
#include "game/levels/GameLevel.h"

#ifndef TAVRIN_BUILD_ASSETS
#define TAVRIN_BUILD_ASSETS "assets"
#endif

namespace {

// The assets the program finds (TAVRIN_ASSETS, beside the program, the install), else the build's.
std::string ShippedTable() {
    if (auto text = engine::Resources::LoadText("AllLevels")) return *text;
    auto text = engine::Resources::ReadFile(std::string(TAVRIN_BUILD_ASSETS) + "/levels/AllLevels.txt");
    return text ? *text : std::string();
}

void BM_LoadShippedLevelTable(benchmark::State& state) {
    const std::string table = ShippedTable();
    if (table.empty()) {
        state.SkipWithError("assets/levels/AllLevels.txt not found");
        return;
    }
    for (auto _ : state) {
        Tavrin::AllLevelDatas::Clear();
        Tavrin::AllLevelDatas::LoadFromText(table, true);
        benchmark::DoNotOptimize(Tavrin::AllLevelDatas::allLevels.size());
    }
    state.counters["levels"] = static_cast<double>(Tavrin::AllLevelDatas::allLevels.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_LoadShippedLevelTable)->Unit(benchmark::kMicrosecond);

// A table ten times the shipped size, to see how loading grows with the number of levels.
void BM_LoadTenfoldLevelTable(benchmark::State& state) {
    const std::string shipped = ShippedTable();
    std::string table;
    for (int i = 0; i < 10; ++i) table += shipped;
    for (auto _ : state) {
        Tavrin::AllLevelDatas::Clear();
        Tavrin::AllLevelDatas::LoadFromText(table, true);
        benchmark::DoNotOptimize(Tavrin::AllLevelDatas::allLevels.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_LoadTenfoldLevelTable)->Unit(benchmark::kMillisecond);

// Turning every loaded level into a playable one, as the daily and journey starts do per game.
void BM_MakeEveryGameLevel(benchmark::State& state) {
    Tavrin::AllLevelDatas::Clear();
    Tavrin::AllLevelDatas::LoadFromText(ShippedTable(), true);
    for (auto _ : state) {
        for (const auto& [id, level] : Tavrin::AllLevelDatas::allLevels)
            benchmark::DoNotOptimize(Tavrin::GameLevel::NewLevel(level));
    }
}
BENCHMARK(BM_MakeEveryGameLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
