// Save and load of a typical record (about 2 KiB of JSON) through the checked envelope.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DateTime.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/PreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "orvane/localdata/JsonRecord.h"
#include "orvane/localdata/ObfuscateHelpers.h"
#include "orvane/localdata/SavedData.h"

using namespace Orvane::Toolkits;

namespace {

struct ThemeEntry {
    int themeType = 0;
    std::string openDate;
    int nowLevelOrder = 1;
    bool allFinished = false;
    std::vector<int> ownedBadges;
    int openedBoxCount = 0;
    engine::DateTime firstPlayDate, beginDate, endDate;
    static constexpr auto Fields() {
        return std::tuple{Field{"themeType", &ThemeEntry::themeType},
                          Field{"openDate", &ThemeEntry::openDate},
                          Field{"nowLevelOrder", &ThemeEntry::nowLevelOrder},
                          Field{"allFinished", &ThemeEntry::allFinished},
                          Field{"ownedBadges", &ThemeEntry::ownedBadges},
                          Field{"openedBoxCount", &ThemeEntry::openedBoxCount},
                          Field{"firstPlayDate", &ThemeEntry::firstPlayDate},
                          Field{"beginDate", &ThemeEntry::beginDate},
                          Field{"endDate", &ThemeEntry::endDate}};
    }
};

struct TypicalRecord {
    int version = 1;
    engine::DateTime hintDate;
    std::map<std::string, int> dailyScores;
    std::vector<ThemeEntry> themes;
    static constexpr auto Fields() {
        return std::tuple{
            Field{"version", &TypicalRecord::version}, Field{"hintDate", &TypicalRecord::hintDate},
            Field{"dailyScores", &TypicalRecord::dailyScores}, Field{"themes", &TypicalRecord::themes}};
    }
};

TypicalRecord MakeRecord() {
    TypicalRecord r;
    r.hintDate = engine::DateTime::FromParts(2024, 3, 5, 14, 7, 9);
    for (int day = 1; day <= 31; ++day)
        r.dailyScores["2024-03-" + std::to_string(100 + day).substr(1)] = day * 137;
    for (int t = 1; t <= 6; ++t) {
        ThemeEntry e;
        e.themeType = t;
        e.openDate = "MAR 2024";
        e.nowLevelOrder = t * 3;
        e.allFinished = t % 2 == 0;
        e.ownedBadges = {1, 2, 3, t + 3};
        e.openedBoxCount = t;
        e.firstPlayDate = engine::DateTime::FromParts(2024, t, 2, 9, 30, 0);
        e.beginDate = engine::DateTime::FromParts(2024, t, 1);
        e.endDate = engine::DateTime::FromParts(2024, t, 28, 23, 59, 59);
        r.themes.push_back(e);
    }
    return r;
}

void ReportSize(benchmark::State& state, const TypicalRecord& record) {
    state.counters["json_bytes"] = static_cast<double>(ToJsonText(record).size());
}

void BM_SaveRecord(benchmark::State& state) {
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    TypicalRecord record = MakeRecord();
    for (auto _ : state) {
        ++record.version;
        SavedData::Save(record, "JourneyRecord");
    }
    ReportSize(state, record);
}
BENCHMARK(BM_SaveRecord);

void BM_LoadRecord(benchmark::State& state) {
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    const TypicalRecord record = MakeRecord();
    SavedData::Save(record, "JourneyRecord");
    for (auto _ : state) {
        auto loaded = SavedData::Load<TypicalRecord>("JourneyRecord");
        benchmark::DoNotOptimize(loaded);
    }
    ReportSize(state, record);
}
BENCHMARK(BM_LoadRecord);

void BM_RecordToJson(benchmark::State& state) {
    const TypicalRecord record = MakeRecord();
    for (auto _ : state) benchmark::DoNotOptimize(ToJsonText(record));
    ReportSize(state, record);
}
BENCHMARK(BM_RecordToJson);

void BM_CreateCheck(benchmark::State& state) {
    const std::string data = ObfuscateHelpers::Encode(ToJsonText(MakeRecord()));
    for (auto _ : state) benchmark::DoNotOptimize(ObfuscateHelpers::CreateCheck(data));
    state.counters["base64_bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_CreateCheck);

// The same save on the file store: each save is one flush, so this is dominated by the disk.
void BM_SaveRecordSqlite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("tavrin-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Preferences::Install(engine::SqlitePreferenceStore::Open((dir / "preferences.db").string()));
    TypicalRecord record = MakeRecord();
    for (auto _ : state) {
        ++record.version;
        SavedData::Save(record, "JourneyRecord");
    }
    engine::Preferences::Install(nullptr);
    std::filesystem::remove_all(dir);
    ReportSize(state, record);
}
BENCHMARK(BM_SaveRecordSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
