/*
 * Checks the backend that writes analytics as one JSON object per line. The first test goes
 * through GameAnalytics and so covers the order in which start-up writes its lines; the others
 * call the backend directly after switching collection on. Together they cover appending across
 * runs, moving a full file aside and reporting a file that cannot be opened or written. Files are
 * read back with Lines(), failures are read from the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "orvane/analytics/JsonLinesAnalyticsBackend.h"
#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

class JsonLinesAnalyticsBackendTest : public ToolkitTest {
  protected:
    // Each line is parsed on its own, so a broken one throws and fails the test. A file that
    // cannot be opened gives an empty vector.
    std::vector<nlohmann::json> Lines(const std::string& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(JsonLinesAnalyticsBackendTest, EventsPropertiesAndCrashLinesShareOneFile) {
    const std::string path = TempDir() + "/analytics.jsonl";
    FirebaseAnalytics::SetBackend(std::make_shared<JsonLinesAnalyticsBackend>(path));
    GameAnalytics::OnCustomEvent("scene_loading");
    GameAnalytics::OnCustomEvent("daily_end", {"isWin", true, "score", 640, "ratio", 0.5});
    // Both events are still waiting in the cache. The 90 s move the clock from 10:00:00 to
    // 10:01:30, the time expected on the user property written during start-up.
    clock->Advance(90);

    GameAnalytics::Initialize();
    Frames(1);
    ASSERT_TRUE(FirebaseAnalytics::IsInitialized());
    GameAnalytics::CrashlyticsLog("ErrorRevenue. USD=12");

    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 4u);
    // The channel property comes first although the events were logged earlier, because
    // initialization sets it before it sends the cache.
    EXPECT_EQ(lines[0], (nlohmann::json{{"kind", "user_property"},
                                        {"name", "channel"},
                                        {"parameters", {{"value", "vivo"}}},
                                        {"time", "2024-04-10 10:01:30"}}));
    EXPECT_EQ(lines[1]["kind"], "event");
    EXPECT_EQ(lines[1]["name"], "scene_loading");
    EXPECT_EQ(lines[1]["parameters"], nlohmann::json::object());
    // The flag is text by now, while 640 and 0.5 stay JSON numbers.
    EXPECT_EQ(lines[2]["parameters"], (nlohmann::json{{"isWin", "True"}, {"score", 640}, {"ratio", 0.5}}));
    EXPECT_EQ(lines[3]["kind"], "crash_log");
    EXPECT_EQ(lines[3]["parameters"]["message"], "ErrorRevenue. USD=12");
}

TEST_F(JsonLinesAnalyticsBackendTest, AppendsToWhatEarlierRunsWrote) {
    const std::string path = TempDir() + "/analytics.jsonl";
    for (int run = 0; run < 2; ++run) {
        // The backend is destroyed at the end of each pass, so the second one opens a file that
        // already has a line and must add to it.
        JsonLinesAnalyticsBackend backend(path);
        backend.SetAnalyticsCollectionEnabled(true);
        backend.LogEvent("run", {{"n", int64_t(run)}});
    }
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["parameters"]["n"], 1);
}

TEST_F(JsonLinesAnalyticsBackendTest, AFileThatCannotBeOpenedIsReportedOnce) {
    JsonLinesAnalyticsBackend backend(TempDir() + "/no/such/folder/analytics.jsonl");
    backend.SetAnalyticsCollectionEnabled(true);
    backend.LogEvent("a", {});
    backend.LogEvent("b", {});
    // Two events fail, yet one line is logged: the report must not repeat with every event.
    EXPECT_EQ(log->Lines().size(), 1u);
    EXPECT_TRUE(log->HasPart("analytics are not written"));
}

TEST_F(JsonLinesAnalyticsBackendTest, AFullFileMovesAsideAndANewOneStarts) {
    const std::string path = TempDir() + "/analytics.jsonl";
    const std::string rotated = TempDir() + "/analytics.1.jsonl";
    EXPECT_EQ(JsonLinesAnalyticsBackend::RotatedPath(path), rotated);
    JsonLinesAnalyticsBackend backend(path);
    backend.SetAnalyticsCollectionEnabled(true);
    const std::string big(100000, 'x');
    // Twice the number of whole 100000-byte texts that fit into one file, plus five; a limit of
    // 1000000 would give 10 * 2 + 5 = 25. The JSON around each text makes a line longer still, so
    // two files cannot hold them all.
    const long lines = JsonLinesAnalyticsBackend::kMaxFileBytes / 100000 * 2 + 5;
    for (long i = 0; i < lines; ++i) backend.LogEvent("big", {{"text", big}, {"n", int64_t(i)}});
    for (const auto& file : {path, rotated}) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        // The limit covers the last line too, so the file has to move aside before a write that
        // would pass it.
        EXPECT_LE(std::filesystem::file_size(file), size_t(JsonLinesAnalyticsBackend::kMaxFileBytes)) << file;
    }
    const auto now = Lines(path);
    ASSERT_FALSE(now.empty());
    EXPECT_EQ(now.back()["parameters"]["n"], lines - 1) << "the newest line is in the current file";
    // No line may be lost at the change of files: if the old file ends with n = 17, the current
    // one starts with 18.
    EXPECT_EQ(Lines(rotated).back()["parameters"]["n"], now.front()["parameters"]["n"].get<long>() - 1);
}

TEST_F(JsonLinesAnalyticsBackendTest, AWriteThatFailsIsReportedOnce) {
    // On Linux this device opens normally but refuses each write for lack of space, which tests a
    // failed write and not a failed open. Systems without it skip the test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to write to";
    JsonLinesAnalyticsBackend backend("/dev/full");
    backend.SetAnalyticsCollectionEnabled(true);
    backend.LogEvent("a", {});
    backend.LogEvent("b", {});
    EXPECT_EQ(log->Lines().size(), 1u);
    EXPECT_TRUE(log->HasPart("[Analytics] Cannot write '/dev/full'"));
}

}  // namespace
}  // namespace toolkit_test
