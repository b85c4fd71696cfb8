// Runs the real program headless with a remote-configuration file and reads what it left behind; and
// the example scripts, with the command lines their headers give.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/SqlitePreferenceStore.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Each test runs the program as a child process on a folder of its own, then reads the preference
// database and the analytics file the child left there. The data folder outlives a single run, so
// a second run in the same test starts from what the first one saved.
class RemoteConfigRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               (std::string("tavrin_run_") + info->name() + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override {
        // The error-code overload keeps a failed removal from throwing during tear-down.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string Binary() const { return std::string(TAVRIN_BINARY_DIR) + "/src/tavrin"; }
    fs::path DataDir() const { return dir_ / "data"; }

    fs::path WriteRemote(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path;
    }

    /// Runs the program without a shell, its output kept in a file for the failure message; answers the
    /// exit code (-1 when it could not be started or did not exit normally).
    int Run(const fs::path& remote) {
        return RunProgram({"--headless", "--data-dir", DataDir().string(), "--remote-config", remote.string(),
                           "--seconds", "5", "--assets", TAVRIN_BUILD_ASSETS});
    }

    /// Runs the program with these arguments (see Run).
    int RunProgram(const std::vector<std::string>& arguments) {
        // The program path goes first, as argv[0]; callers pass only what follows it.
        std::vector<std::string> args = {Binary()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        // A locale that names no country, so the privacy rule never holds the start-up.
        std::vector<std::string> env;
        // Copies the environment without the locale variables and without a remote-configuration
        // file set outside, so that only the arguments can name one.
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "LC_", 3) == 0 || std::strncmp(*e, "LANG", 4) == 0 ||
                std::strncmp(*e, "TAVRIN_REMOTE_CONFIG=", 21) == 0)
                continue;
            env.emplace_back(*e);
        }
        env.emplace_back("LC_ALL=C");
        // These pointers lead into the strings of args and env, so both lists must be complete
        // before this point and stay unchanged until the spawn. Each array needs its closing null.
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        output_ = dir_ / "output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The file is appended to, not truncated, so several runs in one test collect in it.
        posix_spawn_file_actions_addopen(&actions, 1, output_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // File actions run in the order they were added: standard error must be duplicated after
        // standard output points to the file, or it would go to the test's own output.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        // A child ended by a signal also gives -1, which no real exit code can equal.
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    std::string Output() const {
        std::ifstream in(output_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Neither failure throws: a missing record gives a null value and unreadable text a discarded
    // one, and both fail an is_object check.
    nlohmann::json SavedCloudConfig() {
        auto store = engine::SqlitePreferenceStore::Open((DataDir() / "preferences.db").string());
        const std::string text = store->GetString("CloudConfig", "");
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
    }

    // A missing file gives an empty list. A line that is not JSON stays in the list as a discarded
    // value, so the caller's check can catch it.
    std::vector<nlohmann::json> AnalyticsLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(DataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }

    fs::path dir_;
    fs::path output_;
};

TEST_F(RemoteConfigRunTest, TheSavedRecordHoldsTheRemoteValuesAndAnalyticsHoldTheStartUp) {
    ASSERT_TRUE(fs::exists(Binary())) << "build the tavrin program first: " << Binary();
    // The values cover a whole number, a fraction, a string and JSON carried inside a string; the
    // last one is a word where a number belongs.
    const fs::path remote =
        WriteRemote("remote.json", R"({"revive_time":7,"is_time":45.5,"daily_win_score":720,
        "ab_test_tag":"run-test","new_guide_opts":"{\"skip\":true}","revive_limit":"many"})");
    ASSERT_EQ(Run(remote), 0) << Output();

    const nlohmann::json saved = SavedCloudConfig();
    ASSERT_TRUE(saved.is_object()) << Output();
    EXPECT_EQ(saved["revive_time"], 7);
    EXPECT_DOUBLE_EQ(saved["is_time"].get<double>(), 45.5);
    EXPECT_EQ(saved["daily_win_score"], 720);
    EXPECT_EQ(saved["ab_test_tag"], "run-test");
    // A value not of the property's form leaves the default.
    EXPECT_EQ(saved["revive_limit"], 1);
    // The option is saved as text that itself holds JSON, hence the second parse.
    ASSERT_TRUE(saved["new_guide_opts"].is_string());
    EXPECT_EQ(nlohmann::json::parse(saved["new_guide_opts"].get<std::string>())["skip"], true);

    const auto lines = AnalyticsLines();
    ASSERT_FALSE(lines.empty()) << Output();
    // Each matching record overwrites its flag, so the last one for a property decides.
    bool channel = false, tag = false;
    for (const auto& line : lines) {
        ASSERT_TRUE(line.is_object());
        for (const char* member : {"kind", "name", "parameters", "time"})
            EXPECT_TRUE(line.contains(member)) << line;
        if (line["kind"] == "user_property" && line["name"] == "channel")
            channel = line["parameters"]["value"] == "vivo";
        if (line["kind"] == "user_property" && line["name"] == "ABTestTag")
            tag = line["parameters"]["value"] == "run-test";
    }
    EXPECT_TRUE(channel) << "no start-up user property in analytics.jsonl";
    EXPECT_TRUE(tag) << "the remote A/B tag did not reach analytics";
}

TEST_F(RemoteConfigRunTest, ABrokenRemoteFileKeepsTheValuesOfTheRunBefore) {
    ASSERT_TRUE(fs::exists(Binary())) << "build the tavrin program first: " << Binary();
    // This run must come first: it stores the 7 that the broken file has to leave in place.
    ASSERT_EQ(Run(WriteRemote("good.json", R"({"revive_time":7})")), 0) << Output();
    ASSERT_EQ(SavedCloudConfig()["revive_time"], 7) << Output();

    ASSERT_EQ(Run(WriteRemote("broken.json", "revive_time = 9")), 0) << Output();
    EXPECT_EQ(SavedCloudConfig()["revive_time"], 7);
    EXPECT_NE(Output().find("FetchComplete was unsuccessful"), std::string::npos) << Output();
}

}  // namespace

namespace {

/// The words of a command line, with double quotes around words that hold spaces.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // Here `any` marks that a word has begun, so repeated spaces add no empty words while a pair
    // of quotes does. The line a "b c" "" splits into a, then b c, then an empty word.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    // The last word has no space after it to push it.
    if (any) words.push_back(word);
    return words;
}

}  // namespace

TEST_F(RemoteConfigRunTest, TheExampleScriptsRunOnAnEmptyDataFolderAsTheirHeadersSay) {
    const fs::path scripts = fs::path(TAVRIN_SOURCE_ASSETS).parent_path() / "tests" / "scenario" / "scripts";
    for (const char* name : {"three_drops.txt", "clear_line.txt"}) {
        SCOPED_TRACE(name);
        std::ifstream in(scripts / name);
        std::string line, command;
        // Takes the first line that starts with the prefix. The prefix is 11 characters long, so
        // what remains is the arguments without the program name, which RunProgram adds itself.
        while (std::getline(in, line) && command.empty())
            if (line.rfind("#   tavrin ", 0) == 0) command = line.substr(11);
        ASSERT_FALSE(command.empty()) << "no command line in the header";
        // Each script starts without the saves of the one before; the folder itself is gone, not
        // just emptied.
        fs::remove_all(DataDir());
        std::vector<std::string> args;
        // The placeholder becomes this test's data folder, and a word naming a file beside the
        // script becomes its full path, since the child does not run in that folder. Other words
        // pass unchanged.
        for (const std::string& word : Words(command)) {
            if (word == "NEW-EMPTY-DIR")
                args.push_back(DataDir().string());
            else if (fs::exists(scripts / word))
                args.push_back((scripts / word).string());
            else
                args.push_back(word);
        }
        args.insert(args.end(), {"--assets", TAVRIN_BUILD_ASSETS});
        ASSERT_EQ(RunProgram(args), 0) << Output();
        // The last dump of the run: the three drops are on the board, no guide in the way.
        const std::string output = Output();
        // Finds the last line that is only an opening brace; the +1 below skips the line break
        // before it. With no match the whole output is parsed, which covers a dump starting on the
        // very first line.
        const size_t last = output.rfind("\n{\n");
        const auto dump =
            nlohmann::json::parse(last == std::string::npos ? output : output.substr(last + 1), nullptr, false);
        ASSERT_TRUE(dump.is_object()) << output;
        EXPECT_EQ(dump["scene"], "Game");
        EXPECT_GE(dump["game"]["score"].get<int>(), 10);
        EXPECT_EQ(dump["game"]["state"], "Playing");
        // Runs append to this file, so without the removal the first script's dump could be taken
        // for the second's.
        fs::remove(output_);
    }
}
