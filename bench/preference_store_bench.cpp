// The preference store on disk: the cost of a save (settings save after every change) and of reads
// (the game reads its stored values freely).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/SqlitePreferenceStore.h"
#include "game/levels/GameLevelSystem.h"
#include "orvane/localdata/Serialization.h"

namespace {

namespace fs = std::filesystem;

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tavrin-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

std::string Key(int i) {
    return "PersistenceData_System.Int32_GameModel_Value" + std::to_string(i);
}

// A store about the size the game keeps: a couple of hundred keys of all three kinds.
void Fill(engine::PreferenceStore& store) {
    for (int i = 0; i < 200; ++i) {
        switch (i % 3) {
            case 0:
                store.SetInt(Key(i), i);
                break;
            case 1:
                store.SetFloat(Key(i), static_cast<float>(i) * 0.25f);
                break;
            default:
                store.SetString(Key(i), "value of key " + std::to_string(i));
                break;
        }
    }
    store.Flush();
}

void BM_FlushOfTwentyChangedKeys(benchmark::State& state) {
    TempFolder folder;
    auto store = engine::SqlitePreferenceStore::Open(folder.File("preferences.db"));
    Fill(*store);
    std::vector<std::string> keys;
    for (int i = 0; i < 20; ++i) keys.push_back(Key(i * 3));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 20; ++i) store->SetInt(keys[static_cast<size_t>(i)], round + i);
        store->Flush();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_FlushOfTwentyChangedKeys)->Unit(benchmark::kMicrosecond);

// What a classic drop commits: the saved board (40 filled cells) and slots, written as text the way the
// game writes them after every drop, the score, the best score, the play time and a counter, in one
// flush.
void BM_ClassicDropCommit(benchmark::State& state) {
    TempFolder folder;
    auto store = engine::SqlitePreferenceStore::Open(folder.File("preferences.db"));
    Fill(*store);
    Orvane::Toolkits::Serialization<Tavrin::BlockRecordData> cells;
    for (int i = 0; i < 40; ++i) cells.target.push_back({i / 8, i % 8, 3});
    Orvane::Toolkits::Serialization<Tavrin::BoardBlockShapeData> shapes;
    shapes.target = {{0, 12, 4, 0}, {2, 3, 1, 0}};
    int score = 0;
    size_t boardBytes = 0;
    for (auto _ : state) {
        score += 13;
        cells.target[static_cast<size_t>(score) % cells.target.size()].blockID = score % 10 + 1;
        const std::string board = Orvane::Toolkits::ToJsonText(cells);
        boardBytes = board.size();
        store->SetString("PersistenceData_System.String_GameLevelSystemallBlockRecordDataStr", board);
        store->SetString("PersistenceData_System.String_GameLevelSystemallBlockShapeDataStr",
                         Orvane::Toolkits::ToJsonText(shapes));
        store->SetInt("PersistenceData_System.Int32_GameModel_NowScore", score);
        store->SetInt("PersistenceData_System.Int32_GameModel_HighestScore", score);
        store->SetInt("PersistenceData_System.Int32_GameLevelSystemcurrentGameDuration", score / 13);
        store->SetInt("PersistenceData_System.Int32_GameModel_AfterReviveStep", 0);
        store->Flush();
    }
    state.counters["board_bytes"] = static_cast<double>(boardBytes);
}
BENCHMARK(BM_ClassicDropCommit)->Unit(benchmark::kMicrosecond);

void BM_ThousandReads(benchmark::State& state) {
    TempFolder folder;
    auto store = engine::SqlitePreferenceStore::Open(folder.File("preferences.db"));
    Fill(*store);
    // Every kind, a wrong-kind read now and then, and keys that are absent.
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back(Key((i * 7) % 220));
    for (auto _ : state) {
        long sum = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            switch (i % 3) {
                case 0:
                    sum += store->GetInt(keys[i], -1);
                    break;
                case 1:
                    sum += static_cast<long>(store->GetFloat(keys[i], -1.0f));
                    break;
                default:
                    sum += static_cast<long>(store->GetString(keys[i]).size());
                    break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandReads)->Unit(benchmark::kMicrosecond);

// Start-up: opening checks the file and reads every value.
void BM_OpenWithTwoHundredKeys(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.File("preferences.db");
    Fill(*engine::SqlitePreferenceStore::Open(path));
    for (auto _ : state) {
        auto store = engine::SqlitePreferenceStore::Open(path);
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_OpenWithTwoHundredKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
