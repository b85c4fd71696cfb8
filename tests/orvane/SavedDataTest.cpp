/*
 * Checks how records are saved in the preference store, read back and rejected when damaged. A
 * record becomes JSON, then Base64 in data, with a check string computed over that Base64; loading
 * recomputes the check before it trusts data. The parameterized tests run once per store back-end
 * and look at the raw stored text as well as the loaded record. A separate test installs its own
 * in-memory stores and compares stored texts byte for byte with a fixture file.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/StoreBackendTest.h"
#include "common/storage/StorageData.h"
#include "engine/DateTime.h"
#include "engine/MemoryPreferenceStore.h"
#include "engine/RunScope.h"
#include "orvane/localdata/JsonRecord.h"
#include "orvane/localdata/ObfuscateHelpers.h"
#include "orvane/localdata/SavedData.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "orvane/settings/SettingsProperty.h"

using engine::DateTime;
using namespace Orvane::Toolkits;
using testing_support::StoreBackendTest;

namespace {

// Fields ties each JSON name to a member, and those names are part of the stored text: changing
// one would stop existing records from filling that member.
struct DayRecord {
    int winCount = 0;
    bool claimed = false;
    std::string note;
    DateTime lastPlay = DateTime::FromParts(1, 1, 1);
    std::map<std::string, std::vector<int>> wonDays;
    // Compares the members one by one, so a new member joins the equality checks below without
    // further work.
    bool operator==(const DayRecord&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field{"winCount", &DayRecord::winCount}, Field{"claimed", &DayRecord::claimed},
                          Field{"note", &DayRecord::note}, Field{"lastPlay", &DayRecord::lastPlay},
                          Field{"wonDays", &DayRecord::wonDays}};
    }
};

// Differs from a default DayRecord in every member, so a load that silently fell back to defaults
// can't pass for a successful one.
DayRecord Played() {
    DayRecord r;
    r.winCount = 3;
    r.claimed = true;
    r.note = "march";
    r.lastPlay = DateTime::FromParts(2024, 3, 5, 14, 7, 9);
    r.wonDays = {{"2024-03", {1, 2, 5}}, {"2024-02", {29}}};
    return r;
}

// How every owner of a saved record behaves: load once, start fresh when nothing usable is stored,
// save after each change.
class DayRecordOwner {
  public:
    explicit DayRecordOwner(std::string key)
        : key_(std::move(key)), record(SavedData::Load<DayRecord>(key_).value_or(DayRecord{})) {}
    void Win() {
        ++record.winCount;
        SavedData::Save(record, key_);
    }

  private:
    // Must stay declared above record: members are initialized in declaration order, and the
    // initializer of record reads key_.
    std::string key_;

  public:
    DayRecord record;
};

class SavedDataTest : public StoreBackendTest {
  protected:
    // The fallback text tells a missing entry apart from one that holds an empty string.
    std::string Stored(const std::string& key) const { return store->GetString(key, "<absent>"); }
};

TEST_P(SavedDataTest, SavedRecordLoadsEqualAndItsEnvelopeHasTheFourMembersInOrder) {
    SavedData::Save(Played(), "DailyRecord");
    EXPECT_EQ(store->flushes, 1);

    const auto back = SavedData::Load<DayRecord>("DailyRecord");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Played());

    const std::string json = ToJsonText(Played());
    // The check covers the Base64 text, not the JSON behind it, so the expected envelope is built
    // in that order: JSON, Base64, check.
    const std::string data = ObfuscateHelpers::Encode(json);
    // The JSON text sits inside another JSON string, so dump() is needed to add its quotes and
    // escapes. Base64 and hex contain nothing to escape and go in as they are.
    EXPECT_EQ(Stored("DailyRecord"), R"({"decryptedData":)" + JsonValue(json).dump() + R"(,"data":")" + data +
                                         R"(","check":")" + ObfuscateHelpers::CreateCheck(data) +
                                         R"(","isValid":true})");
    EXPECT_TRUE(log->Lines().empty());
}

TEST_P(SavedDataTest, JsonTextAtHandIsStoredTheSameWayAndNonAsciiBecomesQuestionMarks) {
    SavedData::Save(std::string(R"({"winCount":2,"note":"Jos\u00e9 Mar)") + "\xC3\xAD" + "a\"}", "RateData");
    const auto envelope = SavedData::Load("RateData");
    ASSERT_TRUE(envelope);
    EXPECT_TRUE(envelope->isValid());
    EXPECT_EQ(envelope->decryptedData(), R"({"winCount":2,"note":"Jos\u00e9 Mar?a"})");
    const auto record = SavedData::Load<DayRecord>("RateData");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->winCount, 2);
    EXPECT_EQ(record->note, "Jos\xC3\xA9 Mar?a") << "an escape in the JSON survives; a raw letter does not";
}

TEST_P(SavedDataTest, MissingRecordGivesNothingAndLogsNothing) {
    EXPECT_FALSE(SavedData::Load("DailyRecord"));
    EXPECT_FALSE(SavedData::Load<DayRecord>("DailyRecord"));
    EXPECT_TRUE(log->Lines().empty());
}

// Every way the stored text can go wrong: the owner must start from defaults, nothing may be deleted,
// and only text that cannot be read (envelope or record) is logged, with the reader's own message.
TEST_P(SavedDataTest, TamperedOrDamagedTextYieldsNothingAndTheOwnerStartsFresh) {
    using Edit = std::function<std::string(JsonValue)>;
    auto edit = [](Edit e) { return e; };
    struct Case {
        const char* name;
        Edit change;
        // True when data and check still agree after the edit; the record then loads as Played().
        bool loadsOriginal;
        const char* logged;  // part of the one informational line, nullptr when nothing is logged
    };
    // Messages of nlohmann::json exceptions start with this prefix, so the test doesn't depend on
    // the exact error kind or its wording.
    const char* kReaderError = "[json.exception.";
    // A wrong check is rejected silently, while unreadable text is logged. The stored
    // decryptedData and isValid don't count on load: with isValid set to false or both members
    // gone, the record still loads from data and check. "@@@@" carries a matching check, so it
    // gets as far as Decode, which gives an empty string, and parsing that as JSON is what gets
    // logged.
    const Case cases[] = {
        {"one character of data", edit([](JsonValue j) {
             std::string d = j["data"];
             d[5] = d[5] == 'A' ? 'B' : 'A';
             j["data"] = d;
             return j.dump();
         }),
         false, nullptr},
        {"case of one check digit", edit([](JsonValue j) {
             std::string c = j["check"];
             const auto at = c.find_first_of("abcdef");
             c[at] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[at])));
             j["check"] = c;
             return j.dump();
         }),
         false, nullptr},
        {"check of another text", edit([](JsonValue j) {
             j["check"] = ObfuscateHelpers::CreateCheck("other");
             return j.dump();
         }),
         false, nullptr},
        {"decryptedData changed", edit([](JsonValue j) {
             j["decryptedData"] = R"({"winCount":999})";
             return j.dump();
         }),
         true, nullptr},
        {"isValid false", edit([](JsonValue j) {
             j["isValid"] = false;
             return j.dump();
         }),
         true, nullptr},
        {"only data and check", edit([](JsonValue j) {
             return JsonValue{{"check", j["check"]}, {"data", j["data"]}}.dump();
         }),
         true, nullptr},
        {"empty string", edit([](JsonValue) { return std::string(); }), false, kReaderError},
        {"not JSON", edit([](JsonValue) { return std::string("hello"); }), false, kReaderError},
        {"cut short", edit([](JsonValue j) { return j.dump().substr(0, 40); }), false, kReaderError},
        {"a JSON list", edit([](JsonValue) { return std::string("[1,2,3]"); }), false, kReaderError},
        {"JSON null", edit([](JsonValue) { return std::string("null"); }), false, kReaderError},
        {"data of the wrong type", edit([](JsonValue j) {
             j["data"] = 5;
             return j.dump();
         }),
         false, kReaderError},
        {"an object that is no envelope", edit([](JsonValue) { return std::string(R"({"foo":1})"); }), false,
         nullptr},
        {"valid check over text that is not Base64", edit([](JsonValue) {
             return JsonValue{{"data", "@@@@"}, {"check", ObfuscateHelpers::CreateCheck("@@@@")}}.dump();
         }),
         false, kReaderError},
        {"valid check over a record that is not an object", edit([](JsonValue) {
             const std::string data = ObfuscateHelpers::Encode("[1,2]");
             return JsonValue{{"data", data}, {"check", ObfuscateHelpers::CreateCheck(data)}}.dump();
         }),
         false, "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly saved good envelope, so damage from the case before
        // can't leak in.
        SavedData::Save(Played(), "DailyRecord");
        const std::string damaged = c.change(JsonValue::parse(Stored("DailyRecord")));
        store->SetString("DailyRecord", damaged);
        // Log and write count are taken after the setup, so what follows measures loading alone.
        log->Clear();
        const int writes = store->writes;

        DayRecordOwner owner("DailyRecord");
        EXPECT_EQ(owner.record, c.loadsOriginal ? Played() : DayRecord{});
        // This is the second load of the same text, after the one in the owner's constructor, so a
        // bad text may be logged twice; the check below therefore looks at the first line and not
        // at the number of lines.
        EXPECT_EQ(SavedData::Load<DayRecord>("DailyRecord").has_value(), c.loadsOriginal);
        EXPECT_EQ(Stored("DailyRecord"), damaged) << "loading never removes the stored text";
        EXPECT_EQ(store->writes, writes);

        const auto lines = log->Lines();
        if (c.logged) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
            EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
        } else {
            // The streamed message is evaluated only on failure, when lines has at least one
            // entry, so front() isn't called on an empty list.
            EXPECT_TRUE(lines.empty()) << lines.front().text;
        }
    }
}

TEST_P(SavedDataTest, DamagedRecordIsReplacedAtTheNextSaveAndNothingElseIsTouched) {
    // Four neighbours with different storage forms share the store with the damaged record: a
    // StorageData integer under a key with prefix and type name, a setting under its plain key,
    // another envelope, and bare JSON.
    Tavrin::StorageData<int32_t> best("GameModel_HighestScore", 0);
    best.SetValue(1200);
    SettingsInt interstitialTodayNum("interstitialTodayNum", 0);
    interstitialTodayNum.SetValue(3);
    SavedData::Save(Played(), "JourneyRecord");
    store->SetString("CloudConfig", R"({"have_home":true})");
    const std::string journeyText = Stored("JourneyRecord");

    // The data decodes to {"winCount":9} but the check can't match. If the check were ignored, the
    // owner would start at 9 and the win below would store 10 instead of 1.
    store->SetString("DailyRecord", R"({"decryptedData":"x","data":"eyJ3aW5Db3VudCI6OX0=","check":"00"})");
    DayRecordOwner owner("DailyRecord");
    EXPECT_EQ(owner.record, DayRecord{});

    owner.Win();
    const auto reloaded = SavedData::Load<DayRecord>("DailyRecord");
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->winCount, 1);

    EXPECT_EQ(store->GetInt("PersistenceData_System.Int32_GameModel_HighestScore", -1), 1200);
    EXPECT_EQ(store->GetInt("interstitialTodayNum", -1), 3);
    EXPECT_EQ(Stored("JourneyRecord"), journeyText);
    EXPECT_EQ(Stored("CloudConfig"), R"({"have_home":true})");
    EXPECT_EQ(SavedData::Load<DayRecord>("JourneyRecord"), Played());
}

TEST_P(SavedDataTest, EnvelopeSavedAsItIsWritesItsOwnValidity) {
    SavedData envelope;
    envelope.data = ObfuscateHelpers::Encode(R"({"winCount":4})");
    // The right length but the wrong digits: saving still succeeds, and the envelope writes
    // isValid as false because validity is worked out from data and check.
    envelope.check = std::string(64, '0');
    envelope.Save("DailyRecord");
    EXPECT_FALSE(JsonValue::parse(Stored("DailyRecord"))["isValid"].get<bool>());
    EXPECT_FALSE(SavedData::Load("DailyRecord"));

    // The check has to be recomputed after data is set; with the two in agreement the same
    // envelope loads.
    envelope.check = ObfuscateHelpers::CreateCheck(envelope.data);
    envelope.Save("DailyRecord");
    EXPECT_EQ(SavedData::Load<DayRecord>("DailyRecord")->winCount, 4);
}

TEST_P(SavedDataTest, EnvelopeOfAnyTextIsStoredAsTheJsonWriterWritesIt) {
    // Covers the short escapes, control characters without one, 7F, valid multi-byte letters, a
    // three-byte sequence cut after two bytes, and a byte that can't occur in UTF-8.
    const std::string odd[] = {"", "plain", "\"q\" \\ \b\f\n\r\t \x01\x1f\x7f /",
                               "Zo\xC3\xAB \xF0\x9F\x99\x82", "cut \xE2\x82 and \xFF stray"};
    for (const std::string& text : odd) {
        SCOPED_TRACE(text);
        SavedData envelope;
        envelope.data = text;
        envelope.check = text;
        envelope.Save("DailyRecord");
        // Members are added in the envelope's own order, since the comparison is on the text and
        // not on parsed values.
        JsonValue expected = JsonValue::object();
        expected["decryptedData"] = envelope.decryptedData();
        expected["data"] = text;
        expected["check"] = text;
        expected["isValid"] = envelope.isValid();
        // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would
        // throw on the last sample. Valid letters stay as raw bytes because the ASCII-only flag is
        // false.
        EXPECT_EQ(Stored("DailyRecord"), expected.dump(-1, ' ', false, JsonValue::error_handler_t::replace));
    }
}

TEST_P(SavedDataTest, ASavedRecordIsDurableAtOnce) {
    SavedData::Save(Played(), "DailyRecord");
    // Reads through a second view of what is on disk, so a value held in memory by the first store
    // wouldn't be enough.
    auto view = OpenDurableView();
    if (!view) GTEST_SKIP() << "this back-end keeps nothing on disk";
    EXPECT_EQ(view->GetString("DailyRecord", "<absent>"), Stored("DailyRecord"));
}

enum class Shade : int { Dark = 2, Light = 7 };

// One member of every kind the record writer knows.
struct EveryKind {
    // 0.1f isn't exactly 0.1: widened to double it is 0.10000000149011612, so the stored text
    // depends on the width used to print it.
    float ratio = 0.1f;
    float whole = 3.0f;
    double big = 1.0e21;
    double tiny = -2.5e-7;
    // One beyond 2^53 in size, so a detour through double would change the last digit.
    int64_t wide = -9007199254740993;
    // Above the largest signed 32-bit value, 2147483647, so treating it as int would turn it
    // negative.
    uint32_t count = 4000000000u;
    Shade shade = Shade::Light;
    std::optional<int> maybe;
    std::optional<std::string> label = "x";
    std::map<int, std::string> byNumber;
    std::map<Shade, bool> byShade;
    std::vector<std::vector<float>> grid;
    JsonValue extra;
    std::string text;

    std::string Summary() const { return text + "/" + std::to_string(count); }
    static constexpr auto Fields() {
        return std::tuple{Field{"ratio", &EveryKind::ratio},       Field{"whole", &EveryKind::whole},
                          Field{"big", &EveryKind::big},           Field{"tiny", &EveryKind::tiny},
                          Field{"wide", &EveryKind::wide},         Field{"count", &EveryKind::count},
                          Field{"shade", &EveryKind::shade},       Field{"maybe", &EveryKind::maybe},
                          Field{"label", &EveryKind::label},       Field{"byNumber", &EveryKind::byNumber},
                          Field{"byShade", &EveryKind::byShade},   Field{"grid", &EveryKind::grid},
                          Field{"extra", &EveryKind::extra},       Field{"text", &EveryKind::text},
                          Computed{"Summary", &EveryKind::Summary}};
    }
};

EveryKind EveryKindFilled() {
    EveryKind k;
    // Swaps the state of the two optionals: by default maybe is empty and label is set, here it is
    // the other way round, so the two saved records cover both states of each.
    k.maybe = -12;
    k.label.reset();
    // The map iterates as -3, 2, 10. Sorting the keys as text would put 10 before 2, which would
    // change the stored bytes.
    k.byNumber = {{-3, "minus"}, {10, "ten"}, {2, "two"}};
    k.byShade = {{Shade::Dark, true}, {Shade::Light, false}};
    k.grid = {{0.5f, 1e-3f, 123456.78f}, {}, {-0.0f, 1e30f}};
    k.extra = JsonValue::parse(R"({"b":[1,2.5,"s"],"a":null,"n":{"x":true}})");
    k.text = "tab\there \"q\" \\ \x01 \x7f /";
    return k;
}

// The two _opts values are JSON texts inside JSON strings, so their quotes are escaped twice: \\\"
// around back becomes \" after the outer parse and a plain quote after the inner one.
constexpr const char* kOverlaidCloudValues =
    R"({"revive_time":7,"auto_start_time":0.1,"is_time":12.5,"ab_test_tag":"B \"b\"",)"
    R"("push_local_opts":"{\"enabled\":true,\"title\":\"Come \\\"back\\\"\",\"content\":\"Caf\u00e9\",)"
    R"(\"intervalTime\":3600}",)"
    R"("theme_opts":"{\"themeType\":2,\"beginTime\":\"2024-12-01T00:00:00\",\"endTime\":\"2024-12-31T23:59:59.5\"}"})";

// The records whose stored text was captured, byte for byte, before the save path was last reworked
// (tests/orvane/fixtures/saved-records.txt, one stored text per line). A player's saves must read back
// and be written again exactly as they were.
std::vector<std::string> SaveFixtureRecords() {
    std::vector<std::string> stored;
    auto save = [&](auto&& what) {
        // A new empty store for each record means the text read back comes from this save,
        // although the same key is used each time.
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        SavedData::Save(what, "DailyRecord");
        stored.push_back(engine::Preferences::Get().GetString("DailyRecord", "<absent>"));
    };
    save(Played());
    save(DayRecord{});
    DayRecord odd = Played();
    odd.note = "Zo\xC3\xAB \"quoted\" back\\slash\ttab\nline \x01\x7f \xF0\x9F\x99\x82 \xFF end";
    save(odd);
    DayRecord big = Played();
    // Adds 12 months of 14 odd days, 1 to 27, to the two months from Played(), giving 14 map
    // entries. The two-digit month keeps text order equal to calendar order.
    for (int month = 1; month <= 12; ++month) {
        std::vector<int> days;
        for (int day = 1; day <= 28; day += 2) days.push_back(day);
        big.wonDays[fmt::format("2023-{:02}", month)] = days;
    }
    save(big);
    save(std::string(R"({"winCount":2,"note":"Jos\u00e9 Mar)") + "\xC3\xAD" + "a\"}");
    save(std::string());
    save(EveryKindFilled());
    save(EveryKind{});

    // The remote values kept for the next run, as the defaults and after an overlay with odd texts.
    auto keep = [&](const std::string& key, auto&& write) {
        engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
        write();
        stored.push_back(engine::Preferences::Get().GetString(key, "<absent>"));
    };
    {
        // A run of their own: the defaults, then the overlay, both gone with it.
        engine::RunScope run;
        keep(CloudConfig::kRecordKey, [] { CloudConfig::Save(); });
        // Must run between the two saves: the first captures the defaults, the second the overlaid
        // values.
        CloudConfig::LoadProperties(CloudConfig::Properties(), nlohmann::json::parse(kOverlaidCloudValues));
        keep(CloudConfig::kRecordKey, [] { CloudConfig::Save(); });
    }

    // Settings that keep text.
    keep("LastLoginDate", [] {
        SettingsDateTime("LastLoginDate", SettingsDateTime::MinValue())
            .SetValue(DateTime::FromParts(2024, 3, 5, 14, 7, 9, 250));
    });
    keep("nickName", [] { SettingsString("nickName", "").SetValue("Zo\xC3\xAB \"q\" \\ \t"); });
    // Twelve texts in all: eight records, two cloud configurations and two settings. Their order
    // is the line order of the fixture, so a new one needs its line at the same place.
    return stored;
}

TEST(SavedDataBytesTest, RecordsAreStoredExactlyAsBefore) {
    std::ifstream in(std::string(TAVRIN_SOURCE_DIR) + "/tests/orvane/fixtures/saved-records.txt");
    ASSERT_TRUE(in) << "fixture missing";
    std::vector<std::string> before;
    // One line is one record, which works because newlines inside a record are escaped or hidden
    // in Base64.
    for (std::string line; std::getline(in, line);) before.push_back(line);
    const std::vector<std::string> now = SaveFixtureRecords();
    // Fatal, because the loop indexes both lists by the same number.
    ASSERT_EQ(now.size(), before.size());
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i], before[i]) << "record " << i;
    // Removes the last in-memory store installed above, so its values don't reach the tests that
    // follow.
    engine::Preferences::Install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, SavedDataTest, ::testing::ValuesIn(testing_support::StoreBackends()),
                         testing_support::BackendName);

}  // namespace
