/*
 * Checks the start-up chain of FirebaseRemoteConfig on a frame-stepped main loop: defaults, one
 * fetch, activation, then the onSyncConfig hook. The first fixture works against the fake in
 * remote, whose completions each need a frame; the second installs FileRemoteConfigService through
 * SetService and tests it both directly and under the same start-up. Some cases go on into
 * CloudConfig::UpdateConfig to see which values reach the record. Frame counts are part of what is
 * checked, since nothing completes without a frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "orvane/platform/ToolkitTest.h"
#include "orvane/remoteconfig/FileRemoteConfigService.h"

namespace toolkit_test {
namespace {

class FirebaseRemoteConfigTest : public ToolkitTest {
  protected:
    int syncs = 0;
    void Start() {
        // Set before Initialize so that no sync can be missed. The lambda captures the fixture and
        // must not be called after the test ends.
        FirebaseRemoteConfig::onSyncConfig = [this] { ++syncs; };
        FirebaseRemoteConfig::Initialize();
    }
};

TEST_F(FirebaseRemoteConfigTest, DefaultsThenOneFreshFetchThenActivation) {
    remote->published = {{"revive_time", "7"}};
    Start();
    EXPECT_TRUE(log->Has("FirebaseRemoteConfig Initialize..."));
    // The fake stores defaults during the call, so they can be inspected before a frame runs; only
    // the completion is still waiting. Values are held as text, and a JSON 30.0 keeps its
    // fraction.
    EXPECT_EQ(remote->defaults.at("IS_TIME").StringValue(), "30.0");
    EXPECT_EQ(remote->defaults.at("IS_LEVEL").StringValue(), "6.0");
    EXPECT_FALSE(FirebaseRemoteConfig::IsReady());

    Frames(1);  // defaults installed
    EXPECT_TRUE(FirebaseRemoteConfig::IsReady());
    EXPECT_FALSE(FirebaseRemoteConfig::HasGotData());
    EXPECT_EQ(remote->fetchCount, 1);
    // Zero means that no cached result is acceptable. The fake starts at -1.0, so this also proves
    // that the argument was passed.
    EXPECT_EQ(remote->lastCacheAge, 0.0);

    // Two frames, because activation is requested from the fetch callback and its own completion
    // is posted for the frame after.
    Frames(2);  // fetched, then activated
    EXPECT_TRUE(FirebaseRemoteConfig::HasGotData());
    EXPECT_EQ(syncs, 1);
    EXPECT_TRUE(log->Has("Remote data loaded and ready for use. Last fetch time 2024-04-10 10:00:00."));

    // Many idle frames, enough to reveal a repeated fetch.
    Frames(120);
    EXPECT_EQ(remote->fetchCount, 1);
}

TEST_F(FirebaseRemoteConfigTest, ReadsAnswerTheirDefaultsUntilDataIsActive) {
    remote->published = {{"title", "Hello"}, {"ratio", "0.5"}, {"on", "yes"}};
    // The variables start with values other than the expected ones, so the checks below prove that
    // a failed read overwrites its output with "", 0, 0.0 or false.
    std::string text = "x";
    int64_t number = 5;
    double real = 5;
    bool flag = true;
    EXPECT_FALSE(FirebaseRemoteConfig::TryGetStringConfig("title", text));
    EXPECT_FALSE(FirebaseRemoteConfig::TryGetLongConfig("ratio", number));
    EXPECT_FALSE(FirebaseRemoteConfig::TryGetDoubleConfig("ratio", real));
    EXPECT_FALSE(FirebaseRemoteConfig::TryGetBoolConfig("on", flag));
    EXPECT_EQ(text, "");
    EXPECT_EQ(number, 0);
    EXPECT_EQ(real, 0.0);
    EXPECT_FALSE(flag);
    EXPECT_EQ(FirebaseRemoteConfig::GetStringConfig("title", "dflt"), "dflt");

    Start();
    Frames(3);
    EXPECT_EQ(FirebaseRemoteConfig::GetStringConfig("title", "dflt"), "Hello");
    EXPECT_DOUBLE_EQ(FirebaseRemoteConfig::GetDoubleConfig("ratio", 1.0), 0.5);
    EXPECT_TRUE(FirebaseRemoteConfig::GetBoolConfig("on", false));
    // Data is active now, yet "0.5" is not a whole number: the long read still fails while the
    // double read of the same text succeeds.
    EXPECT_FALSE(FirebaseRemoteConfig::TryGetLongConfig("ratio", number));
    EXPECT_TRUE(FirebaseRemoteConfig::TryGetDoubleConfig("ratio", real));
    EXPECT_DOUBLE_EQ(real, 0.5);
}

TEST_F(FirebaseRemoteConfigTest, UnsuccessfulFetchIsLoggedOnceAndNeverRetried) {
    // The task itself completes here and only the status reports failure; the next test covers a
    // task that does not complete. Each has its own log message, and neither reaches activation.
    remote->fetchStatus = LastFetchStatus::Failure;
    Start();
    Frames(200);
    EXPECT_TRUE(log->Has("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
    EXPECT_EQ(remote->fetchCount, 1);
    EXPECT_EQ(remote->activateCount, 0);
    EXPECT_FALSE(FirebaseRemoteConfig::HasGotData());
    EXPECT_EQ(syncs, 0);
}

TEST_F(FirebaseRemoteConfigTest, UnfinishedRetrievalStops) {
    remote->fetchCompletes = false;
    Start();
    Frames(5);
    EXPECT_TRUE(log->Has("Retrieval hasn't finished."));
    EXPECT_EQ(remote->activateCount, 0);
    EXPECT_EQ(syncs, 0);
}

TEST_F(FirebaseRemoteConfigTest, SyncRefreshesTheRemoteDefaults) {
    // IS_TIME goes from its default of 30.0 to 12.0. IS_LEVEL is not published, so the sync reads
    // back its default of 6.0.
    remote->published = {{"IS_TIME", "12"}, {"other", "x"}};
    Start();
    Frames(3);
    ASSERT_EQ(syncs, 1);
    EXPECT_EQ(Settings().remoteConfigs[0], (RemoteConfig{"IS_TIME", 12.0}));
    EXPECT_EQ(Settings().remoteConfigs[1], (RemoteConfig{"IS_LEVEL", 6.0}));
}

TEST_F(FirebaseRemoteConfigTest, ADefaultThatIsNotANumberStopsTheSync) {
    // The data does arrive, so HasGotData turns true, but "abc" cannot become the number IS_TIME
    // needs. The update is abandoned as a whole: revive_time stays 5 although a valid 9 was
    // published beside it.
    remote->published = {{"IS_TIME", "abc"}, {"revive_time", "9"}};
    FirebaseRemoteConfig::onSyncConfig = [] { CloudConfig::UpdateConfig(); };
    FirebaseRemoteConfig::Initialize();
    Frames(3);
    EXPECT_TRUE(FirebaseRemoteConfig::HasGotData());
    EXPECT_FALSE(CloudConfig::updated());
    EXPECT_EQ(CloudConfig::reviveTime(), 5);
}

// --- the desktop service ---

class FileRemoteConfigServiceTest : public ToolkitTest {
  protected:
    std::string Write(const std::string& text) {
        const std::string path = TempDir() + "/remote.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Opening it truncates the file, so each call replaces the
        // previous contents.
        std::ofstream(path) << text;
        return path;
    }
    void Use(const std::string& path) {
        // The fixture keeps its own pointer so that a test can call the very object
        // FirebaseRemoteConfig uses.
        service = std::make_shared<FileRemoteConfigService>(path);
        FirebaseRemoteConfig::SetService(service);
    }
    std::shared_ptr<FileRemoteConfigService> service;
};

TEST_F(FileRemoteConfigServiceTest, ServesTheFilesValuesInTheNextFrame) {
    // One value of each JSON kind. The null entry must vanish: "gone" is missing from the key list
    // at the end.
    Use(Write(R"({"revive_time":7,"is_time":45.5,"have_home":false,"ab_test_tag":"B",)"
              R"("new_guide_opts":{"skip":true},"gone":null})"));
    bool fetched = false;
    service->FetchAsync(0.0, [&](RemoteTaskResult) { fetched = true; });
    EXPECT_FALSE(fetched);
    EXPECT_EQ(service->GetLastFetchStatus(), LastFetchStatus::Pending);
    Frames(1);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(service->GetLastFetchStatus(), LastFetchStatus::Success);
    // Fetched values answer only once activated.
    EXPECT_EQ(service->GetValue("revive_time").StringValue(), "");
    bool activated = false;
    service->ActivateAsync([&](RemoteTaskResult) { activated = true; });
    Frames(1);
    ASSERT_TRUE(activated);
    EXPECT_EQ(service->GetValue("revive_time").StringValue(), "7");
    EXPECT_EQ(service->GetValue("is_time").DoubleValue(), 45.5);
    EXPECT_EQ(service->GetValue("have_home").BooleanValue(), false);
    // An object is served as its compact JSON text, which the reader can parse again.
    EXPECT_EQ(service->GetValue("new_guide_opts").StringValue(), R"({"skip":true})");
    EXPECT_EQ(service->Keys(), (std::vector<std::string>{"ab_test_tag", "have_home", "is_time",
                                                         "new_guide_opts", "revive_time"}));
}

TEST_F(FileRemoteConfigServiceTest, ThroughTheStartUpTheFilesValuesReachTheRecord) {
    // Here is_time and new_guide_opts are written as strings, where the previous test used a bare
    // number and an object. Both spellings must give the same result.
    Use(Write(R"({"revive_time":7,"is_time":"45.5","new_guide_opts":"{\"skip\":true}"})"));
    FirebaseRemoteConfig::onSyncConfig = [] { CloudConfig::UpdateConfig(); };
    FirebaseRemoteConfig::Initialize();
    Frames(5);
    ASSERT_TRUE(CloudConfig::updated());
    EXPECT_EQ(CloudConfig::reviveTime(), 7);
    EXPECT_FLOAT_EQ(CloudConfig::isCdTime(), 45.5f);
    EXPECT_TRUE(CloudConfig::guideOPTS().skip);
    // The update also saves the record, so the next run can load 7 without a fetch.
    EXPECT_NE(store->GetString("CloudConfig", "").find(R"("revive_time":7)"), std::string::npos);
}

TEST_F(FileRemoteConfigServiceTest, MissingOrBrokenFileFailsTheFetchAndKeepsTheLoadedValues) {
    struct Case {
        const char* label;
        // A function rather than a string, because the last two cases write to the same file. Were
        // the paths built with the table, the second Write would replace the first text before
        // either case ran.
        std::function<std::string()> path;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"no file set", [] { return std::string(); }, "[RemoteConfig] No remote configuration file is set."},
        {"missing file", [this] { return TempDir() + "/absent.json"; },
         "Cannot read the remote configuration file"},
        {"not JSON", [this] { return Write("revive_time = 7"); }, "is not JSON."},
        {"not an object", [this] { return Write("[7]"); }, "does not hold a JSON object."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NewRun();
        log->Clear();
        // The stored 7 differs from the 5 that reviveTime gives in the test with the bad default,
        // so finding 7 afterwards proves the loaded record survived the failed fetch.
        store->SetString("CloudConfig", R"({"revive_time":7})");
        CloudConfig::Load();
        Use(c.path());
        FirebaseRemoteConfig::onSyncConfig = [] { CloudConfig::UpdateConfig(); };
        FirebaseRemoteConfig::Initialize();
        Frames(5);
        EXPECT_TRUE(log->HasPart(c.warning));
        EXPECT_TRUE(log->Has("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
        EXPECT_FALSE(CloudConfig::updated());
        EXPECT_EQ(CloudConfig::reviveTime(), 7);
    }
}

TEST_F(FileRemoteConfigServiceTest, TheCommandLineWinsOverTheEnvironment) {
    ::setenv("TAVRIN_REMOTE_CONFIG", "/from/env.json", 1);
    // The variable is set while a flag is passed, which proves precedence; the same variable
    // without a flag then proves the fallback.
    EXPECT_EQ(FileRemoteConfigService::ResolvePath(std::string("/from/flag.json")), "/from/flag.json");
    EXPECT_EQ(FileRemoteConfigService::ResolvePath(std::nullopt), "/from/env.json");
    ::unsetenv("TAVRIN_REMOTE_CONFIG");
    EXPECT_EQ(FileRemoteConfigService::ResolvePath(std::nullopt), "");
}

}  // namespace
}  // namespace toolkit_test
