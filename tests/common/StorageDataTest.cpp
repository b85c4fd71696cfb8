/*
 * Tests persistent values that hold a copy in memory and write through to a key-value store.
 * Creating one either stores its default or loads the existing entry; SetValue then updates the
 * copy, writes the entry and tells the listeners, in that order as far as they can see. The
 * counting store shows how many writes and flushes happened, and the whole suite runs against each
 * backend listed at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/StoreBackendTest.h"
#include "common/storage/Storage.h"
#include "common/storage/StorageData.h"

using Tavrin::Storage;
using Tavrin::StorageData;
using testing_support::StoreBackendTest;

namespace {

class StorageDataTest : public StoreBackendTest {};

TEST_P(StorageDataTest, StoredKeyCarriesTheTypeTagSoKindsWithTheSameOwnerKeyNeverCollide) {
    // The stored key is a fixed prefix, the type's tag and the owner's key, so four values named X
    // occupy four entries. Changing a tag or the prefix would orphan data already saved under the
    // old key.
    StorageData<int32_t> number("X", 5);
    StorageData<std::string> text("X", "five");
    StorageData<bool> flag("X", true);
    StorageData<float> ratio("X", 2.5f);

    EXPECT_EQ(number.GetKey(), "PersistenceData_System.Int32_X");
    EXPECT_EQ(text.GetKey(), "PersistenceData_System.String_X");
    EXPECT_EQ(flag.GetKey(), "PersistenceData_System.Boolean_X");
    EXPECT_EQ(ratio.GetKey(), "PersistenceData_System.Single_X");

    // The -1 and "?" fallbacks would reveal a missing entry. A bool is kept as an integer, so true
    // reads back as 1.
    EXPECT_EQ(store->GetInt("PersistenceData_System.Int32_X", -1), 5);
    EXPECT_EQ(store->GetString("PersistenceData_System.String_X", "?"), "five");
    EXPECT_EQ(store->GetInt("PersistenceData_System.Boolean_X", -1), 1);
    EXPECT_EQ(store->GetFloat("PersistenceData_System.Single_X", -1.0f), 2.5f);
    EXPECT_FALSE(store->HasKey("X"));

    text.SetValue("six");
    // The entry exists by now, so its 5 wins over the default 0, and the change to the text of the
    // same name has not touched it.
    StorageData<int32_t> numberAgain("X", 0);
    EXPECT_EQ(numberAgain.Value(), 5);

    StorageData<int32_t> best("GameModel_HighestScore", 0);
    EXPECT_TRUE(store->HasKey("PersistenceData_System.Int32_GameModel_HighestScore"));
}

// The first creation writes its default; any later creation reads the store and ignores its default.
template <class T>
void ExpectCreationRules(testing_support::CountingStore& store, const T& first, const T& second) {
    // Names the type in failure messages, since four types pass through the same checks.
    SCOPED_TRACE(Tavrin::StorageTypeName<T>());
    // The store is shared by successive calls, so writes are counted from here rather than from
    // zero.
    const int writesBefore = store.writes;
    StorageData<T> created("Creation", first);
    EXPECT_EQ(created.Value(), first);
    EXPECT_EQ(store.writes, writesBefore + 1);
    EXPECT_TRUE(store.HasKey(created.GetKey()));

    // Loading an existing entry must not write it back, which is why the count stays at one more
    // than at the start.
    StorageData<T> again("Creation", second);
    EXPECT_EQ(again.Value(), first);
    EXPECT_EQ(store.writes, writesBefore + 1);
}

TEST_P(StorageDataTest, FirstCreationWritesTheDefaultAndLaterCreationsKeepTheStoredValue) {
    ExpectCreationRules<int32_t>(*store, 5, 7);
    ExpectCreationRules<std::string>(*store, "kept", "ignored");
    ExpectCreationRules<bool>(*store, true, false);
    ExpectCreationRules<float>(*store, 1.5f, 2.5f);
    // Creation leaves flushing to the caller.
    EXPECT_EQ(store->flushes, 0);
}

TEST_P(StorageDataTest, StoredValueOfAnotherKindReadsAsTheTableDefaultNotTheCreationDefault) {
    // The key exists, so the creation default plays no part: the read falls back to the kind's own 0 / "".
    store->SetString("PersistenceData_System.Int32_Odd", "not a number");
    StorageData<int32_t> odd("Odd", 42);
    EXPECT_EQ(odd.Value(), 0);
}

TEST_P(StorageDataTest, AssigningTheHeldValueStillWritesAndAnnounces) {
    StorageData<int32_t> value("X", 5);
    std::vector<std::pair<int, int>> seen;
    auto connection = value.OnValueChange.Connect([&](int old, int now) { seen.emplace_back(old, now); });

    // Someone else changed the stored entry; reading Value never looks at the store.
    store->SetInt(value.GetKey(), 9);
    EXPECT_EQ(value.Value(), 5);

    const int writes = store->writes;
    // Equal to the copy in memory but not to the store, which holds 9. Skipping the write because
    // nothing seems to change would leave the 9 there, so the assignment writes once and announces
    // the pair 5, 5.
    value.SetValue(5);
    EXPECT_EQ(store->writes, writes + 1);
    EXPECT_EQ(store->GetInt(value.GetKey(), -1), 5);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(store->flushes, 0);
}

TEST_P(StorageDataTest, ListenersRunAfterTheWriteInTheOrderTheyConnected) {
    StorageData<std::string> value("Name", "a");
    // A new value already has one listener, so counts of connected listeners start from 1.
    EXPECT_EQ(value.OnValueChange.ListenerCount(), 1u) << "starts with its do-nothing listener";
    std::vector<std::string> calls;
    auto first = value.OnValueChange.Connect([&](const std::string& old, const std::string& now) {
        // Reads the store from inside the callback to prove that the new text is already there
        // when listeners are told.
        calls.push_back("first " + old + ">" + now + " stored " + store->GetString(value.GetKey(), "?"));
    });
    auto second =
        value.OnValueChange.Connect([&](std::string, std::string now) { calls.push_back("second " + now); });

    value.SetValue("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"first a>b stored b", "second b"}));

    // Disconnecting one listener leaves the other connected, so the next change yields a single
    // call.
    second.Disconnect();
    calls.clear();
    value.SetValue("c");
    EXPECT_EQ(calls, (std::vector<std::string>{"first b>c stored c"}));
}

TEST_P(StorageDataTest, TwoValuesWithTheSameKeyShareOneEntryAndTheLastAssignmentWins) {
    StorageData<int32_t> a("Shared", 0);
    StorageData<int32_t> b("Shared", 0);
    a.SetValue(1);
    b.SetValue(2);
    // Objects with the same key do not inform each other: a still says 1 although the entry holds
    // 2. Code that needs the latest value has to share one object or create a new one.
    EXPECT_EQ(a.Value(), 1) << "each keeps its own copy in memory";
    StorageData<int32_t> later("Shared", 0);
    EXPECT_EQ(later.Value(), 2);
}

TEST_P(StorageDataTest, BooleanReadsAnyNonZeroStoredIntegerAsTrue) {
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case c : {Case{2, true}, Case{1, true}, Case{-1, true}, Case{0, false}}) {
        // Each stored number gets an owner key of its own, such as "Flag-1", so that no case sees
        // the entry of another.
        const std::string owner = "Flag" + std::to_string(c.stored);
        store->SetInt("PersistenceData_System.Boolean_" + owner, c.stored);
        // The default is the opposite of the expected result, so falling back to it instead of
        // reading the entry would fail the check.
        StorageData<bool> flag(owner, !c.expected);
        EXPECT_EQ(flag.Value(), c.expected) << c.stored;
        EXPECT_EQ(Storage::Instance().GetBool("PersistenceData_System.Boolean_" + owner, !c.expected),
                  c.expected)
            << c.stored;
    }
    // With no entry, the caller's default comes back unchanged, whichever it is.
    EXPECT_TRUE(Storage::Instance().GetBool("Absent", true));
    EXPECT_FALSE(Storage::Instance().GetBool("Absent", false));
    Storage::Instance().SetBool("Written", true);
    EXPECT_EQ(store->GetInt("Written", -1), 1);
    Storage::Instance().SetBool("Written", false);
    EXPECT_EQ(store->GetInt("Written", -1), 0);
}

TEST_P(StorageDataTest, UnsupportedTypeLogsItsNameKeepsItsDefaultAndWritesNothing) {
    // A type without store support logs an error naming it but stays usable in memory: it keeps
    // its default, takes new values and still informs listeners. Nothing is saved, so the value is
    // lost with the object.
    StorageData<int64_t> big("Big", 42);
    EXPECT_TRUE(log->Has("System.Int64 is not support type."));
    EXPECT_EQ(big.Value(), 42);

    int announced = 0;
    auto connection = big.OnValueChange.Connect([&](int64_t, int64_t) { ++announced; });
    big.SetValue(43);
    EXPECT_EQ(big.Value(), 43);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(store->writes, 0);
    EXPECT_FALSE(store->HasKey("PersistenceData_System.Int64_Big"));

    StorageData<double> precise("Precise", 0.5);
    EXPECT_TRUE(log->Has("System.Double is not support type."));
    EXPECT_EQ(store->writes, 0);
}

TEST_P(StorageDataTest, DeletingAnAbsentKeyChangesAndReportsNothing) {
    Storage::Instance().SetInt("kept", 3);
    const int writes = store->writes;
    // Deleting a key that does not exist is a silent no-op, with no write and no log line, so
    // callers need not test for it first.
    Storage::Instance().DeleteKey("missing");
    EXPECT_EQ(store->writes, writes);
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_EQ(store->GetInt("kept", -1), 3);

    Storage::Instance().DeleteKey("kept");
    EXPECT_FALSE(store->HasKey("kept"));
    // A deletion is not flushed by itself either.
    EXPECT_EQ(store->flushes, 0);
}

// Runs every test of the suite once per store backend and puts the backend's name into the test
// name. A backend added to that list is held to the same rules.
INSTANTIATE_TEST_SUITE_P(Backends, StorageDataTest, ::testing::ValuesIn(testing_support::StoreBackends()),
                         testing_support::BackendName);

}  // namespace
