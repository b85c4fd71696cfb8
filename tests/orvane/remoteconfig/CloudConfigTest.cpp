/*
 * Checks how cloud values move from constructor defaults, through the record saved in the store,
 * to the values fetched from the remote service. Load puts the saved record in force, and a sync
 * lays the remote values over it, passes the ad-related ones to the app settings and saves the
 * result. A sync takes effect once per run, so tests that try several remote values start a new
 * run for each. Many cases expect a refused value to leave the earlier one standing, and therefore
 * also check the log or the updated flag.
 */
#include <gtest/gtest.h>

#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

class CloudConfigTest : public ToolkitTest {
  protected:
    /// The start-up path: wire the sync callback, start the wrapper and let the three answers arrive.
    void Overlay() {
        // The callback has to be in place before Initialize, because the answers that arrive in
        // the following frames lead to it. Without it, UpdateConfig would not be called.
        FirebaseRemoteConfig::onSyncConfig = [] { CloudConfig::UpdateConfig(); };
        FirebaseRemoteConfig::Initialize();
        Frames(5);
    }
    void SaveRecord(const std::string& text) { store->SetString("CloudConfig", text); }
    nlohmann::ordered_json SavedRecord() {
        // The ordered JSON type keeps keys as they stand in the text, where the plain type would
        // sort them and hide a wrong order. A missing record reads as an empty object.
        return nlohmann::ordered_json::parse(store->GetString("CloudConfig", "{}"));
    }
};

TEST_F(CloudConfigTest, DefaultsStayWithoutASavedRecordOrAFetch) {
    CloudConfig::Load();
    Frames(3);

    EXPECT_FALSE(CloudConfig::updated());
    EXPECT_EQ(CloudConfig::dailyWinScore(), 600);
    EXPECT_EQ(CloudConfig::reviveLimit(), 1);
    EXPECT_EQ(CloudConfig::reviveTime(), 5);
    EXPECT_FLOAT_EQ(CloudConfig::isCdTime(), 30.0f);
    // Without a record or a sync the tag has no value at all, which is different from an empty
    // tag.
    EXPECT_FALSE(CloudConfig::ABTestTag().has_value());
    EXPECT_EQ(CloudConfig::guideOPTS(), GuideOPTS{});
    EXPECT_FALSE(log->HasPart("[CloudConfig] Loaded."));
    // The load refreshes the ad settings from the defaults in every case.
    const AdSettingInfo& ads = Settings().adSettingInfo;
    EXPECT_EQ(ads.protectionValue, 3);
    EXPECT_EQ(ads.adsFrequency, 1);
    EXPECT_FLOAT_EQ(ads.adsCoolDownTime, 30.0f);
}

TEST_F(CloudConfigTest, SavedValuesAreInForceBeforeAnyFetch) {
    // One key can reach two places: is_time 12.5 becomes the cloud value and also the ad cool-down
    // in the app settings.
    SaveRecord(R"({"revive_time":7,"is_time":12.5,"have_home":false,"ab_test_tag":"B"})");
    CloudConfig::Load();

    EXPECT_EQ(CloudConfig::reviveTime(), 7);
    EXPECT_FLOAT_EQ(CloudConfig::isCdTime(), 12.5f);
    EXPECT_FALSE(CloudConfig::haveHome());
    EXPECT_EQ(CloudConfig::ABTestTag(), "B");
    // Loading does not count as an update; that flag belongs to the remote sync.
    EXPECT_FALSE(CloudConfig::updated());
    EXPECT_EQ(remote->fetchCount, 0);
    EXPECT_TRUE(log->Has("[CloudConfig] Loaded."));
    EXPECT_FLOAT_EQ(Settings().adSettingInfo.adsCoolDownTime, 12.5f);
}

TEST_F(CloudConfigTest, SavedRecordHoldsEveryBoundKeyInDeclarationOrder) {
    CloudConfig::Save();
    const std::string text = store->GetString("CloudConfig", "");
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(text.rfind(R"({"have_home":true,"is_start":true,"is_restart":true,"revive_time":5,)", 0), 0u)
        << text;

    const auto saved = SavedRecord();
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.items()) keys.push_back(key);
    // The order is part of the check: a property added, removed or moved in the declaration needs
    // the same change here.
    const std::vector<std::string> expected = {
        "have_home",         "is_start",           "is_restart",
        "revive_time",       "revive_limit",       "revive_level",
        "auto_start_time",   "daily_open_level",   "daily_win_score",
        "daily_can_revive",  "rate_level",         "rate_loop",
        "new_guide_opts",    "push_local_opts",    "theme_opts",
        "theme_random_opts", "ab_test_tag",        "banner_reload_time",
        "is_safe_level",     "is_safe_time",       "is_level",
        "is_time",           "is_focus_enabled",   "is_focus_time",
        "is_replace_reward", "is_revenue_first",   "spis_ltv_once",
        "is_ltv_once",       "native_notification"};
    EXPECT_EQ(keys, expected);

    // A tag without a value is still written, as null, so the key is present in the record.
    EXPECT_TRUE(saved["ab_test_tag"].is_null());
    // The JSON kind follows the property's type: a float stays a floating number even when its
    // value is whole.
    EXPECT_TRUE(saved["auto_start_time"].is_number_float());
    EXPECT_TRUE(saved["revive_time"].is_number_integer());
    // The option records are texts holding JSON.
    ASSERT_TRUE(saved["new_guide_opts"].is_string());
    EXPECT_EQ(saved["new_guide_opts"].get<std::string>(),
              R"({"enabled":true,"guide1":true,"guide2":true,"guide3":true,"skip":false,"autoEnter":true})");
    // One save writes the store out once, not once per key.
    EXPECT_EQ(store->FlushCount(), 1);
}

TEST_F(CloudConfigTest, SaveThenLoadGivesTheSameValues) {
    remote->published = {{"revive_time", "9"},
                         {"is_time", "45.5"},
                         {"ab_test_tag", "C"},
                         {"theme_opts", R"({"themeType":2,"openDate":"MAY 2024"})"}};
    Overlay();
    // Taken before the new run, so that it holds what the sync itself saved.
    const auto saved = SavedRecord();

    NewRun();
    CloudConfig::Load();
    // The options went through two layers, JSON inside a JSON text, and must come out equal.
    EXPECT_EQ(CloudConfig::GetValues(), saved);
    EXPECT_EQ(CloudConfig::reviveTime(), 9);
    EXPECT_EQ(CloudConfig::themeOPTS().themeType, 2);
    EXPECT_EQ(CloudConfig::themeOPTS().openDate, "MAY 2024");
}

TEST_F(CloudConfigTest, BrokenSavedRecordsAreLoggedAndLeaveTheDefaults) {
    // The first text does not parse; the other two are valid JSON but not objects.
    for (const char* text : {"{not json", "[1,2]", "7"}) {
        SCOPED_TRACE(text);
        NewRun();
        // Without this, a line logged for an earlier case could satisfy the check for the present
        // one.
        log->Clear();
        SaveRecord(text);
        CloudConfig::Load();
        EXPECT_TRUE(log->HasPart("[CloudConfig] Load error. \n"));
        EXPECT_FALSE(log->Has("[CloudConfig] Loaded."));
        EXPECT_EQ(CloudConfig::reviveTime(), 5);
    }
}

TEST_F(CloudConfigTest, SavedValueOfTheWrongKindIsLoggedAndTheOthersStillLoad) {
    // A saved value must have the JSON kind of its property: 1 is refused for the bool and "abc"
    // for the integer. The log gives the property's name, reviveTime, and not the key revive_time.
    SaveRecord(R"({"revive_time":"abc","revive_limit":3,"have_home":1,"daily_win_score":800})");
    CloudConfig::Load();

    EXPECT_TRUE(log->HasPart("[CloudConfig] GetError. Property(reviveTime) Val:abc \n"));
    EXPECT_TRUE(log->HasPart("[CloudConfig] GetError. Property(haveHome) Val:1 \n"));
    EXPECT_EQ(CloudConfig::reviveTime(), 5);
    EXPECT_TRUE(CloudConfig::haveHome());
    EXPECT_EQ(CloudConfig::reviveLimit(), 3);
    EXPECT_EQ(CloudConfig::dailyWinScore(), 800);
    EXPECT_TRUE(log->Has("[CloudConfig] Loaded."));
}

TEST_F(CloudConfigTest, LoadLogsEachValueOnlyWhenDebugging) {
    SaveRecord(R"({"revive_time":7})");
    CloudConfig::Load();
    EXPECT_FALSE(log->HasPart("[CloudConfig] reviveTime (revive_time) = 7"));

    // The flag is read when loading, so a second load in the same run is enough to see the line.
    Settings().debugEnabled = true;
    CloudConfig::Load();
    EXPECT_TRUE(log->Has("[CloudConfig] reviveTime (revive_time) = 7"));
}

TEST_F(CloudConfigTest, RemoteOverlayReachesTheAdSettingsAndIsSaved) {
    // Remote values arrive as texts. "45.5" is parsed to the float 45.5, copied to the ad
    // cool-down and written to the record as a number.
    remote->published = {{"is_time", "45.5"}, {"is_safe_level", "4"}, {"is_focus_enabled", "false"}};
    int fired = 0;
    auto connection = CloudConfig::onUpdateEvent().Connect([&] { ++fired; });
    Overlay();

    EXPECT_TRUE(CloudConfig::updated());
    // Listeners hear of the sync once, not once per changed key.
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(CloudConfig::isCdTime(), 45.5f);
    EXPECT_FLOAT_EQ(Settings().adSettingInfo.adsCoolDownTime, 45.5f);
    EXPECT_EQ(Settings().adSettingInfo.protectionValue, 4);
    EXPECT_FALSE(Settings().adSettingInfo.enableFocusInterstitial);
    EXPECT_TRUE(log->Has("[CloudConfig] Update Remote Config..."));
    EXPECT_TRUE(log->Has("[CloudConfig] isCdTime (is_time) = 45.5"));
    // Properties without a bound key are named in the log and passed over.
    EXPECT_TRUE(log->Has("[CloudConfig] Property(defRotateCount) no CloudPropertyAttribute"));
    EXPECT_TRUE(log->Has("[CloudConfig] Property(bannerEnabled) no CloudPropertyAttribute"));
    EXPECT_DOUBLE_EQ(SavedRecord()["is_time"].get<double>(), 45.5);
    EXPECT_EQ(remote->lastCacheAge, 0.0);
}

// One remote key with its text, and the value expected afterwards. The reader is a function
// because the value must be fetched after the sync, not when the table is built.
struct RemoteValueCase {
    const char* key;
    const char* text;
    std::function<std::string()> read;
    std::string expected;
};

TEST_F(CloudConfigTest, RemoteValuesAreTakenOnlyInThePropertysForm) {
    // Text that does not fit the type leaves the default: "2.5" is no integer, so the limit stays
    // 1, and "maybe" is no bool, so have_home stays true. An empty tag is accepted as it is.
    // Floats are compared in the six-decimal form of std::to_string.
    const std::vector<RemoteValueCase> cases = {
        {"revive_limit", "abc", [] { return std::to_string(CloudConfig::reviveLimit()); }, "1"},
        {"revive_limit", "2.5", [] { return std::to_string(CloudConfig::reviveLimit()); }, "1"},
        {"revive_limit", "0", [] { return std::to_string(CloudConfig::reviveLimit()); }, "0"},
        // Only the low 32 bits of a larger integer are kept: 2^32 + 7.
        {"revive_time", "4294967303", [] { return std::to_string(CloudConfig::reviveTime()); }, "7"},
        {"auto_start_time", "2.5", [] { return std::to_string(CloudConfig::autoStartTime()); }, "2.500000"},
        {"auto_start_time", "soon", [] { return std::to_string(CloudConfig::autoStartTime()); }, "8.000000"},
        {"have_home", "false", [] { return std::string(CloudConfig::haveHome() ? "T" : "F"); }, "F"},
        {"have_home", "0", [] { return std::string(CloudConfig::haveHome() ? "T" : "F"); }, "F"},
        {"have_home", "maybe", [] { return std::string(CloudConfig::haveHome() ? "T" : "F"); }, "T"},
        {"ab_test_tag", "", [] { return CloudConfig::ABTestTag().value_or("<none>"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // Each case needs its own run, because a second sync in the same run would be ignored.
        NewRun();
        remote->published = {{c.key, c.text}};
        Overlay();
        // A refused value and a sync that never ran both leave the default, so this check has to
        // come first.
        ASSERT_TRUE(CloudConfig::updated());
        EXPECT_EQ(c.read(), c.expected);
    }
}

TEST_F(CloudConfigTest, RemoteValuesThatWouldBreakTheGameAreRefusedWithAWarning) {
    // Three cases read the same member, so they share this reader.
    auto interval = [] { return std::to_string(CloudConfig::pushLocalOPTS().intervalTime); };
    // These texts parse but fail the range check of their property, which leaves the default. The
    // last case is the counterpart: an interval of 3600 is in range and is taken. Ranges differ by
    // property: 0 is refused for revive_time, though the test above accepts it for revive_limit.
    const std::vector<RemoteValueCase> cases = {
        // A banner reload every frame, a revive countdown that is over before it starts.
        {"banner_reload_time", "0", [] { return std::to_string(CloudConfig::bannerReloadTime()); }, "30"},
        {"banner_reload_time", "-5", [] { return std::to_string(CloudConfig::bannerReloadTime()); }, "30"},
        {"revive_time", "0", [] { return std::to_string(CloudConfig::reviveTime()); }, "5"},
        {"revive_time", "-2147483648", [] { return std::to_string(CloudConfig::reviveTime()); }, "5"},
        // An interstitial pause that never ends: too big for the property's float.
        {"is_time", "1e39", [] { return std::to_string(CloudConfig::isCdTime()); }, "30.000000"},
        // A reminder date past the end of the calendar.
        {"push_local_opts", R"({"enabled":true,"intervalTime":9223372036854775807})", interval, "86400"},
        {"push_local_opts", R"({"enabled":true,"intervalTime":-86400})", interval, "86400"},
        {"push_local_opts", R"({"enabled":true,"intervalTime":3600})", interval, "3600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        NewRun();
        log->Clear();
        remote->published = {{c.key, c.text}};
        Overlay();
        ASSERT_TRUE(CloudConfig::updated());
        EXPECT_EQ(c.read(), c.expected);
        // The expected text 3600 marks the one accepted case; the others must also have logged a
        // warning.
        if (c.expected != "3600") {
            EXPECT_TRUE(log->HasPart("is out of range"));
        }
    }
}

TEST_F(CloudConfigTest, AbsentRemoteKeysLeaveTheLoadedValues) {
    SaveRecord(R"({"revive_time":7,"is_start":false})");
    CloudConfig::Load();
    // Only revive_limit is published, so 7 and false can come from nowhere but the saved record.
    remote->published = {{"revive_limit", "3"}};
    Overlay();
    EXPECT_EQ(CloudConfig::reviveTime(), 7);
    EXPECT_FALSE(CloudConfig::isStart());
    EXPECT_EQ(CloudConfig::reviveLimit(), 3);
    // An absent text key reads as an empty text.
    EXPECT_EQ(CloudConfig::ABTestTag(), "");
}

TEST_F(CloudConfigTest, PartialGuideOptionsResetTheOtherMembersToTheirDefaults) {
    SaveRecord(R"({"new_guide_opts":"{\"guide2\":false,\"skip\":false}"})");
    CloudConfig::Load();
    // Makes sure that guide2 really starts out false; otherwise its return to true would prove
    // nothing.
    ASSERT_FALSE(CloudConfig::guideOPTS().guide2);

    remote->published = {{"new_guide_opts", R"({"skip":true})"}};
    Overlay();
    // The options are read onto fresh defaults and not onto the loaded ones. The remote text names
    // only skip, so guide2 goes back from false to true.
    GuideOPTS expected;
    expected.skip = true;
    EXPECT_EQ(CloudConfig::guideOPTS(), expected);
}

TEST_F(CloudConfigTest, EmptyOrBrokenOptionTextLeavesTheRecord) {
    SaveRecord(R"({"new_guide_opts":"{\"guide2\":false}","theme_opts":"{\"themeType\":2}"})");
    CloudConfig::Load();
    // Three ways to fail: no text, text that does not parse, and JSON that is not an object.
    // Unlike a partial object, none of them resets the options that were loaded.
    remote->published = {{"new_guide_opts", ""}, {"theme_opts", "{broken"}, {"theme_random_opts", "[1,2]"}};
    Overlay();

    EXPECT_FALSE(CloudConfig::guideOPTS().guide2);
    EXPECT_EQ(CloudConfig::themeOPTS().themeType, 2);
    EXPECT_EQ(CloudConfig::themeRandomOPTS(), ThemeRandomOPTS{});
    // The two unreadable texts are logged with their content.
    EXPECT_TRUE(log->HasPart("[ConfigClass] JsonConvert error. Json:{broken E:"));
    EXPECT_TRUE(log->HasPart("[ConfigClass] JsonConvert error. Json:[1,2] E:"));
    // A bad option text does not stop the sync as a whole.
    EXPECT_TRUE(CloudConfig::updated());
}

TEST_F(CloudConfigTest, ASecondSyncDoesNothing) {
    remote->published = {{"revive_time", "9"}};
    int fired = 0;
    auto connection = CloudConfig::onUpdateEvent().Connect([&] { ++fired; });
    Overlay();
    remote->published = {{"revive_time", "11"}};
    // The active values are replaced as well, so the new text is there to be read without another
    // fetch. If the second sync did anything, the result would be 11.
    remote->active = {{"revive_time", RemoteConfigValue("11")}};

    // The sync is tried both through the wrapper and directly; neither may change the value, fire
    // the event or log again.
    FirebaseRemoteConfig::SyncConfigData();
    CloudConfig::UpdateConfig();
    EXPECT_EQ(CloudConfig::reviveTime(), 9);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(log->Count("[CloudConfig] Update Remote Config..."), 1u);
}

TEST_F(CloudConfigTest, TheTagBecomesAUserPropertyOnlyWhenPresent) {
    for (const char* tag : std::vector<const char*>{"", nullptr, "B"}) {
        // A null pointer stands for an absent key and cannot be printed as text.
        SCOPED_TRACE(tag ? tag : "absent");
        NewRun();
        FirebaseAnalytics::Initialize();
        // The fake outlives the new run, so properties set in an earlier round must be cleared by
        // hand. The published map is emptied for the same reason.
        analytics->userProperties.clear();
        remote->published.clear();
        if (tag) remote->published["ab_test_tag"] = tag;
        Overlay();
        ASSERT_TRUE(CloudConfig::updated());
        if (tag && *tag) {
            EXPECT_EQ(analytics->UserProperty("ABTestTag"), tag);
        } else {
            // Absent and empty look the same from here: neither sets the property.
            EXPECT_FALSE(analytics->UserProperty("ABTestTag"));
        }
    }
}

TEST_F(CloudConfigTest, UnsupportedTypesAndFailingPropertiesAreSkipped) {
    // The setters of the first and third entries share this counter, so a final 1 means that just
    // one of them ran.
    int calls = 0;
    std::vector<CloudProperty> table(3);
    // Each entry holds the property name, key, type, type name, getter and setter.
    table[0] = {"odd",
                "odd_key",
                CloudPropertyType::Unsupported,
                "Vector3",
                [] { return nlohmann::ordered_json(); },
                [&](const nlohmann::ordered_json&) { ++calls; }};
    // Both accessors throw, to show that one failing property does not keep the next from being
    // handled.
    table[1] = {"broken",
                "broken_key",
                CloudPropertyType::Int,
                "Int32",
                []() -> nlohmann::ordered_json { throw std::runtime_error("no value"); },
                [](const nlohmann::ordered_json&) { throw std::runtime_error("cannot assign"); }};
    table[2] = {"fine",
                "fine_key",
                CloudPropertyType::Int,
                "Int32",
                [] { return nlohmann::ordered_json(4); },
                [&](const nlohmann::ordered_json&) { ++calls; }};

    remote->published = {{"odd_key", "1"}, {"broken_key", "2"}, {"fine_key", "3"}};
    // The sync callback is not wired in this test, so the hand-made table can be passed to
    // UpdateProperties directly.
    FirebaseRemoteConfig::Initialize();
    Frames(5);
    CloudConfig::UpdateProperties(table);
    EXPECT_TRUE(log->Has("[CloudConfig] 未支持的属性类型。P:odd T:Vector3"));
    EXPECT_TRUE(log->Has("[CloudConfig] GetError. Property(broken) \ncannot assign"));
    // The published text is 3 but the log says 4: the logged value is read back through the
    // getter, which returns 4 here.
    EXPECT_TRUE(log->Has("[CloudConfig] fine (fine_key) = 4"));
    EXPECT_EQ(calls, 1);

    // The two failures differ when values are collected: the unsupported property keeps its key
    // with null, while the one whose getter throws is left out.
    EXPECT_EQ(CloudConfig::GetValues(table), (nlohmann::ordered_json{{"odd_key", nullptr}, {"fine_key", 4}}));
    EXPECT_TRUE(log->Has("[CloudConfig] GetError. Property(broken) \nno value"));
}

TEST_F(CloudConfigTest, ClearRecordDeletesTheSavedText) {
    CloudConfig::Save();
    CloudConfig::ClearRecord();
    EXPECT_FALSE(store->HasKey("CloudConfig"));
    // Saving and deleting each write the store out, so the deletion does not wait for a later
    // save.
    EXPECT_EQ(store->FlushCount(), 2);
}

TEST_F(CloudConfigTest, DailyWinScoreMayBeWrittenFromOutside) {
    // The setter takes effect at once, without a load or a sync.
    CloudConfig::SetDailyWinScore(750);
    EXPECT_EQ(CloudConfig::dailyWinScore(), 750);
}

}  // namespace
}  // namespace toolkit_test
