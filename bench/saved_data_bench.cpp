// Save and load of a typical record (about 2 KiB of JSON) through the checked envelope. The save into
// the SQLite store is measured against its floor: the same stored bytes written by a bare INSERT OR
// REPLACE and COMMIT on a file with the same journal and sync settings. BM_SaveRecordSqliteVsFloor does
// both in every iteration, in turns, and reports the median processor time of each and their ratio, so
// the ratio holds on a loaded machine (its repetitions give the median of the medians):
//     saved_data_bench --benchmark_filter=VsFloor
// The two also run on their own (BM_SaveRecordSqlite, BM_RawInsertCommitSqlite); interleave them:
//     saved_data_bench --benchmark_filter='Sqlite$' --benchmark_repetitions=10
//         --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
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

// Each save checks other bytes: the same text every time would let the processor learn the scramble's
// swaps by heart.
void BM_CreateCheck(benchmark::State& state) {
    std::string data = ObfuscateHelpers::Encode(ToJsonText(MakeRecord()));
    unsigned round = 0;
    for (auto _ : state) {
        data[round++ % data.size()] ^= 1;
        benchmark::DoNotOptimize(ObfuscateHelpers::CreateCheck(data));
    }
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

// The floor of a save: its stored text, ready made, written by one prepared INSERT OR REPLACE in a
// transaction of its own, into the store's table with the store's journal and sync settings.
class RawStore {
  public:
    explicit RawStore(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        Exec(db_, "PRAGMA journal_mode=WAL");
        Exec(db_, "PRAGMA synchronous=FULL");
        Exec(db_,
             "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
             "WITHOUT ROWID");
        sqlite3_prepare_v2(db_, "BEGIN IMMEDIATE", -1, &begin_, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)",
                           -1, &upsert_, nullptr);
        sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
    }
    ~RawStore() {
        for (sqlite3_stmt* statement : {begin_, upsert_, commit_}) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    /// False (with the reason in `error`) when the commit failed.
    bool Write(const char* key, const std::string& text, std::string& error) {
        sqlite3_step(begin_);
        sqlite3_reset(begin_);
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, engine::SqlitePreferenceStore::kStringKind);
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        const bool done = sqlite3_step(commit_) == SQLITE_DONE;
        if (!done) error = sqlite3_errmsg(db_);
        sqlite3_reset(commit_);
        return done;
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
};

std::string StoredText(const TypicalRecord& record) {
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    SavedData::Save(record, "JourneyRecord");
    std::string stored = engine::Preferences::Get().GetString("JourneyRecord", "");
    engine::Preferences::Install(nullptr);
    return stored;
}

void BM_RawInsertCommitSqlite(benchmark::State& state) {
    const ScratchFolder folder;
    const std::string stored = StoredText(MakeRecord());
    RawStore raw(folder.path / "raw.db");
    std::string error;
    for (auto _ : state) {
        if (!raw.Write("JourneyRecord", stored, error)) state.SkipWithError(error.c_str());
    }
    state.counters["stored_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_RawInsertCommitSqlite)->Unit(benchmark::kMicrosecond);

// Processor time of this thread, kernel time in its system calls included (the sync is most of both).
double ThreadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double Median(std::vector<double> samples) {
    if (samples.empty()) return 0.0;
    auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// The save and its floor side by side: every iteration saves the record through the envelope into the
// SQLite store and writes the same stored bytes through the floor, in turns (each goes first every
// other time), on two files in the same folder. Whatever load the machine is under falls on both alike.
void BM_SaveRecordSqliteVsFloor(benchmark::State& state) {
    const ScratchFolder folder;
    engine::Preferences::Install(
        engine::SqlitePreferenceStore::Open((folder.path / "preferences.db").string()));
    RawStore raw(folder.path / "raw.db");
    TypicalRecord record = MakeRecord();
    std::vector<double> saves, floors;
    std::string error;
    unsigned turn = 0;
    for (auto _ : state) {
        ++record.version;
        auto save = [&] {
            const double start = ThreadCpuMicroseconds();
            SavedData::Save(record, "JourneyRecord");
            saves.push_back(ThreadCpuMicroseconds() - start);
        };
        auto floor = [&] {
            const std::string stored = engine::Preferences::Get().GetString("JourneyRecord", "");
            const double start = ThreadCpuMicroseconds();
            if (!raw.Write("JourneyRecord", stored, error)) state.SkipWithError(error.c_str());
            floors.push_back(ThreadCpuMicroseconds() - start);
        };
        if (turn++ % 2 == 0) {
            save();
            floor();
        } else {
            // The floor writes the text of the save before.
            floor();
            save();
        }
    }
    engine::Preferences::Install(nullptr);
    const double saveCpu = Median(saves), floorCpu = Median(floors);
    state.counters["save_cpu_us"] = saveCpu;
    state.counters["floor_cpu_us"] = floorCpu;
    state.counters["ratio"] = floorCpu > 0.0 ? saveCpu / floorCpu : 0.0;
}
BENCHMARK(BM_SaveRecordSqliteVsFloor)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
