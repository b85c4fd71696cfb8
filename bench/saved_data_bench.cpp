// Save and load of a typical record (about 2 KiB of JSON) through the checked envelope. The save into
// the SQLite store runs beside its floor: the same stored bytes written by a bare INSERT OR REPLACE and
// COMMIT on a file with the same journal and sync settings. Run them interleaved for the ratio:
//     saved_data_bench --benchmark_filter=Sqlite --benchmark_repetitions=10
//         --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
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

// A scratch folder for one benchmark's database, removed with it.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tavrin-bench-" + std::to_string(::getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
};

// The same save on the file store: each save is one flush, so this is dominated by the disk.
void BM_SaveRecordSqlite(benchmark::State& state) {
    const ScratchFolder folder;
    engine::Preferences::Install(
        engine::SqlitePreferenceStore::Open((folder.path / "preferences.db").string()));
    TypicalRecord record = MakeRecord();
    for (auto _ : state) {
        ++record.version;
        SavedData::Save(record, "JourneyRecord");
    }
    engine::Preferences::Install(nullptr);
    ReportSize(state, record);
}
BENCHMARK(BM_SaveRecordSqlite)->Unit(benchmark::kMicrosecond);

void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The floor of the save above: its stored text, ready made, written by one prepared INSERT OR REPLACE
// in a transaction of its own, into the store's table with the store's journal and sync settings.
void BM_RawInsertCommitSqlite(benchmark::State& state) {
    const ScratchFolder folder;
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    SavedData::Save(MakeRecord(), "JourneyRecord");
    const std::string stored = engine::Preferences::Get().GetString("JourneyRecord", "");
    engine::Preferences::Install(nullptr);

    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "raw.db").c_str(), &db);
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=FULL");
    Exec(db,
         "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
         "WITHOUT ROWID");
    sqlite3_stmt *begin = nullptr, *upsert = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                       &upsert, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    for (auto _ : state) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_text(upsert, 1, "JourneyRecord", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, engine::SqlitePreferenceStore::kStringKind);
        sqlite3_bind_text(upsert, 3, stored.data(), static_cast<int>(stored.size()), SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(commit);
    }
    for (sqlite3_stmt* statement : {begin, upsert, commit}) sqlite3_finalize(statement);
    sqlite3_close(db);
    state.counters["stored_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_RawInsertCommitSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
