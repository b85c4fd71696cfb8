/*
 * Checks how resource names turn into files. The fixture makes a temporary folder, points
 * Resources at an assets folder inside it, and the tests write small files there and look them up
 * by name. The root is static state shared by the whole process, so it has to be set before the
 * lookups and reset afterwards. FindRoot is tested apart from that state, through a RootCandidates
 * value that lists where to look.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/TestWorld.h"

namespace fs = std::filesystem;
using engine::Resources;
using engine::RootCandidates;

namespace {

fs::path MakeTempDir() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string of its own and not a
    // literal. The name it picks is unique, which keeps parallel runs apart.
    std::string pattern = (fs::temp_directory_path() / "tavrin-resources-XXXXXX").string();
    return fs::path(mkdtemp(pattern.data()));
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the bytes exactly as given. The stream is a temporary, so the file is
    // flushed and closed by the end of this statement and can be read straight away.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

class ResourcesTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir = MakeTempDir();
        root = dir / "assets";
        fs::create_directories(root);
        Resources::SetRoot(root.string());
    }
    void TearDown() override {
        // Comes before the folder is deleted, so that Resources doesn't carry a root that no
        // longer exists into the next test.
        Resources::Reset();
        fs::remove_all(dir);
        WorldTest::TearDown();
    }
    // Info lines don't count, so a test can demand silence about problems without forbidding
    // ordinary messages.
    bool AnyWarningOrError() const {
        for (const auto& l : log->Lines())
            if (l.level != engine::LogLevel::Info) return true;
        return false;
    }

    // The outer folder, which leaves room for files that lie beside assets and must stay out of
    // reach.
    fs::path dir;
    fs::path root;
};

TEST_F(ResourcesTest, RootIsTheFirstCandidateThatQualifiesInOrder) {
    // Only a path, no file is created: the search derives its places from it. For bin/tavrin these
    // are bin/assets and share/tavrin/assets next to bin.
    const fs::path exe = dir / "bin" / "tavrin";
    const fs::path besideExe = dir / "bin" / "assets";
    const fs::path shareOfExe = dir / "share" / "tavrin" / "assets";
    const fs::path install = dir / "prefix" / "share" / "tavrin" / "assets";
    struct Case {
        const char* name;
        bool explicitRoot, environment, besideExe, shareOfExe, install;
        std::optional<fs::path> expected;
    };
    // Each row drops the winner of the row before and leaves the weaker candidates in place, so it
    // proves the rank of exactly one candidate.
    const Case cases[] = {
        {"explicit wins over everything", true, true, true, true, true, dir / "explicit"},
        {"then the environment", false, true, true, true, true, dir / "env"},
        {"then assets beside the executable", false, false, true, true, true, besideExe},
        {"then ../share/tavrin/assets of the executable", false, false, false, true, true, shareOfExe},
        {"then the install prefix", false, false, false, false, true, install},
        {"nothing found", false, false, false, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // The rows share one temporary folder, so what an earlier row created has to go before
        // this row decides what exists.
        for (const auto& p : {besideExe, shareOfExe, install}) fs::remove_all(p);
        if (c.besideExe) fs::create_directories(besideExe);
        if (c.shareOfExe) fs::create_directories(shareOfExe);
        if (c.install) fs::create_directories(install);
        RootCandidates candidates;
        // The explicit setting and the variable are taken as given, even when the folder is missing.
        if (c.explicitRoot) candidates.explicitRoot = (dir / "explicit").string();
        if (c.environment) candidates.environment = (dir / "env").string();
        candidates.executable = exe.string();
        candidates.installAssets = install.string();
        const auto found = Resources::FindRoot(candidates);
        if (c.expected) {
            ASSERT_TRUE(found) << c.name;
            // Normalized on both sides, so that a result which still contains ".." compares equal
            // to the plain path.
            EXPECT_EQ(fs::path(*found).lexically_normal(), c.expected->lexically_normal()) << c.name;
        } else {
            EXPECT_FALSE(found) << c.name << ": " << found.value_or("");
        }
    }
}

TEST_F(ResourcesTest, SetRootTakesEffectAtOnceAndResetForgetsIt) {
    Write(root / "config" / "GameConfig.json", R"({"a":1})");
    // Loading once under the old root shows that the later change is noticed even for a name that
    // has been answered before.
    ASSERT_TRUE(Resources::LoadJson("GameConfig"));
    const fs::path other = dir / "other";
    Write(other / "config" / "GameConfig.json", R"({"a":2})");
    Resources::SetRoot(other.string());
    EXPECT_EQ(Resources::Root(), other.string());
    EXPECT_EQ((*Resources::LoadJson("GameConfig"))["a"], 2);

    // Without the setting the live search runs (the environment or the executable's places); whatever
    // it finds, it isn't the folder we set before.
    Resources::Reset();
    EXPECT_NE(Resources::Root(), std::optional<std::string>(other.string()));
}

TEST_F(ResourcesTest, NamesFollowTheOneLookupRule) {
    Write(root / "config" / "GameConfig.json", R"({"kind":"config"})");
    Write(root / "data" / "TbBox.csv", "ID,Name\n1,box\n");
    Write(root / "levels" / "AllLevels.txt", "line1\nline2\n");
    Write(root / "ui" / "UIHome.json", R"({"name":"UIHome"})");
    // The contents don't matter here: sounds are only asked for by path.
    Write(root / "audio" / "btnClick.wav", "RIFF");
    Write(root / "audio" / "bgm.ogg", "OggS");
    Write(root / "notes.txt", "at the root");
    // Exact and Both each exist twice, so that a lookup has to choose: the first pair tests the
    // bare name against an added extension, the second one extension against another.
    Write(root / "data" / "Exact", "no extension");
    Write(root / "data" / "Exact.csv", "with extension");
    Write(root / "levels" / "Both.txt", "txt first");
    Write(root / "levels" / "Both.csv", "csv second");

    struct TextCase {
        const char* name;
        std::optional<std::string> expected;
    };
    // TbBox.json finds nothing although TbBox.csv exists: an extension written in the name is kept
    // and not swapped for another.
    const TextCase texts[] = {
        {"Data/TbBox", "ID,Name\n1,box\n"},      // folder matched ignoring case, .csv added
        {"data/TbBox.csv", "ID,Name\n1,box\n"},  // the exact file
        {"AllLevels", "line1\nline2\n"},         // a bare name is searched in the folders too
        {"notes", "at the root"},                // the root is the first place
        {"data/Exact", "no extension"},          // the exact name before any extension
        {"levels/Both", "txt first"},            // extensions in their order
        {"config/GameConfig", R"({"kind":"config"})"},
        {"TbBox.json", std::nullopt},
        {"Nothing", std::nullopt},
    };
    for (const auto& c : texts) EXPECT_EQ(Resources::LoadText(c.name), c.expected) << c.name;

    ASSERT_TRUE(Resources::LoadJson("GameConfig"));
    EXPECT_EQ((*Resources::LoadJson("GameConfig"))["kind"], "config");
    EXPECT_FALSE(Resources::LoadJson("UIHome")) << "records come from config/ only";
    EXPECT_EQ(Resources::SoundPath("btnClick"), (root / "audio" / "btnClick.wav").string());
    EXPECT_EQ(Resources::SoundPath("bgm"), (root / "audio" / "bgm.ogg").string());
    EXPECT_FALSE(Resources::SoundPath("GameConfig")) << "sounds come from audio/ only";
    // Path isn't tied to one kind of resource, so a bare name reaches into audio/ too.
    EXPECT_EQ(Resources::Path("btnClick"), (root / "audio" / "btnClick.wav").string());
    EXPECT_FALSE(AnyWarningOrError()) << "a missing resource is for the caller to log";
}

// Needs a file system that tells case apart, since Data and data must be two folders here.
TEST_F(ResourcesTest, ExactCaseWinsAndOtherwiseTheFirstInNameOrder) {
    Write(root / "Data" / "T.csv", "upper");
    Write(root / "data" / "T.csv", "lower");
    EXPECT_EQ(Resources::LoadText("Data/T"), "upper");
    EXPECT_EQ(Resources::LoadText("data/T"), "lower");
    // DATA matches neither folder exactly, so the first in name order is taken, and capital
    // letters sort before small ones: Data comes before data.
    EXPECT_EQ(Resources::LoadText("DATA/T"), "upper");
    // The rule applies to each part of the name: the folder matches exactly, and the file t then
    // matches T.csv ignoring case.
    EXPECT_EQ(Resources::LoadText("data/t"), "lower");
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetsFolderAreRefused) {
    Write(dir / "secret.txt", "outside");
    Write(root / "config" / "GameConfig.json", "{}");
    // The third name would end up inside the assets folder, yet it is refused as well: a ".." is
    // enough, wherever it leads. The last one hides its ".." behind a zero byte, and the length 22
    // (17 + 1 + 4) is given because the string would otherwise stop at that byte.
    const std::string names[] = {
        "../secret",
        "data/../../secret",
        "config/../GameConfig",
        (dir / "secret.txt").string(),
        "/etc/passwd",
        std::string("config/GameConfig\0../x", 22),
    };
    for (const auto& name : names) {
        // Cleared on every pass, so that a message about an earlier name can't satisfy the checks
        // for this one.
        log->Clear();
        EXPECT_FALSE(Resources::LoadText(name)) << name;
        EXPECT_FALSE(Resources::Path(name)) << name;
        EXPECT_TRUE(log->HasPart("[Resources] refused resource name '")) << name;
        EXPECT_TRUE(log->HasPart("': it leaves the assets folder")) << name;
    }
}

TEST_F(ResourcesTest, TextLosesItsByteOrderMarkAndRecordsMayCarryComments) {
    Write(root / "data" / "TbBom.csv", "\xEF\xBB\xBFID\n1\n");
    EXPECT_EQ(Resources::LoadText("Data/TbBom"), "ID\n1\n");
    // LoadJson admits comments, which ParseJson refuses unless its limits allow them.
    Write(root / "config" / "Commented.json", "// tuned by hand\n{\"a\": 1 /* one */}");
    ASSERT_TRUE(Resources::LoadJson("Commented"));
    EXPECT_EQ((*Resources::LoadJson("Commented"))["a"], 1);
}

TEST_F(ResourcesTest, BrokenRecordIsLoggedAndAnswersNothing) {
    // Cut off before the value, so the file is found but can't be parsed. The caller gets the same
    // empty answer as for a missing record, and the log tells the two apart.
    Write(root / "config" / "Broken.json", "{\"a\": ");
    EXPECT_FALSE(Resources::LoadJson("Broken"));
    EXPECT_TRUE(log->HasPart("[Resources] 'Broken' is not valid JSON"));
}

TEST_F(ResourcesTest, MissingRootAnswersNothingForEveryKind) {
    // SetRoot takes the missing folder as given; the lookups then come back empty and the log says
    // why.
    Resources::SetRoot((dir / "does-not-exist").string());
    EXPECT_FALSE(Resources::LoadText("AllLevels"));
    EXPECT_FALSE(Resources::LoadJson("GameConfig"));
    EXPECT_FALSE(Resources::SoundPath("btnClick"));
    EXPECT_TRUE(log->HasPart("does not exist"));
}
