#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The player's preferences in an SQLite file.
///
/// Every value is read into memory when the store opens; reads never touch the file. Writes change the
/// memory copy at once and are remembered as pending; `Flush` writes everything pending since the last
/// flush (sets, deletes, a DeleteAll) in one transaction, so a crash or a power cut keeps either the whole
/// flush or none of it. The destructor flushes.
///
/// File layout (schema version 1, kept in `PRAGMA user_version`):
///
///     CREATE TABLE preferences (
///         key   TEXT PRIMARY KEY NOT NULL,
///         kind  INTEGER NOT NULL,   -- 0 integer, 1 float, 2 string
///         value                     -- INTEGER, REAL or TEXT to match the kind (no column affinity,
///     ) WITHOUT ROWID;              --  so SQLite stores exactly what was bound)
///
/// Floats are stored as REAL (a float widens to a double and back without loss). SQLite cannot hold a
/// NaN and stores NULL instead; a float row whose value is NULL reads back as NaN. A row whose value does
/// not fit its kind (edited by hand, say) is skipped with a warning and reads as absent.
class SqlitePreferenceStore final : public PreferenceStore {
  public:
    static constexpr int kSchemaVersion = 1;
    enum Kind { kIntKind = 0, kFloatKind = 1, kStringKind = 2 };
    using Value = std::variant<int, float, std::string>;

    /// Opens (or creates) the store at `path`, creating missing parent folders. A file that is not a
    /// database, fails its integrity check or has a layout this build cannot use is moved aside under a
    /// new name (never overwritten, never deleted) and a fresh store is started. When no file store can be
    /// had at all, the error is logged and an in-memory store is returned, so callers always get a store.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    /// Writes all pending changes in one transaction. On failure the transaction is rolled back, the
    /// error is logged and the changes stay pending for the next flush.
    void Flush() override;

    const std::string& Path() const { return path_; }
    /// True when there are writes that the next flush would make durable.
    bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

  private:
    struct Statements;
    struct Attempt;
    static Attempt TryOpen(const std::string& path);
    SqlitePreferenceStore(std::string path, sqlite3* db, std::unique_ptr<Statements> statements);
    /// Reads every row of the open file into memory; answers SQLite's code (SQLITE_DONE when all went).
    int LoadRows(sqlite3_stmt* rows);
    void Set(const std::string& key, Value value);
    bool WritePending(std::string& error);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::unordered_map<std::string, Value> values_;
    // Keys whose rows could not be read; they stay in the file until written or deleted.
    std::unordered_set<std::string> unreadable_;
    // Keys written or deleted since the last flush, ordered so that a flush writes in a stable order. The
    // values themselves are those in `values_` (a key no longer there is deleted), so a big text is held
    // once, not copied again for the flush.
    std::set<std::string> pending_;
    bool clearAll_ = false;
};

}  // namespace engine
