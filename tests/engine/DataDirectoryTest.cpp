/*
 * Checks how the data folder is resolved from the environment or an explicit setting, and which
 * file names it accepts. The environment, the setting and the log sinks are shared by the whole
 * process, so the fixture saves the variables, points HOME into a fresh temporary folder and puts
 * the variables back afterwards. Captured log lines show whether a refusal was reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/SqlitePreferenceStore.h"

namespace fs = std::filesystem;
using engine::DataDirectory;

namespace {

// Copies the value, since the pointer from getenv may not survive a later setenv; nullopt means
// unset, which differs from set but empty.
std::optional<std::string> GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void PutEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

class DataDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedXdg = GetEnv("XDG_DATA_HOME");
        savedHome = GetEnv("HOME");
        std::string pattern = (fs::temp_directory_path() / "tavrin-data-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so the path is read from
        // pattern only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        home = root / "home";
        xdg = root / "xdg";
        PutEnv("HOME", home.string());
        PutEnv("XDG_DATA_HOME", std::nullopt);
        DataDirectory::Set("");
        log = std::make_shared<engine::CaptureLogSink>();
        engine::Log::ClearSinks();
        engine::Log::AddSink(log);
    }

    void TearDown() override {
        DataDirectory::Set("");
        PutEnv("XDG_DATA_HOME", savedXdg);
        PutEnv("HOME", savedHome);
        engine::Log::ClearSinks();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    std::optional<std::string> savedXdg;
    std::optional<std::string> savedHome;
    fs::path root, home, xdg;
    std::shared_ptr<engine::CaptureLogSink> log;
};

TEST_F(DataDirectoryTest, ResolvesFromTheEnvironmentAndCreatesTheFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> xdgValue;  // "@" stands for the absolute test folder
        bool expectXdg;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", std::string("@"), true},
        {"XDG_DATA_HOME unset", std::nullopt, false},
        {"XDG_DATA_HOME empty", std::string(""), false},
        {"XDG_DATA_HOME relative", std::string("relative/data"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both trees go before each case, so that the folder found below was created by Get in
        // this case and not by an earlier one.
        fs::remove_all(xdg);
        fs::remove_all(home);
        std::optional<std::string> value = c.xdgValue;
        if (value && *value == "@") value = xdg.string();
        PutEnv("XDG_DATA_HOME", value);
        // A usable variable gives its own folder plus the application's name; unset, empty and
        // relative values all fall back to .local/share under HOME.
        const fs::path expected = c.expectXdg ? xdg / "tavrin" : home / ".local" / "share" / "tavrin";
        EXPECT_FALSE(fs::exists(expected));
        EXPECT_EQ(DataDirectory::Get(), expected.string());
        EXPECT_TRUE(fs::is_directory(expected));
        EXPECT_EQ(DataDirectory::File("preferences.db"), (expected / "preferences.db").string());
    }
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(DataDirectoryTest, SettingOverridesTheEnvironmentUntilCleared) {
    PutEnv("XDG_DATA_HOME", xdg.string());
    DataDirectory::Set((root / "custom").string());
    EXPECT_EQ(DataDirectory::Get(), (root / "custom").string());
    EXPECT_TRUE(fs::is_directory(root / "custom"));
    DataDirectory::Set("");
    EXPECT_EQ(DataDirectory::Get(), (xdg / "tavrin").string());
}

TEST_F(DataDirectoryTest, RelativeSettingIsFixedAgainstTheFolderItWasGivenIn) {
    const fs::path before = fs::current_path();
    fs::current_path(root);
    DataDirectory::Set("given-relative");
    // Going back before Get is what matters here: the path must have been made absolute in Set, or
    // it would resolve against the wrong folder.
    fs::current_path(before);
    EXPECT_EQ(DataDirectory::Get(), (root / "given-relative").string());
    EXPECT_TRUE(fs::is_directory(root / "given-relative"));
}

TEST_F(DataDirectoryTest, FileRefusesAnythingButAPlainName) {
    const fs::path folder = home / ".local" / "share" / "tavrin";
    for (const char* good : {"preferences.db", "...", "..hidden", "a.b.c", "with space"})
        EXPECT_EQ(DataDirectory::File(good), (folder / good).string()) << good;
    EXPECT_TRUE(log->Lines().empty());

    // The explicit length of 3 keeps the zero byte and the b after it; built from a plain literal
    // the name would be just a.
    const std::string bad[] = {
        "", ".", "..", "../escape", "a/b", "/etc/passwd", "sub/", "..\\up", std::string("a\0b", 3)};
    for (const std::string& name : bad) {
        log->Clear();
        EXPECT_EQ(DataDirectory::File(name), "") << name;
        EXPECT_TRUE(
            log->Has("[DataDirectory] refused file name '" + name + "': it must be a plain file name"))
            << name;
    }
    // The folder's parent is where ../escape would have landed.
    EXPECT_FALSE(fs::exists(home / ".local" / "share" / "escape"));
}

TEST_F(DataDirectoryTest, PreferenceStoreOpensInTheDataFolder) {
    PutEnv("XDG_DATA_HOME", xdg.string());
    {
        auto store = engine::SqlitePreferenceStore::Open(DataDirectory::File("preferences.db"));
        ASSERT_NE(dynamic_cast<engine::SqlitePreferenceStore*>(store.get()), nullptr);
        store->SetInt("a", 1);
    }
    // The inner scope has already released the store.
    EXPECT_TRUE(fs::is_regular_file(xdg / "tavrin" / "preferences.db"));
}

}  // namespace
