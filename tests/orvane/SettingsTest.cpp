/*
 * Checks the typed settings, which hold one value each under a plain key in the preference store.
 * Construction reads the stored value or keeps the given one; assignment calls the listener,
 * writes and flushes, in that order. The tests run once per store back-end and compare both the
 * value in memory and the raw stored form, using the store's counters of writes and flushes to see
 * when something happened.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/StoreBackendTest.h"
#include "common/storage/Storage.h"
#include "engine/DateTime.h"
#include "orvane/settings/SettingsProperty.h"

using engine::DateTime;
using Orvane::Toolkits::SettingsBool;
using Orvane::Toolkits::SettingsDateTime;
using Orvane::Toolkits::SettingsFloat;
using Orvane::Toolkits::SettingsInt;
using Orvane::Toolkits::SettingsString;
using testing_support::CountingStore;
using testing_support::StoreBackendTest;

namespace {

class SettingsTest : public StoreBackendTest {};

TEST_P(SettingsTest, NewIntSettingOnAnEmptyStoreReadsItsValueAndWritesNothing) {
    SettingsInt interstitialTodayNum("interstitialTodayNum", 0);
    EXPECT_EQ(interstitialTodayNum.value(), 0);
    EXPECT_EQ(interstitialTodayNum.key(), "interstitialTodayNum");
    // Construction is a pure read: the fallback stays in memory, and the key first appears with an
    // assignment.
    EXPECT_FALSE(store->HasKey("interstitialTodayNum"));
    EXPECT_EQ(store->writes, 0);
    EXPECT_EQ(store->flushes, 0);
}

// The listener hears the new value before it is written; the write lands under the plain key in the
// kind's form and is flushed, also when the value does not change.
template <class Setting, class T>
void ExpectAssignmentOrder(CountingStore& store, Setting& setting, const T& assigned,
                           const std::function<std::string()>& storedForm, const std::string& expectedForm) {
    SCOPED_TRACE(setting.key());
    std::vector<std::string> calls;
    int flushesSeenByListener = -1;
    // The listener reads the store while it is being called, which is what proves the order: it
    // must still find the old form and the old flush count. It refers to locals of this function,
    // so callers don't assign the setting again afterwards.
    setting.onValueChange = [&](const T& v) {
        calls.push_back(v == assigned ? "new value" : "other value");
        calls.push_back("stored before: " + storedForm());
        flushesSeenByListener = store.flushes;
    };
    // Counts are compared with this starting point, because several settings are run against the
    // same store one after another.
    const int flushes = store.flushes;
    const std::string before = storedForm();

    setting.SetValue(assigned);
    EXPECT_EQ(setting.value(), assigned);
    EXPECT_EQ(calls, (std::vector<std::string>{"new value", "stored before: " + before}));
    EXPECT_EQ(flushesSeenByListener, flushes);
    EXPECT_EQ(storedForm(), expectedForm);
    EXPECT_EQ(store.flushes, flushes + 1);

    calls.clear();
    const int writes = store.writes;
    // Second round with the value already held: no shortcut is taken, so there is one more write
    // and one more flush.
    setting.SetValue(assigned);
    // One call of the listener adds two entries.
    EXPECT_EQ(calls.size(), 2u) << "assigning the held value still calls the listener";
    EXPECT_EQ(store.writes, writes + 1);
    EXPECT_EQ(store.flushes, flushes + 2);
}

TEST_P(SettingsTest, AssignmentCallsTheListenerFirstThenWritesThePlainKeyAndFlushes) {
    auto text = [&](const char* key) { return [this, key] { return store->GetString(key, "<absent>"); }; };
    auto integer = [&](const char* key) {
        return [this, key] {
            // Asking HasKey first keeps an absent entry apart from a stored number, whatever that
            // number is.
            return store->HasKey(key) ? std::to_string(store->GetInt(key, -999)) : "<absent>";
        };
    };

    SettingsInt count("count", 1);
    ExpectAssignmentOrder(*store, count, 7, integer("count"), "7");

    SettingsString name("name", "a");
    // The letter is stored as it is; the question marks of the saved records don't apply to text
    // settings.
    ExpectAssignmentOrder(*store, name, std::string("José"), text("name"), "José");

    SettingsFloat volume("volume", 1.0f);
    ExpectAssignmentOrder(
        *store, volume, 0.25f,
        [&] { return store->HasKey("volume") ? std::to_string(store->GetFloat("volume", -1)) : "<absent>"; },
        std::to_string(0.25f));

    // Booleans are stored as the integers 1 and 0, and each direction starts from the opposite
    // value so that the assignment is a real change.
    SettingsBool on("on", false);
    ExpectAssignmentOrder(*store, on, true, integer("on"), "1");
    SettingsBool off("off", true);
    ExpectAssignmentOrder(*store, off, false, integer("off"), "0");

    SettingsDateTime when("when", DateTime::FromParts(2020, 1, 1));
    ExpectAssignmentOrder(*store, when, DateTime::FromParts(2024, 3, 5, 14, 7, 9), text("when"),
                          "2024-03-05 14:07:09");
}

TEST_P(SettingsTest, AbsentKeyKeepsTheConstructionValueAndAStoredOneWins) {
    EXPECT_EQ(SettingsString("s", "abc").value(), "abc");
    EXPECT_EQ(SettingsFloat("f", 1.25f).value(), 1.25f);
    EXPECT_EQ(SettingsInt("i", -3).value(), -3);

    store->SetString("s", "xyz");
    store->SetFloat("f", 0.5f);
    store->SetInt("i", 12);
    // New instances are needed here, since the test is about what construction reads from the
    // store.
    EXPECT_EQ(SettingsString("s", "abc").value(), "xyz");
    EXPECT_EQ(SettingsFloat("f", 1.25f).value(), 0.5f);
    EXPECT_EQ(SettingsInt("i", -3).value(), 12);
}

TEST_P(SettingsTest, BooleanSettingSurvivesANewInstance) {
    SettingsBool music("music", true);
    EXPECT_TRUE(music.value());
    music.SetValue(false);
    // Built with true, so a false result can only have come from the store.
    SettingsBool again("music", true);
    EXPECT_FALSE(again.value());
}

TEST_P(SettingsTest, BooleanSettingCountsOnlyPositiveIntegersAsTrueUnlikeStorage) {
    struct Case {
        int stored;
        bool setting;
        bool storage;
    };
    // The two readers differ at -1: the setting asks for a value above zero, Storage for any value
    // other than zero.
    for (const Case c :
         {Case{2, true, true}, Case{1, true, true}, Case{0, false, false}, Case{-1, false, true}}) {
        const std::string key = "flag" + std::to_string(c.stored);
        store->SetInt(key, c.stored);
        // The fallback is the opposite of the expected result, so missing the stored entry would
        // fail the test.
        EXPECT_EQ(SettingsBool(key, !c.setting).value(), c.setting) << c.stored;
        EXPECT_EQ(Tavrin::Storage::Instance().GetBool(key, false), c.storage) << c.stored;
    }
}

TEST_P(SettingsTest, DateTimeReadsItsTextAndFallsToTheEarliestDateWhenItDoesNotParse) {
    const DateTime construction = DateTime::FromParts(2022, 6, 1, 8, 0, 0);
    const DateTime earliest = DateTime::FromParts(1, 1, 1);
    struct Case {
        const char* stored;  // nullptr: no entry
        DateTime expected;
    };
    // An empty text counts like a missing entry and keeps the construction value, while other text
    // that doesn't parse gives the earliest date. A date alone is accepted as midnight, but a time
    // without seconds is not, nor is a day that doesn't exist, such as 30 February.
    const Case cases[] = {
        {nullptr, construction},
        {"", construction},
        {"2024-03-05 14:07:09", DateTime::FromParts(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05", DateTime::FromParts(2024, 3, 5)},
        {"not a date", earliest},
        {"2024-02-30 10:00:00", earliest},
        {"2024-03-05 14:07", earliest},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A key of its own for each case, so the absent case and the others don't see earlier
        // entries.
        const std::string key = "date" + std::to_string(i++);
        if (c.stored) store->SetString(key, c.stored);
        SettingsDateTime setting(key, construction);
        EXPECT_EQ(setting.value(), c.expected) << (c.stored ? c.stored : "(absent)");
    }
    EXPECT_EQ(SettingsDateTime::MinValue(), earliest);
    EXPECT_EQ(earliest.ToString(), "0001-01-01 00:00:00");
    EXPECT_TRUE(log->Lines().empty()) << "an unparsable date is not logged";

    SettingsDateTime last("lastShown", construction);
    last.SetValue(DateTime::FromParts(2024, 3, 5, 14, 7, 9));
    EXPECT_EQ(SettingsDateTime("lastShown", construction).value(), DateTime::FromParts(2024, 3, 5, 14, 7, 9));
}

TEST_P(SettingsTest, AnAssignedSettingIsDurableAtOnce) {
    SettingsInt count("interstitialTodayNum", 0);
    count.SetValue(3);
    auto view = OpenDurableView();
    // Back-ends without a durable copy have nothing to compare, so they skip and don't fail.
    if (!view) GTEST_SKIP() << "this back-end keeps nothing on disk";
    EXPECT_EQ(view->GetInt("interstitialTodayNum", -1), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsTest, ::testing::ValuesIn(testing_support::StoreBackends()),
                         testing_support::BackendName);

}  // namespace
