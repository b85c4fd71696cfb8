/*
 * Checks how the settings object gets its values: from its constructor, from a JSON record under
 * the resource root, and from its own JSON form. The fixture first drops the defaults that the
 * base fixture installed, so that Get() has to look for a record. A loading test sets the resource
 * root, then calls Get(), and resets the settings before it tries another record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

class AppSettingsTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The base fixture has just installed default settings. Left in place, they would answer
        // Get() and the record would not be read.
        AppSettings::Reset();
    }
    /// An assets folder of the test's own holding `text` as the settings record.
    void UseRecord(const std::string& text) {
        // An output stream does not create missing folders. The stream below is a temporary, so
        // the file is closed at the end of that statement, before Get() can read it.
        std::filesystem::create_directories(TempDir() + "/config");
        std::ofstream(TempDir() + "/config/AppSettings.json") << text;
        engine::Resources::SetRoot(TempDir());
    }
};

TEST_F(AppSettingsTest, ConstructorDefaults) {
    const AppSettings s;
    EXPECT_EQ(s.targetFrameRate, 60);
    EXPECT_TRUE(s.enableGDPR);
    EXPECT_FALSE(s.enableGooglePlayLogin);
    EXPECT_EQ(s.currentPlatformStr(), "GooglePlay");
    ASSERT_EQ(s.gdprCountries.size(), 30u);
    // The first, 25th and last entries pin the order of the list without repeating it.
    EXPECT_EQ(s.gdprCountries.front(), "AT");
    EXPECT_EQ(s.gdprCountries[24], "PY");
    EXPECT_EQ(s.gdprCountries.back(), "IN");
    EXPECT_EQ(s.remoteConfigs, (std::vector<RemoteConfig>{{"IS_TIME", 30.0}, {"IS_LEVEL", 6.0}}));
    EXPECT_EQ(s.dynamicPermissions, std::vector<std::string>{"android.permission.READ_PHONE_STATE"});
    EXPECT_EQ(s.ThinkingDataAppID.size(), 32u);
    EXPECT_EQ(s.adSettingInfo, AdSettingInfo{});
    EXPECT_EQ(AppSettings::adsMediatonStrs[3], std::string("Max(AppLovin)"));
}

TEST_F(AppSettingsTest, PlatformTexts) {
    const std::vector<std::pair<Platform, std::string>> texts = {
        {Platform::PREINSTALLED, "Preinstalled"},
        {Platform::PREINSTALLEDPAI, "PreinstalledPAI"},
        {Platform::GOOGLEPLAY, "GooglePlay"},
        {Platform::APPLESTORE, "AppleStore"},
        {Platform::GETAPPS, "GetApps"},
        {Platform::VIVO, "vivo"},
        {Platform::VIVO_GP, "vivoGP"},
        {Platform::FLAT, "Flat"}};
    for (const auto& [platform, text] : texts) {
        EXPECT_EQ(PlatformText(platform), text);
        // The table is indexed by the enum's numeric value, so a new platform needs its text at
        // the matching position.
        EXPECT_EQ(AppSettings::platformStrs[static_cast<size_t>(platform)], text);
        EXPECT_EQ(PlatformFromName(PlatformName(platform)), platform);
    }
}

TEST_F(AppSettingsTest, TheShippedRecordLoadsByName) {
    engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
    const AppSettings* s = AppSettings::Get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->currentPlatform, Platform::GOOGLEPLAY);
    // The constructor leaves this false, so true proves that the value came from the record.
    EXPECT_TRUE(s->enableGooglePlayLogin);
    EXPECT_TRUE(s->enableFirbaseAnalytics);
    EXPECT_TRUE(s->enableFirbaseRemoteConfig);
    EXPECT_EQ(s->gdprCountries, AppSettings::DefaultGdprCountries());
    EXPECT_EQ(s->ThinkingDataAppID, AppSettings{}.ThinkingDataAppID);
    // A line above Info level would mean that loading the shipped record had something to complain
    // about.
    for (const auto& line : log->Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    // The same pointer comes back: the loaded object is kept between calls.
    EXPECT_EQ(AppSettings::Get(), s);
}

TEST_F(AppSettingsTest, MembersTheRecordLacksOrGetsWrongKeepTheirDefaults) {
    // A platform may be written as a number or as a name: 5 gives VIVO, "FLAT" gives FLAT. A key
    // without a member, such as unknownSwitch, does no harm.
    UseRecord(
        R"({"debugEnabled":true,"targetFrameRate":"fast","currentPlatform":5,"selectAdjustPlatform":"FLAT",
                  "gdprCountries":["DE",3],"remoteConfigs":[{"configName":"IS_TIME","configValue":15}],
                  "adSettingInfo":{"enableBanner":false,"adsCoolDownTime":"long"},"unknownSwitch":true})");
    const AppSettings* s = AppSettings::Get();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->debugEnabled);
    EXPECT_EQ(s->targetFrameRate, 60);
    EXPECT_EQ(s->currentPlatform, Platform::VIVO);
    EXPECT_EQ(s->currentPlatformStr(), "vivo");
    EXPECT_EQ(s->selectAdjustPlatform, Platform::FLAT);
    // One bad element, the 3, refuses the whole list; "DE" is not taken alone.
    EXPECT_EQ(s->gdprCountries, AppSettings::DefaultGdprCountries());
    // A good list replaces the default one instead of merging with it, so the default IS_LEVEL
    // entry is gone.
    EXPECT_EQ(s->remoteConfigs, (std::vector<RemoteConfig>{{"IS_TIME", 15.0}}));
    EXPECT_FALSE(s->adSettingInfo.enableBanner);
    EXPECT_FLOAT_EQ(s->adSettingInfo.adsCoolDownTime, 30.0f);
    EXPECT_TRUE(log->HasPart("[AppSettings] targetFrameRate:"));
    EXPECT_TRUE(log->HasPart("[AppSettings] gdprCountries:"));
    EXPECT_TRUE(log->HasPart("[AdSettingInfo] adsCoolDownTime:"));
}

TEST_F(AppSettingsTest, AMissingOrBrokenRecordCountsAsNone) {
    // The folder is still empty here, so the first case is a record that does not exist. The next
    // two are text that does not parse and valid JSON that is not an object.
    engine::Resources::SetRoot(TempDir());
    EXPECT_EQ(AppSettings::Get(), nullptr);
    AppSettings::Reset();
    UseRecord("{ not json");
    EXPECT_EQ(AppSettings::Get(), nullptr);
    AppSettings::Reset();
    UseRecord("[1]");
    EXPECT_EQ(AppSettings::Get(), nullptr);
}

TEST_F(AppSettingsTest, JsonFormRoundTrips) {
    AppSettings s;
    s.enableGDPR = false;
    s.currentPlatform = Platform::FLAT;
    s.adjustSettings = "AdjustMain";
    s.adSettingInfo.focusInterstitialTime = 2.5f;
    // Going through dump and parse tests the written text, not just the JSON tree in memory.
    const auto back = AppSettings::FromJson(nlohmann::json::parse(s.ToJson().dump()));
    EXPECT_EQ(back.ToJson(), s.ToJson());
    EXPECT_EQ(back.adjustSettings, "AdjustMain");
    EXPECT_TRUE(log->Lines().empty());
}

}  // namespace
}  // namespace toolkit_test
