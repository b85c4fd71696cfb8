#include "engine/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/WallClock.h"

namespace engine {

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteConnection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Problems in the file itself, as opposed to problems reaching it (permissions, locks, a full disk):
// only these justify moving the player's file aside.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string Describe(sqlite3* db, int rc) {
    if (db != nullptr && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Steps a statement that returns no rows (or whose rows don't matter) and readies it for reuse.
bool Run(sqlite3* db, sqlite3_stmt* statement, std::string& error) {
    int rc;
    do {
        rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) error = Describe(db, rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Returns 0 or an errno value; EEXIST when `to` is taken. Never replaces an existing file.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // Where the file system has no such rename, a hard link refuses to replace just as well.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // Last resort (no hard links either, e.g. FAT): check, then rename.
    if (Exists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// The side files SQLite may keep next to a database. They travel with it: a write-ahead log left at the
// old path would be replayed into the fresh store.
constexpr const char* kSideFiles[] = {"-wal", "-journal", "-shm"};

// Moves a damaged store out of the way under "<path>.damaged-YYYYMMDD-HHMMSS[-n]" and answers the new
// path, or nothing (with `error` set) when it could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    const DateTime now = WallClock::Now();
    const std::string stem = fmt::format("{}.damaged-{:04}{:02}{:02}-{:02}{:02}{:02}", path, now.Year(),
                                         now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    for (int n = 0; n < 10000; ++n) {
        const std::string candidate = n == 0 ? stem : fmt::format("{}-{}", stem, n);
        bool taken = false;
        for (const char* side : kSideFiles) taken = taken || Exists(candidate + side);
        if (taken) continue;
        const int rc = RenameNoReplace(path, candidate);
        if (rc == EEXIST) continue;
        if (rc != 0) {
            error = std::strerror(rc);
            return std::nullopt;
        }
        for (const char* side : kSideFiles) {
            if (!Exists(path + side)) continue;
            const int sideRc = RenameNoReplace(path + side, candidate + side);
            if (sideRc != 0) {
                error = fmt::format("it was kept as '{}' but its '{}' file could not be moved: {}", candidate,
                                    side, std::strerror(sideRc));
                return std::nullopt;
            }
        }
        return candidate;
    }
    error = "no free name to keep it under";
    return std::nullopt;
}

std::vector<std::string> ExistingSideFiles(const std::string& path) {
    std::vector<std::string> found;
    for (const char* side : kSideFiles)
        if (Exists(path + side)) found.push_back(side);
    return found;
}

// Looking at a database in WAL mode makes SQLite create an empty log and an index beside it. When the
// file turns out to be damaged, those two are ours and hold nothing of the player's; left in place they
// would only clutter the kept copy.
void RemoveSideFilesMadeByTheCheck(const std::string& path, const std::vector<std::string>& before) {
    for (const char* side : kSideFiles) {
        if (std::find(before.begin(), before.end(), side) != before.end()) continue;
        const std::string file = path + side;
        std::error_code ec;
        if (std::string_view(side) == "-shm" || std::filesystem::file_size(file, ec) == 0)
            std::filesystem::remove(file, ec);
    }
}

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "integer";
        case SQLITE_FLOAT:
            return "real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        default:
            return "null";
    }
}

// Why an open attempt stopped: damage to the file itself (it is then moved aside) or trouble reaching it.
struct Problem {
    bool damaged = false;
    std::string reason;
};
using MaybeProblem = std::optional<Problem>;

MaybeProblem FromCode(sqlite3* db, int rc) {
    return Problem{IsDamage(rc), Describe(db, rc)};
}

MaybeProblem OpenConnection(const std::string& path, SqliteConnection& db) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return FromCode(raw, rc);
    sqlite3_extended_result_codes(raw, 1);
    // A second copy of the game may hold the file for a moment; waiting is better than giving up.
    sqlite3_busy_timeout(raw, 2000);
    // Until the file has proved sound, closing must not checkpoint a write-ahead log into it: a damaged
    // store is kept exactly as it was found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A file the player's account may not write is left alone, before anything looks inside.
    if (sqlite3_db_readonly(raw, "main") == 1) return Problem{false, "the file cannot be written"};
    return std::nullopt;
}

MaybeProblem CheckIntegrity(sqlite3* db) {
    Statement statement;
    int rc = Prepare(db, "PRAGMA quick_check", statement);
    if (rc != SQLITE_OK) return FromCode(db, rc);
    std::vector<std::string> problems;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        std::string line = text ? text : "";
        if (line != "ok") problems.push_back(std::move(line));
    }
    if (rc != SQLITE_DONE) return FromCode(db, rc);
    if (problems.empty()) return std::nullopt;
    std::string reason = "integrity check failed: " + problems.front();
    if (problems.size() > 1) reason += fmt::format(" (and {} more problems)", problems.size() - 1);
    return Problem{true, std::move(reason)};
}

// Only known once the first page has been read (the integrity check reads it): a header whose write
// version this SQLite does not know opens read-only, and every later save would fail. Such a file counts
// as damaged, unless the folder is read-only too and a fresh store could not be made beside it anyway.
MaybeProblem CheckWritable(sqlite3* db, const std::string& path) {
    if (sqlite3_db_readonly(db, "main") != 1) return std::nullopt;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::string folder = parent.empty() ? "." : parent.string();
    if (::access(folder.c_str(), W_OK) == 0) return Problem{true, "its header marks it as read-only"};
    return Problem{false, "the file cannot be written"};
}

struct Layout {
    int version = 0;
    bool hasTable = false;
};

MaybeProblem ReadLayout(sqlite3* db, Layout& layout) {
    Statement statement;
    int rc = Prepare(db, "PRAGMA user_version", statement);
    if (rc == SQLITE_OK && (rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        layout.version = sqlite3_column_int(statement.get(), 0);
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) return FromCode(db, rc);
    if (layout.version > SqlitePreferenceStore::kSchemaVersion) {
        return Problem{true, fmt::format("schema version {} is newer than this build reads ({})",
                                         layout.version, SqlitePreferenceStore::kSchemaVersion)};
    }
    rc = Prepare(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'preferences'",
                 statement);
    if (rc == SQLITE_OK && (rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        layout.hasTable = sqlite3_column_int(statement.get(), 0) > 0;
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) return FromCode(db, rc);
    return std::nullopt;
}

// Write-ahead log with synchronous=FULL: a flush appends its pages to the log and syncs once, so a flush
// that has returned survives a crash or a power cut, and a commit cut short leaves a torn, checksummed
// tail that SQLite discards on the next open: never half a flush. The rollback journal is as safe but
// syncs several times per commit, and callers flush after single changes. Where the file system cannot
// do WAL, SQLite keeps the rollback journal, which is still safe with FULL.
MaybeProblem SetDurability(sqlite3* db) {
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
            return FromCode(db, sqlite3_extended_errcode(db));
    }
    return std::nullopt;
}

MaybeProblem CreateSchema(sqlite3* db) {
    static_assert(SqlitePreferenceStore::kSchemaVersion == 1, "the creation script below writes version 1");
    char* message = nullptr;
    const int rc =
        sqlite3_exec(db,
                     "BEGIN IMMEDIATE;"
                     "CREATE TABLE IF NOT EXISTS preferences ("
                     "  key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
                     "PRAGMA user_version = 1;"
                     "COMMIT;",
                     nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return std::nullopt;
    std::string reason = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Problem{IsDamage(rc), std::move(reason)};
}

// A new file's name only lasts a power cut once its folder is on disk too; the same for a file moved
// aside. Failing to sync is not worth stopping for: the file itself is sound.
void SyncFolderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const int folder = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

}  // namespace

struct SqlitePreferenceStore::Statements {
    Statement begin;
    Statement commit;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    // Used once, to read every row when the store opens.
    Statement selectAll;

    // Statements that do not compile against the file mean the table is not the one we write.
    MaybeProblem Prepare(sqlite3* db) {
        const std::pair<Statement*, const char*> sql[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&upsert, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"},
            {&remove, "DELETE FROM preferences WHERE key = ?1"},
            {&removeAll, "DELETE FROM preferences"},
            {&selectAll, "SELECT key, kind, value FROM preferences"},
        };
        for (const auto& [target, text] : sql) {
            const int rc = engine::Prepare(db, text, *target);
            if (rc == SQLITE_OK) continue;
            if ((rc & 0xff) == SQLITE_ERROR) return Problem{true, "unexpected layout: " + Describe(db, rc)};
            return FromCode(db, rc);
        }
        return std::nullopt;
    }
};

struct SqlitePreferenceStore::Attempt {
    enum class Outcome { Opened, Damaged, Failed };
    Outcome outcome = Outcome::Failed;
    std::unique_ptr<SqlitePreferenceStore> store;
    std::string reason;

    static Attempt Stopped(Problem problem) {
        return {problem.damaged ? Outcome::Damaged : Outcome::Failed, nullptr, std::move(problem.reason)};
    }
};

SqlitePreferenceStore::SqlitePreferenceStore(std::string path, sqlite3* db,
                                             std::unique_ptr<Statements> statements)
    : path_(std::move(path)), db_(db), statements_(std::move(statements)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Flush();
    statements_.reset();
    sqlite3_close_v2(db_);
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::TryOpen(const std::string& path) {
    const bool newFile = !Exists(path);
    SqliteConnection db;
    Layout layout;
    auto statements = std::make_unique<Statements>();
    // Everything that could find the file damaged runs before anything is written, so that a file which
    // is not ours is kept exactly as it was.
    MaybeProblem problem = OpenConnection(path, db);
    if (!problem) problem = CheckIntegrity(db.get());
    if (!problem) problem = CheckWritable(db.get(), path);
    if (!problem) problem = ReadLayout(db.get(), layout);
    if (!problem && layout.hasTable) problem = statements->Prepare(db.get());
    if (!problem) problem = SetDurability(db.get());
    if (!problem && (!layout.hasTable || layout.version < kSchemaVersion)) problem = CreateSchema(db.get());
    if (!problem && !layout.hasTable) problem = statements->Prepare(db.get());
    if (problem) return Attempt::Stopped(std::move(*problem));
    if (newFile) SyncFolderOf(path);

    sqlite3_stmt* rows = statements->selectAll.get();
    std::unique_ptr<SqlitePreferenceStore> store(
        new SqlitePreferenceStore(path, nullptr, std::move(statements)));
    if (const int rc = store->LoadRows(rows); rc != SQLITE_DONE)
        return Attempt::Stopped(*FromCode(db.get(), rc));
    store->statements_->selectAll.reset();

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    store->db_ = db.release();
    return {Attempt::Outcome::Opened, std::move(store), {}};
}

int SqlitePreferenceStore::LoadRows(sqlite3_stmt* rows) {
    int rc;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(rows, 0)));
        const int kind = sqlite3_column_int(rows, 1);
        const int type = sqlite3_column_type(rows, 2);
        std::optional<Value> value;
        if (kind == kIntKind && type == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(rows, 2);
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                value = static_cast<int>(number);
        } else if (kind == kFloatKind && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value = static_cast<float>(sqlite3_column_double(rows, 2));
        } else if (kind == kFloatKind && type == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (kind == kStringKind && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(rows, 2));
            value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(rows, 2)));
        }
        if (value) {
            values_.emplace(std::move(key), std::move(*value));
        } else {
            Log::Warning(
                fmt::format("[Preferences] store '{}': entry '{}' could not be read (kind {}, {} value); "
                            "it reads as absent",
                            path_, key, kind, TypeName(type)));
            unreadable_.insert(std::move(key));
        }
    }
    return rc;
}

std::unique_ptr<PreferenceStore> SqlitePreferenceStore::Open(const std::string& path) {
    auto inMemory = [&](const std::string& reason) -> std::unique_ptr<PreferenceStore> {
        Log::Error(fmt::format(
            "[Preferences] cannot open store '{}' ({}); keeping preferences in memory only", path, reason));
        return std::make_unique<MemoryPreferenceStore>();
    };
    if (path.empty()) return inMemory("no path given");

    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) return inMemory(fmt::format("cannot create folder '{}': {}", parent.string(), ec.message()));
    }

    const std::vector<std::string> sideFilesBefore = ExistingSideFiles(path);
    Attempt first = TryOpen(path);
    if (first.outcome == Attempt::Outcome::Opened) return std::move(first.store);
    if (first.outcome == Attempt::Outcome::Failed) return inMemory(first.reason);
    RemoveSideFilesMadeByTheCheck(path, sideFilesBefore);

    std::string moveError;
    const std::optional<std::string> aside = MoveAside(path, moveError);
    if (!aside) return inMemory(fmt::format("it is damaged: {}; {}", first.reason, moveError));
    SyncFolderOf(path);
    Log::Error(fmt::format("[Preferences] store '{}' is damaged ({}); kept as '{}', starting a fresh store",
                           path, first.reason, *aside));

    Attempt fresh = TryOpen(path);
    if (fresh.outcome == Attempt::Outcome::Opened) return std::move(fresh.store);
    return inMemory(fresh.reason);
}

namespace {
template <class T>
T Read(const std::unordered_map<std::string, SqlitePreferenceStore::Value>& values, const std::string& key,
       T fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return fallback;
}
}  // namespace

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return Read(values_, key, defaultValue);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read(values_, key, defaultValue);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read(values_, key, defaultValue);
}

void SqlitePreferenceStore::Set(const std::string& key, Value value) {
    unreadable_.erase(key);
    pending_.insert(key);
    values_[key] = std::move(value);
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    // A key that is neither held nor in the file needs no write.
    const bool held = values_.erase(key) > 0;
    const bool unreadable = unreadable_.erase(key) > 0;
    if (held || unreadable) pending_.insert(key);
}

void SqlitePreferenceStore::DeleteAll() {
    values_.clear();
    unreadable_.clear();
    pending_.clear();
    clearAll_ = true;
}

bool SqlitePreferenceStore::WritePending(std::string& error) {
    Statements& s = *statements_;
    if (!Run(db_, s.begin.get(), error)) return false;
    if (clearAll_ && !Run(db_, s.removeAll.get(), error)) return false;
    for (const std::string& key : pending_) {
        const int keySize = static_cast<int>(key.size());
        const auto held = values_.find(key);
        if (held == values_.end()) {
            sqlite3_bind_text(s.remove.get(), 1, key.data(), keySize, SQLITE_STATIC);
            if (!Run(db_, s.remove.get(), error)) return false;
            continue;
        }
        sqlite3_stmt* upsert = s.upsert.get();
        sqlite3_bind_text(upsert, 1, key.data(), keySize, SQLITE_STATIC);
        const Value& value = held->second;
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, kIntKind);
            sqlite3_bind_int(upsert, 3, *number);
        } else if (const float* real = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert, 2, kFloatKind);
            // SQLite turns a NaN into NULL anyway; binding NULL says so plainly.
            if (std::isnan(*real))
                sqlite3_bind_null(upsert, 3);
            else
                sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int(upsert, 2, kStringKind);
            sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        if (!Run(db_, upsert, error)) return false;
    }
    return Run(db_, s.commit.get(), error);
}

void SqlitePreferenceStore::Flush() {
    if (!HasPendingChanges()) return;
    std::string error;
    if (WritePending(error)) {
        pending_.clear();
        clearAll_ = false;
        return;
    }
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error(
        fmt::format("[Preferences] could not save store '{}' ({}); the changes are kept for the next save",
                    path_, error));
}

}  // namespace engine
