/*
 * Tests a preference store kept in an SQLite file, from plain reads and writes to killed
 * processes, damaged files and places that cannot be written. The fixture gives each test its own
 * temporary folder, a captured log and a clock that stands still, so the names of files set aside
 * are known beforehand. A typical test writes through one store, flushes or closes it, then opens
 * the same path again to see what reached the disk. Where a crash matters, a forked child does the
 * writing and dies by SIGKILL. When no file can be used, opening still returns a store, one that
 * keeps its values in memory, and a cast tells the two kinds apart.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/Log.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "engine/WallClock.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::SqlitePreferenceStore;
using Value = SqlitePreferenceStore::Value;

namespace {

// A file that cannot be opened reads as an empty string, so a caller must compare with known bytes
// or check for emptiness.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // Truncates first, so nothing of a longer earlier file is left behind the new bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the sequence of this generator, so a seed gives the same bytes on every run
// and platform.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs SQL on the file behind the store's back (to prepare files the store did not write).
void ExecDirect(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // Copied because SQLite owns the message. It is freed and the connection closed before the
    // assertion, which leaves the function when it fails.
    const std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// The full integrity check, stricter than the quick one the store runs when it opens.
std::string IntegrityCheck(const fs::path& path) {
    sqlite3* db = nullptr;
    // Opening read-only means that checking a missing path cannot create a database there.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, and that one must be closed
        // too.
        sqlite3_close(db);
        return "cannot open";
    }
    std::string result;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
        // A sound file gives the single row "ok" and a faulty one gives a row for each problem, so
        // callers compare the joined text with "ok".
        while (sqlite3_step(statement) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// A variant holds one kind at a time, so exactly one of these branches writes.
void SetValue(PreferenceStore& store, const std::string& key, const Value& value) {
    if (auto* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// The key holds exactly `expected`: read as its own kind it answers the value (floats bit for bit), read
// as either other kind it answers the default given.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Value& expected) {
    SCOPED_TRACE("key '" + key + "'");
    EXPECT_TRUE(store.HasKey(key));
    // These defaults are values that no test stores, so a default that comes back cannot be
    // mistaken for a stored value.
    const int intDefault = -424242;
    const float floatDefault = 98.25f;
    const std::string stringDefault = "<default>";
    const int asInt = store.GetInt(key, intDefault);
    const float asFloat = store.GetFloat(key, floatDefault);
    const std::string asString = store.GetString(key, stringDefault);
    if (auto* i = std::get_if<int>(&expected)) {
        EXPECT_EQ(asInt, *i);
    } else {
        EXPECT_EQ(asInt, intDefault);
    }
    if (auto* f = std::get_if<float>(&expected)) {
        // NaN is unequal even to itself, so only the fact that it is NaN can be checked.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(asFloat));
        } else {
            // Comparing bytes tells -0.0 from 0.0, which == treats as equal.
            EXPECT_EQ(std::memcmp(&asFloat, f, sizeof(float)), 0) << asFloat << " != " << *f;
        }
    } else {
        EXPECT_EQ(asFloat, floatDefault);
    }
    if (auto* s = std::get_if<std::string>(&expected)) {
        EXPECT_EQ(asString, *s);
    } else {
        EXPECT_EQ(asString, stringDefault);
    }
}

struct Entry {
    std::string key;
    Value value;
};

const std::vector<Entry>& ValueTable() {
    // The rows sit where storage could lose something: the ends of int, floats that must survive
    // SQLite's 8-byte reals bit for bit, NaN, which SQLite would store as NULL, and text with a
    // NUL or invalid UTF-8. Keys and values that look like SQL come through intact only if they
    // are never pasted into a statement.
    static const std::vector<Entry> table = {
        {"int.zero", 0},
        {"int.negative", -1},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"PersistenceData_System.Int32_GameModel_HighestScore", 12345},
        {"float.tenth", 0.1f},
        {"float.pi", 3.14159274f},
        {"float.negative", -1234.5678f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.min_normal", std::numeric_limits<float>::min()},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.negative_zero", -0.0f},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.negative_infinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", std::string()},
        {"string.utf8", std::string("Grüße, 世界 🧩")},
        {"string.invalid_utf8", std::string("\xff\xfe\x80 bytes")},
        {"string.with_nul", std::string("a\0b", 3)},
        {"string.long", std::string(200000, 'x')},
        {"string.sql", std::string("'); DELETE FROM preferences; --")},
        {"key with 'single' and \"double\" quotes", std::string("quoted")},
        {"x'); DROP TABLE preferences; --", 7},
        {"\" OR 1=1 --", 2.5f},
        {"ключ-日本", std::string("значение")},
        {"", std::string("the empty key")},
    };
    return table;
}

// The log sinks and the clock are process-wide, so the fixture replaces them for each test and
// clears them again afterwards.
class SqlitePreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavrin-prefs-XXXXXX").string();
        // mkdtemp creates the folder and writes its name over the XXXXXX in place, which is why
        // the string is not const.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "preferences.db").string();
        log = std::make_shared<engine::CaptureLogSink>();
        engine::Log::ClearSinks();
        engine::Log::AddSink(log);
        // The time of day here is what Aside() spells out: 2024-03-05 14:07:09 becomes
        // 20240305-140709.
        clock = std::make_shared<engine::ManualClock>(engine::DateTime::FromParts(2024, 3, 5, 14, 7, 9));
        engine::WallClock::Install(clock);
    }

    void TearDown() override {
        engine::WallClock::Install(nullptr);
        engine::Log::ClearSinks();
        std::error_code ec;
        // Restores the owner's rights so that the folder can be deleted. The error code keeps a
        // failure in either call from throwing out of tear-down.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // The result may be file-backed or in memory; AsFile() tells which.
    std::unique_ptr<PreferenceStore> Open() { return SqlitePreferenceStore::Open(path); }

    // Null when the store fell back to memory. The pointer is borrowed and is valid only as long
    // as `store` holds the object.
    static SqlitePreferenceStore* AsFile(const std::unique_ptr<PreferenceStore>& store) {
        return dynamic_cast<SqlitePreferenceStore*>(store.get());
    }

    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    // The suffix follows the time stamp: "-1" names a numbered copy and "-wal" the write-ahead log
    // of a kept store.
    std::string Aside(const std::string& suffix = "") const {
        return path + ".damaged-20240305-140709" + suffix;
    }

    // The log line for a damaged store kept as `aside`, whatever the reason.
    bool LoggedDamaged(const std::string& aside) const {
        const std::string head = "[Preferences] store '" + path + "' is damaged (";
        const std::string tail = "); kept as '" + aside + "', starting a fresh store";
        for (const auto& line : log->Lines()) {
            // rfind at position 0 tests for a prefix. The strict size check demands a reason
            // between the brackets and also keeps head and tail from overlapping.
            if (line.level == engine::LogLevel::Error && line.text.rfind(head, 0) == 0 &&
                line.text.size() > head.size() + tail.size() &&
                line.text.compare(line.text.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        }
        return false;
    }

    // Matches the two fixed ends of the message and leaves the reason between them open.
    bool LoggedInMemory(const std::string& where) const {
        const std::string head = "[Preferences] cannot open store '" + where + "' (";
        const std::string tail = "); keeping preferences in memory only";
        for (const auto& line : log->Lines()) {
            if (line.level == engine::LogLevel::Error && line.text.rfind(head, 0) == 0 &&
                line.text.compare(line.text.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        }
        return false;
    }

    // A store with a few hundred keys (several pages), closed cleanly; answers its bytes.
    std::string RealDatabaseBytes() {
        {
            auto store = Open();
            // 400 values of 200 bytes make at least 80,000 bytes, well above the eight pages that
            // the damage test asks for.
            for (int i = 0; i < 400; ++i)
                store->SetString("key." + std::to_string(i),
                                 std::string(200, static_cast<char>('a' + i % 26)));
            store->Flush();
        }
        // The store was closed at the end of the block above. While it is open, part of the data
        // may exist only in the write-ahead log and not in this file.
        std::string bytes = ReadBytes(path);
        // Leaves the path free, so the caller decides what the next store finds there.
        fs::remove(path);
        return bytes;
    }

    fs::path dir;
    std::string path;
    std::shared_ptr<engine::CaptureLogSink> log;
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(SqlitePreferenceStoreTest, ValuesAreVisibleAtOnceAndSurviveReopenAfterFlush) {
    {
        auto store = Open();
        ASSERT_NE(AsFile(store), nullptr);
        for (const auto& entry : ValueTable()) SetValue(*store, entry.key, entry.value);
        // Checked before the flush: pending writes must already be readable.
        for (const auto& entry : ValueTable()) ExpectHolds(*store, entry.key, entry.value);
        store->Flush();
        // Shows that the flush itself saved everything, so the closing of the store had nothing
        // left to do.
        EXPECT_FALSE(AsFile(store)->HasPendingChanges());
    }
    auto reopened = Open();
    ASSERT_NE(AsFile(reopened), nullptr);
    for (const auto& entry : ValueTable()) ExpectHolds(*reopened, entry.key, entry.value);
    EXPECT_FALSE(reopened->HasKey("never.written"));
    EXPECT_EQ(reopened->GetInt("never.written", 5), 5);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
    EXPECT_EQ(IntegrityCheck(path), "ok");
}

TEST_F(SqlitePreferenceStoreTest, FileCarriesSchemaVersionAndOneRowPerKey) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        // A second kind for the same key must replace the row, not add one beside it.
        store->SetString("a", "replaced");
        store->SetFloat("b", 2.0f);
        store->Flush();
    }
    // Reads the file through a separate connection, so the checks do not depend on the store's own
    // reading code.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Answers the first column of the first row as text, or an empty string when there is no row.
    auto single = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sql;
        std::string result;
        // Copied into a string here, because finalizing the statement invalidates the column's
        // memory.
        if (sqlite3_step(s) == SQLITE_ROW) result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return result;
    };
    EXPECT_EQ(single("PRAGMA user_version"), std::to_string(SqlitePreferenceStore::kSchemaVersion));
    EXPECT_EQ(single("SELECT count(*) FROM preferences"), "2");
    // The kind column uses 0 for int, 1 for float and 2 for string, the same order as the
    // alternatives in Value. A change of these numbers would misread existing files.
    EXPECT_EQ(single("SELECT kind || ':' || typeof(value) || ':' || value FROM preferences WHERE key = 'a'"),
              "2:text:replaced");
    EXPECT_EQ(single("SELECT kind || ':' || typeof(value) FROM preferences WHERE key = 'b'"), "1:real");
    sqlite3_close(db);
}

TEST_F(SqlitePreferenceStoreTest, AKeyHoldsOneKindAtATimeAndOtherKindsReadAsDefault) {
    const Value samples[] = {Value(41), Value(-7.5f), Value(std::string("text"))};
    std::vector<std::pair<std::string, Value>> finals;
    {
        auto store = Open();
        for (const Value& first : samples) {
            // Three samples give six ordered pairs of different kinds; int followed by string, for
            // example, uses the key "switch.0.2".
            for (const Value& second : samples) {
                if (first.index() == second.index()) continue;
                const std::string key =
                    "switch." + std::to_string(first.index()) + "." + std::to_string(second.index());
                SetValue(*store, key, first);
                // Puts the first kind on disk, so the second has to replace a stored row and not
                // just a pending value.
                store->Flush();
                SetValue(*store, key, second);
                ExpectHolds(*store, key, second);
                finals.emplace_back(key, second);
            }
        }
        store->Flush();
    }
    auto reopened = Open();
    // The last kind written must also win in the file, not only in the open store.
    for (const auto& [key, value] : finals) ExpectHolds(*reopened, key, value);
}

TEST_F(SqlitePreferenceStoreTest, DeletesAreDurableAfterFlush) {
    {
        auto store = Open();
        for (const char* key : {"a", "b", "c", "d", "e"}) store->SetInt(key, 1);
        store->Flush();
        store->DeleteKey("b");
        // Deleting a key that does not exist must do no harm to the rest of the flush.
        store->DeleteKey("absent");
        store->SetInt("c", 2);
        store->DeleteKey("c");  // set then deleted within one flush
        store->DeleteKey("d");
        store->SetString("d", "back");  // deleted then set within one flush
        // A pending deletion is visible at once, just like a pending write.
        EXPECT_FALSE(store->HasKey("b"));
        store->Flush();
    }
    {
        auto store = Open();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_FALSE(store->HasKey("c"));
        ExpectHolds(*store, "d", std::string("back"));
        store->DeleteAll();
        // "a" is still on disk at this point, so the open store must already hide it.
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("a", 9);  // written again after DeleteAll, in the same flush
        store->SetFloat("f", 1.5f);
        store->Flush();
    }
    auto store = Open();
    ExpectHolds(*store, "a", 9);
    ExpectHolds(*store, "f", 1.5f);
    // "d" and "e" were on disk from the first flush, so their absence shows that DeleteAll reached
    // the file together with the writes that came after it.
    for (const char* key : {"b", "c", "d", "e"}) EXPECT_FALSE(store->HasKey(key)) << key;
}

TEST_F(SqlitePreferenceStoreTest, ClosingFlushes) {
    {
        auto store = Open();
        // No flush follows; leaving the block destroys the store, and that alone must save both
        // values.
        store->SetInt("kept", 3);
        store->SetString("name", "on close");
    }
    auto store = Open();
    ExpectHolds(*store, "kept", 3);
    ExpectHolds(*store, "name", std::string("on close"));
}

// A child process writes, flushes, writes more and is killed before it can flush again.
TEST_F(SqlitePreferenceStoreTest, KilledProcessKeepsExactlyWhatItFlushed) {
    struct Tail {
        const char* name;
        // Whether the child empties the store after its flush and before the writes that must be
        // lost.
        bool deleteAll;
    };
    for (const Tail tail :
         {Tail{"overwrites, deletes and new keys", false}, Tail{"DeleteAll then a write", true}}) {
        SCOPED_TRACE(tail.name);
        // Each round starts without a file, so nothing from the previous child can satisfy the
        // checks.
        fs::remove(path);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child makes no test assertions, since their results would stay in its own copy of
        // the process.
        if (pid == 0) {
            auto store = SqlitePreferenceStore::Open(path);
            for (int i = 0; i < 20; ++i) store->SetInt("k" + std::to_string(i), i);
            store->SetString("name", "flushed");
            store->SetFloat("ratio", 0.75f);
            store->SetInt("doomed", 1);
            store->Flush();
            if (tail.deleteAll) store->DeleteAll();
            for (int i = 0; i < 20; ++i) store->SetInt("k" + std::to_string(i), 1000 + i);
            store->SetString("name", "never flushed");
            store->DeleteKey("doomed");
            store->SetInt("new", 1);
            // SIGKILL cannot be caught, so the store's destructor, which would flush, does not
            // run.
            std::raise(SIGKILL);
            ::_exit(99);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Makes sure that the child died by the signal. A child that exited by itself would prove
        // nothing about a crash.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        auto store = Open();
        ASSERT_NE(AsFile(store), nullptr);
        // The flushed values are i; a leaked later write would show as 1000 + i.
        for (int i = 0; i < 20; ++i) ExpectHolds(*store, "k" + std::to_string(i), i);
        ExpectHolds(*store, "name", std::string("flushed"));
        ExpectHolds(*store, "ratio", 0.75f);
        // The child deleted this key only after its flush, so the key must still be there.
        ExpectHolds(*store, "doomed", 1);
        EXPECT_FALSE(store->HasKey("new"));
        // Opening after a kill is normal recovery and must not be reported as damage.
        EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
        // Closed first, so the integrity check reads a file that no store is still using.
        store.reset();
        EXPECT_EQ(IntegrityCheck(path), "ok");
    }
}

// A child flushes round after round and is killed at some moment among them: the file must hold one whole
// round, never a mix, and at least every round whose flush had returned.
TEST_F(SqlitePreferenceStoreTest, KillDuringManyFlushesLeavesOneWholeFlush) {
    const int keys = 20;
    struct Kill {
        int afterRounds;
        // A further wait after that report; the different lengths let the kill strike at different
        // points of a round.
        int delayMicroseconds;
    };
    for (const Kill kill : {Kill{5, 0}, Kill{20, 150}, Kill{40, 700}, Kill{60, 2500}, Kill{80, 9000}}) {
        SCOPED_TRACE("kill after round " + std::to_string(kill.afterRounds) + " + " +
                     std::to_string(kill.delayMicroseconds) + " us");
        fs::remove(path);
        // The child reports each finished round through this pipe, which stays readable after the
        // child has died.
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeEnds[0]);
            auto store = SqlitePreferenceStore::Open(path);
            for (int round = 1;; ++round) {
                // Some rounds empty the store first, so a flush that is cut short could also leave
                // keys missing.
                if (round % 7 == 0) store->DeleteAll();
                for (int j = 0; j < keys; ++j) store->SetInt("k" + std::to_string(j), round);
                store->SetString("round", std::to_string(round));
                store->SetFloat("half", static_cast<float>(round) * 0.5f);
                // "odd" exists only after odd rounds, so its presence reveals a mixture of two
                // neighbouring rounds.
                if (round % 2 == 1)
                    store->SetInt("odd", round);
                else
                    store->DeleteKey("odd");
                store->Flush();
                // The report goes out only after Flush has returned, so each reported round must
                // be found in the file.
                if (::write(pipeEnds[1], &round, sizeof round) != sizeof round) ::_exit(98);
            }
        }
        ::close(pipeEnds[1]);
        int lastReported = 0;
        int round = 0;
        // Waits for the wanted round. The parent has closed its own write end, so if the child
        // dies early, read ends the loop instead of blocking for ever.
        while (lastReported < kill.afterRounds && ::read(pipeEnds[0], &round, sizeof round) == sizeof round)
            lastReported = round;
        ::usleep(static_cast<useconds_t>(kill.delayMicroseconds));
        ::kill(pid, SIGKILL);
        while (::read(pipeEnds[0], &round, sizeof round) == sizeof round) lastReported = round;
        ::close(pipeEnds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        // Reports left in the pipe were read after the kill as well, so this is the last round
        // whose flush is known to have returned.
        ASSERT_GE(lastReported, kill.afterRounds);

        auto store = Open();
        ASSERT_NE(AsFile(store), nullptr);
        // One key tells which round survived, and all the other keys are then held to that same
        // round.
        const int kept = store->GetInt("k0", -1);
        // If round 5 was reported and the kill came after round 6 committed but before its report,
        // 6 is found here and is just as valid as 5.
        EXPECT_GE(kept, lastReported);
        EXPECT_LE(kept, lastReported + 1);  // the last flush may have committed just before its report
        for (int j = 0; j < keys; ++j) ExpectHolds(*store, "k" + std::to_string(j), kept);
        ExpectHolds(*store, "round", std::to_string(kept));
        ExpectHolds(*store, "half", static_cast<float>(kept) * 0.5f);
        EXPECT_EQ(store->HasKey("odd"), kept % 2 == 1);
        EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
        store.reset();
        EXPECT_EQ(IntegrityCheck(path), "ok");
    }
}

TEST_F(SqlitePreferenceStoreTest, DamagedFileIsKeptAsideUnchangedAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string real = RealDatabaseBytes();
    // The file must be large enough for the overwritten page and the cut in half to hit real
    // content.
    ASSERT_GT(real.size(), 8u * 4096u);
    std::string scribbled = real;
    const std::string noise = RandomBytes(4096, 7);
    scribbled.replace(4096, 4096, noise);  // the page after the header page: the table's root
    std::string foreign;
    {
        // A valid SQLite file whose table has the right name but other columns, so only a check of
        // the layout can refuse it.
        const fs::path other = dir / "other.db";
        ExecDirect(
            other,
            "CREATE TABLE preferences (name TEXT, data BLOB); INSERT INTO preferences VALUES ('a', 1);");
        foreign = ReadBytes(other);
        fs::remove(other);
    }
    std::string newer;
    {
        // Sound contents with nothing but the schema version changed, so the version alone must
        // cause the refusal.
        WriteBytes(path, real);
        ExecDirect(path, "PRAGMA user_version = 7;");
        newer = ReadBytes(path);
        fs::remove(path);
    }
    // Byte 18 of the header is the file's write version: one this SQLite does not know opens read-only.
    std::string readOnlyHeader = real;
    readOnlyHeader[18] = 3;
    const Case cases[] = {
        {"random bytes", RandomBytes(8192, 1)},
        {"text file", "best score = 1200\nthis is not a database at all\n"},
        {"truncated database", real.substr(0, real.size() / 2)},
        {"database cut inside its header", real.substr(0, 60)},
        {"database with a scribbled page", scribbled},
        {"table of another layout", foreign},
        {"schema newer than this build", newer},
        {"header marking it read-only", readOnlyHeader},
    };
    // Whatever the damage, the outcome must be the same: the old bytes kept under the dated name,
    // an error logged and an empty store that works.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock does not move, so a copy left from the last round would occupy the dated name
        // and the next would get a numbered one.
        for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
        log->Clear();
        WriteBytes(path, c.bytes);

        auto store = Open();
        ASSERT_NE(AsFile(store), nullptr);
        EXPECT_TRUE(LoggedDamaged(Aside())) << (log->Lines().empty() ? "no log" : log->Lines().front().text);
        // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
        EXPECT_TRUE(ReadBytes(Aside()) == c.bytes) << "bytes of " << Aside();
        EXPECT_FALSE(store->HasKey("key.1"));
        store->SetInt("after", 1);
        store->Flush();
        // Closing removes the store's side files, so the listing below can demand exactly two
        // names.
        store.reset();
        EXPECT_EQ(Files(),
                  (std::set<std::string>{"preferences.db", "preferences.db.damaged-20240305-140709"}));

        log->Clear();
        // The fresh store must open quietly; finding damage again would set it aside and lose
        // "after".
        auto reopened = Open();
        ExpectHolds(*reopened, "after", 1);
        EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
        EXPECT_TRUE(ReadBytes(Aside()) == c.bytes) << "bytes of " << Aside();
    }
}

TEST_F(SqlitePreferenceStoreTest, EmptyFileIsAnEmptyStoreNotDamage) {
    // SQLite takes a file of zero length for a new, empty database.
    WriteBytes(path, "");
    auto store = Open();
    ASSERT_NE(AsFile(store), nullptr);
    store->SetInt("a", 1);
    store->Flush();
    EXPECT_TRUE(log->Lines().empty()) << log->Lines().front().text;
    for (const std::string& name : Files()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

TEST_F(SqlitePreferenceStoreTest, KeptCopiesNeverOverwriteEachOther) {
    // Occupies the plain dated name, so the first damaged store has to move on to "-1".
    WriteBytes(Aside(), "someone else's file");
    WriteBytes(Aside("-2-wal"), "a side file that makes -2 taken");
    // "-2" is skipped although only its "-wal" name exists, because a store moved there with its
    // own log would overwrite that file.
    const std::string expected[] = {Aside("-1"), Aside("-3"), Aside("-4")};
    for (int i = 0; i < 3; ++i) {
        const std::string bytes = "damaged copy " + std::to_string(i);
        // New damage under the same path and the same clock time, so only the number can keep the
        // copies apart.
        WriteBytes(path, bytes);
        auto store = Open();
        ASSERT_NE(AsFile(store), nullptr);
        EXPECT_TRUE(LoggedDamaged(expected[i])) << i;
        EXPECT_TRUE(ReadBytes(expected[i]) == bytes) << "bytes of " << expected[i];
    }
    // The files that were there first must be unchanged after all three rounds.
    EXPECT_TRUE(ReadBytes(Aside()) == "someone else's file") << "bytes of " << Aside();
    EXPECT_TRUE(ReadBytes(Aside("-2-wal")) == "a side file that makes -2 taken")
        << "bytes of " << Aside("-2-wal");
}

// The write-ahead log of a damaged store goes aside with it: left behind, it would be replayed into the
// fresh store.
TEST_F(SqlitePreferenceStoreTest, WriteAheadLogTravelsWithTheDamagedFile) {
    WriteBytes(path, RealDatabaseBytes());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = SqlitePreferenceStore::Open(path);
        store->SetString("from.the.log", "only in the log");
        store->Flush();
        // Dying without a close leaves the flushed key in the "-wal" file; a normal close would
        // merge the log and remove it.
        std::raise(SIGKILL);
        ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const std::string wal = ReadBytes(path + "-wal");
    // Without a log on disk the rest of the test would prove nothing.
    ASSERT_FALSE(wal.empty());
    std::string main = ReadBytes(path);
    // Only the first page survives, so the file still starts like a database while all its other
    // pages are noise.
    main.replace(4096, main.size() - 4096, RandomBytes(main.size() - 4096, 3));
    WriteBytes(path, main);

    auto store = Open();
    ASSERT_NE(AsFile(store), nullptr);
    EXPECT_TRUE(LoggedDamaged(Aside()));
    EXPECT_TRUE(ReadBytes(Aside()) == main);
    EXPECT_TRUE(ReadBytes(Aside("-wal")) == wal);
    // Absent only if the old log was not replayed into the fresh store.
    EXPECT_FALSE(store->HasKey("from.the.log"));
    EXPECT_FALSE(store->HasKey("key.1"));
    store->SetInt("fresh", 1);
    // Closing saves "fresh" and removes the new store's own log, while the old log kept aside must
    // stay as it was.
    store.reset();
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_EQ(IntegrityCheck(path), "ok");
    EXPECT_TRUE(ReadBytes(Aside("-wal")) == wal);
}

TEST_F(SqlitePreferenceStoreTest, UnusableLocationFallsBackToMemoryWithAnError) {
    WriteBytes(dir / "a-file", "not a folder");
    fs::create_directory(dir / "a-folder.db");
    const std::string locations[] = {
        (dir / "a-file" / "sub" / "preferences.db").string(),  // a parent folder cannot be made
        (dir / "a-file" / "preferences.db").string(),          // the parent is a file
        (dir / "a-folder.db").string(),                        // the path is a folder
        "",
    };
    for (const std::string& where : locations) {
        SCOPED_TRACE("'" + where + "'");
        log->Clear();
        auto store = SqlitePreferenceStore::Open(where);
        // Opening must return a usable store in every case, so callers need no check for null.
        ASSERT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(store.get()), nullptr);
        EXPECT_TRUE(LoggedInMemory(where)) << (log->Lines().empty() ? "no log" : log->Lines().front().text);
        store->SetInt("a", 5);
        store->Flush();
        // The value stays readable after a flush that has no file to write to.
        EXPECT_EQ(store->GetInt("a"), 5);
    }
    // The failed attempts must leave nothing behind, neither a half-made folder nor an empty
    // database.
    EXPECT_EQ(Files(), (std::set<std::string>{"a-file", "a-folder.db"}));
    EXPECT_TRUE(fs::is_empty(dir / "a-folder.db"));
}

TEST_F(SqlitePreferenceStoreTest, ReadOnlyPlacesFallBackToMemoryAndLeaveTheFileAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the super-user";
    const std::string good = RealDatabaseBytes();
    struct Case {
        const char* name;
        std::string bytes;
        bool lockFolder;  // else the file itself is read-only
    };
    const Case cases[] = {
        {"damaged file in a read-only folder", "damaged, and nowhere to move it", true},
        {"sound store in a read-only folder", good, true},
        {"read-only sound store", good, false},
    };
    // Read and execute let the owner enter the folder and read its files, but not create, rename
    // or delete anything in it.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        const fs::path locked = dir / "locked";
        fs::create_directory(locked);
        const std::string where = (locked / "preferences.db").string();
        WriteBytes(where, c.bytes);
        // A locked folder prevents side files and moving the store aside; a locked file prevents
        // only writing to the store itself.
        fs::permissions(c.lockFolder ? locked : fs::path(where), readOnly);
        auto store = SqlitePreferenceStore::Open(where);
        ASSERT_NE(dynamic_cast<engine::MemoryPreferenceStore*>(store.get()), nullptr);
        // Even the damaged file is reported as a store that cannot be opened, since it cannot be
        // moved out of the way.
        EXPECT_TRUE(LoggedInMemory(where)) << (log->Lines().empty() ? "no log" : log->Lines().front().text);
        store->SetInt("a", 1);
        store->Flush();
        // Closed while the place is still locked. Unlocking the folder is then enough for the
        // clean-up, because deleting a file needs rights on its folder, not on the file.
        store.reset();
        fs::permissions(locked, fs::perms::owner_all);
        EXPECT_TRUE(ReadBytes(where) == c.bytes);
        fs::remove_all(locked);
    }
}

TEST_F(SqlitePreferenceStoreTest, RowThatDoesNotFitItsKindReadsAsAbsentUntilReplaced) {
    {
        auto store = Open();
        store->SetInt("good", 1);
        store->Flush();
    }
    // Three unreadable rows: text under the int kind, a kind number that is not in use, and 2^32,
    // which does not fit an int and would turn into 0 if cut to 32 bits.
    ExecDirect(path,
               "INSERT INTO preferences VALUES ('int.as.text', 0, 'twelve'), ('unknown.kind', 9, 1), "
               "('too.big', 0, 4294967296);");
    // Setting up the rows is over, so the log should hold only what the next opening reports.
    log->Clear();
    {
        auto store = Open();
        ASSERT_NE(AsFile(store), nullptr);
        // Bad rows must not spoil the good ones or make the whole file count as damaged.
        ExpectHolds(*store, "good", 1);
        for (const char* key : {"int.as.text", "unknown.kind", "too.big"}) {
            EXPECT_FALSE(store->HasKey(key)) << key;
            EXPECT_TRUE(log->HasPart(std::string("entry '") + key + "' could not be read")) << key;
        }
        EXPECT_TRUE(
            log->Has("[Preferences] store '" + path +
                     "': entry 'int.as.text' could not be read (kind 0, text value); it reads as absent"));
        // The two ways to get rid of a bad row: writing the key replaces it, and deleting works
        // although the key already reads as absent.
        store->SetInt("int.as.text", 12);
        store->DeleteKey("unknown.kind");
        store->Flush();
    }
    log->Clear();
    auto store = Open();
    ExpectHolds(*store, "int.as.text", 12);
    EXPECT_EQ(log->Lines().size(), 1u);  // only "too.big" is still unreadable
    EXPECT_TRUE(log->HasPart("entry 'too.big' could not be read"));
}

TEST_F(SqlitePreferenceStoreTest, FailedFlushIsLoggedAndRetriedByTheNextFlush) {
    auto store = Open();
    store->SetInt("a", 1);
    store->Flush();

    // Another connection holds the write lock past the store's patience.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing any data.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("a", 2);
    store->SetString("b", "pending");
    store->Flush();
    EXPECT_TRUE(log->HasPart("[Preferences] could not save store '" + path + "' ("));
    // The failed changes must stay queued, or the next flush would have nothing to retry.
    EXPECT_TRUE(AsFile(store)->HasPendingChanges());
    // Reads still answer the new value although the file holds the old one.
    ExpectHolds(*store, "a", 2);
    // Releases the write lock without having changed the file.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    log->Clear();
    // Nothing was set in between, so this flush can save only what the failed one left over.
    store->Flush();
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_FALSE(AsFile(store)->HasPendingChanges());
    // Nothing is pending any more, so the values found after reopening come from the retried flush
    // and not from this close.
    store.reset();
    auto reopened = Open();
    ExpectHolds(*reopened, "a", 2);
    ExpectHolds(*reopened, "b", std::string("pending"));
}

}  // namespace
