// Whatever a damaged or hostile store holds, the game starts: every stored key the game reads gets the
// same hostile value, the app opens on the real SQLite file, plays on with defaults, and the texts of
// the records it did not save again are left exactly as they were.

#include <climits>

#include "ScenarioFixture.h"
#include "engine/SqlitePreferenceStore.h"
#include "orvane/localdata/SavedData.h"

namespace scenario {
namespace {

constexpr uint64_t kHostileSeed = 5;

// Texts the game parses as JSON records; none of them but the rating record (below) is saved again by a
// start without play.
const std::vector<std::string> kRecordKeys = {"CloudConfig", "DailyRecord", "DailyTaskData", "JourneyRecord",
                                              "RateData"};
// Texts the game reads and may write back at start (the saved game is dropped for a new one).
const std::vector<std::string> kOtherTextKeys = {
    "PersistenceData_System.String_GameLevelSystemallBlockRecordDataStr",
    "PersistenceData_System.String_GameLevelSystemallBlockShapeDataStr",
    "PersistenceData_System.String_GameLevelSystemgameDateStr",
    "firstLoginDate",
    "firstLoginTime",
    "lastLoginTime",
    "lastPlayTime",
};
const std::vector<std::string> kIntKeys = {
    "PersistenceData_System.Int32_GameGuideSystem_NowGuideIndex",
    "PersistenceData_System.Int32_GameLevelSystemcurrentGameDuration",
    "PersistenceData_System.Int32_GameLevelSystemtodayGameOverSum",
    "PersistenceData_System.Int32_GameModel_AfterReviveStep",
    "PersistenceData_System.Int32_GameModel_AllPlayCount",
    "PersistenceData_System.Int32_GameModel_DailyStartCount",
    "PersistenceData_System.Int32_GameModel_HighestScore",
    "PersistenceData_System.Int32_GameModel_NowScore",
    "PersistenceData_System.Int32_GameModel_OneBlockNum",
    "PersistenceData_System.Int32_GameModel_PlayCount",
    "PersistenceData_System.Int32_GameModel_ReviveNum",
    "PersistenceData_System.Int32_GameModel_RotateNum",
    "PersistenceData_System.Int32_GameModel_TodayPlayCount",
    "PersistenceData_System.Int32_NewPlayerStepId",
    "PersistenceData_System.Int32_firstClickGame",
    "PersistenceData_System.Int32_firstIndividualClickGame",
    "PersistenceData_System.Int32_firstIndividualUseGame",
    "PersistenceData_System.Int32_firstUseGame",
    "interstitialTodayNum",
    "GameMinutes",
    "AcceptGdprRule",
    "isMusicEnabled",
    "isSoundEnabled",
    "isVivrateOn",
    "nu_i_ad_cnt",
    "nu_r_ad_cnt",
};

std::string Deep(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// A sound envelope around a record text, so that the record itself is what the reader meets.
std::string Envelope(const std::string& record) {
    Orvane::Toolkits::SavedData envelope = Orvane::Toolkits::SavedData::Wrap(record);
    return "{\"data\":\"" + envelope.data + "\",\"check\":\"" + envelope.check + "\"}";
}

struct Hostile {
    const char* name;
    std::string text;
    std::optional<int> number;
    /// A text under the number keys instead: the wrong kind.
    bool textUnderNumbers = false;
    /// Only under the texts the game reads as JSON today (a big value costs seconds to store).
    bool parsedTextsOnly = false;
};

const std::vector<std::string> kParsedTodayKeys = {
    "CloudConfig", "DailyTaskData", "PersistenceData_System.String_GameLevelSystemallBlockRecordDataStr",
    "PersistenceData_System.String_GameLevelSystemallBlockShapeDataStr"};

class HostileStoreScenarioTest : public ClassicScenario {
  protected:
    std::string StorePath() const { return (DataDir() / "preferences.db").string(); }

    void Fill(const Hostile& h) {
        std::filesystem::remove_all(DataDir());
        std::filesystem::create_directories(DataDir());
        auto store = engine::SqlitePreferenceStore::Open(StorePath());
        if (h.parsedTextsOnly) {
            for (const auto& key : kParsedTodayKeys) store->SetString(key, h.text);
            store->Flush();
            return;
        }
        for (const auto& key : kRecordKeys) store->SetString(key, h.text);
        for (const auto& key : kOtherTextKeys) store->SetString(key, h.text);
        for (const auto& key : kIntKeys) {
            if (h.textUnderNumbers)
                store->SetString(key, h.text);
            else if (h.number)
                store->SetInt(key, *h.number);
        }
        store->Flush();
    }
};

TEST_F(HostileStoreScenarioTest, NoStoredValueCanStopTheGameFromStarting) {
    const std::string tenMegabytes(10u << 20, '{');
    const Hostile cases[] = {
        {"nested 100,000 deep", Deep(100000), INT_MIN},
        {"an envelope of a record nested 100,000 deep", Envelope(Deep(100000)), INT_MAX},
        {"a remote option nested 200,000 deep", "{\"theme_opts\":" + Deep(200000) + "}", -1},
        {"10 MB of text", tenMegabytes, std::nullopt, false, true},
        {"invalid UTF-8", "{\"target\":\"\xff\xfe\xc3\x28\"}", std::nullopt, true},
        {"numbers out of range",
         R"({"target":[{"rowID":99999999999,"columnID":-7,"blockID":1e300,"index":-2147483648,"shapeID":4294967296}],"theme_opts":1e999})",
         INT_MAX},
        {"the wrong JSON kinds", R"({"target":{"rowID":"one"},"winCount":[],"theme_opts":"x","isLevel":{}})",
         std::nullopt, true},
        {"a list where an object belongs", "[1,2,3]", 0},
        {"an envelope of the wrong kind", Envelope(R"({"target":[{"rowID":[],"blockID":{}}]})"), INT_MIN},
    };
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.name);
        Fill(h);
        Open(kHostileSeed, /*onDisk=*/true);
        Advance(2.0);
        EXPECT_EQ(GameGloble::gameState, GameState::Playing);
        for (int i = 0; i < 3; ++i) EXPECT_GE(SlotShapeId(i), 0) << "slot " << i;
        ASSERT_TRUE(Run("drop-any\nwait 1.5\n").empty());
        Close();

        auto store = engine::SqlitePreferenceStore::Open(StorePath());
        for (const auto& key : kRecordKeys) {
            if (h.parsedTextsOnly && !store->HasKey(key)) continue;
            if (key == "RateData") continue;
            EXPECT_TRUE(store->GetString(key) == h.text) << key << " changed";
        }
        // The new game's rating check counts a stored total of finished games that differs from the
        // fresh record's, and so saves a fresh rating record in place of the damaged one.
        EXPECT_TRUE(h.parsedTextsOnly || store->HasKey("RateData"));
        const std::string rate = store->GetString("RateData");
        if (store->HasKey("RateData") && rate != h.text) {
            const auto envelope = nlohmann::json::parse(rate, nullptr, false);
            ASSERT_TRUE(envelope.is_object() && envelope.contains("decryptedData"));
            EXPECT_EQ(nlohmann::json::parse(envelope["decryptedData"].get<std::string>(), nullptr, false)
                          .value("checkCount", -1),
                      1)
                << "RateData is a fresh record after one check";
        }
    }
}

}  // namespace
}  // namespace scenario
