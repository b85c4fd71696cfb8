/*
 * Checks a script's path from text to effect: ParseScript turns lines into numbered commands or a
 * single error, and ScriptRunner plays the commands against a started App. The parse tests need no
 * app; the fixture starts one headless, with a fixed seed, clock and in-memory store, so that
 * times and records can be compared with exact values. Results are read from Run's exit code and
 * error, or from Dump, which hands over some records just once.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include "support/ReturningPlayer.h"

#include <filesystem>

#include "app/App.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Log.h"

using Tavrin::ParseScript;

TEST(ScriptParseTest, BadLinesStopWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nbogus\n", "line 2: unknown command 'bogus'"},
        {"# comment\n\nwait\n", "line 3: expected: wait SECONDS"},
        {"tap 1 x\n", "line 1: 'x' is not a number; expected: tap X Y"},
        {"frames 2.5\n", "line 1: frames needs a whole number of 0 or more"},
        {"drop 0 -1 3\n", "line 1: drop needs whole numbers of 0 or more"},
        {"wait -1\n", "line 1: wait needs a time of 0 seconds or more"},
        {"now tomorrow\n", "line 1: now needs a time like \"2026-12-24 08:00:00\""},
        {"press\n", "line 1: expected: press NODE-PATH"},
        {"drag 0 0 1 1\n", "line 1: expected: drag X1 Y1 X2 Y2 SECONDS"},
    };
    for (const auto& c : cases) {
        auto r = ParseScript(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptParseTest, SoundScriptKeepsEveryCommandWithItsLine) {
    // Covers the lenient side of the syntax: a trailing comment is dropped, quotes keep the space
    // inside a time and are then stripped, leading blanks are ignored, and tap accepts negative
    // coordinates although wait and drop refuse negative numbers.
    auto r =
        ParseScript("wait 1.25 # settle\ndump out.json\nnow \"2026-12-24 08:00:00\"\n  tap 10 -20\nquit\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 5u);
    EXPECT_EQ(r.commands[1].text, "out.json");
    EXPECT_EQ(r.commands[2].text, "2026-12-24 08:00:00");
    EXPECT_EQ(r.commands[3].line, 4);
    EXPECT_EQ(r.commands[3].numbers, (std::vector<double>{10, -20}));
}

class ScriptRunnerTest : public ::testing::Test {
  protected:
    // The process id in dataDir keeps test processes that run side by side out of each other's
    // files. The closing Step puts 1/60 s on the world clock before a test begins, and tests that
    // compare times have to add it.
    void SetUp() override {
        Tavrin::AppOptions o;
        o.headless = true;
        o.inMemoryStore = true;
        o.seed = 1;
        o.skipHome = true;
        o.now = "2026-12-24 08:00:00";
        o.assetsDir = TAVRIN_BUILD_ASSETS;
        o.dataDir = (std::filesystem::temp_directory_path() / ("tavrin-script-" + std::to_string(::getpid()))).string();
        app = std::make_unique<Tavrin::App>(o);
        ASSERT_TRUE(app->Start());
        testing_support::FinishFirstPlayGuide();
        app->Step(1.0 / 60);  // the first scene is in place
    }
    void TearDown() override {
        // The app goes first, so that it no longer exists when its data directory is deleted.
        app.reset();
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                    ("tavrin-script-" + std::to_string(::getpid())));
    }
    std::unique_ptr<Tavrin::App> app;
};

TEST_F(ScriptRunnerTest, WaitAdvancesExactlyAndMovesTheWallClock) {
    Tavrin::ScriptRunner runner(*app);
    // 1.24 s is 74.4 frames of 1/60 s, so whole frames alone would miss the expected time by far
    // more than the 1e-9 tolerance. The two waits add up to 1.25 s, and with the fixture's step
    // the clock stands about 1.27 s after 08:00:00, shown as 08:00:01.
    auto out = runner.Run(ParseScript("wait 1.24\nwait 0.01\n").commands);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_NEAR(app->World().Time(), 1.25 + 1.0 / 60, 1e-9);
    EXPECT_EQ(runner.Dump()["now"], "2026-12-24 08:00:01");
}

TEST_F(ScriptRunnerTest, AnalyticsRecordsOfTheRunReachTheDumpOnce) {
    Tavrin::ScriptRunner runner(*app);
    runner.Run(ParseScript("wait 3\n").commands);
    // Reading the dump takes the analytics records out, so the second Dump finds none. A caller
    // that needs them twice has to keep the first result.
    ASSERT_FALSE(runner.Dump()["analytics"].empty()) << "the start-up records of this run";
    EXPECT_TRUE(runner.Dump()["analytics"].empty());
}

TEST_F(ScriptRunnerTest, ADumpShowsBrokenTextFromTheLogWithReplacementCharacters) {
    Tavrin::ScriptRunner runner(*app);
    std::string printed;
    runner.dumpOutput = [&printed](const std::string& text) { printed += text; };
    // None of these bytes forms valid UTF-8: ff and fe never occur in it, and c3 needs a
    // continuation byte, which 28 is not. The JSON library throws on such text by default, so the
    // dump has to replace it, here with U+FFFD, the bytes EF BF BD.
    engine::Log::Warning("a damaged stored text: \xff\xfe\xc3\x28");
    const auto out = runner.Run(ParseScript("dump\n").commands);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_NE(printed.find("a damaged stored text: \xEF\xBF\xBD"), std::string::npos)
        << printed.substr(0, 200);
}

TEST_F(ScriptRunnerTest, PressAndTapReachButtonsThroughPointerEvents) {
    auto* node = app->World().SceneRoot().CreateChild("Menu")->CreateChild("Play");
    node->SetSizeDelta({200, 100});
    node->SetAnchoredPosition({100, 300});
    node->AddComponent<engine::Image>();
    int clicks = 0;
    auto c = node->AddComponent<engine::Button>()->onClick.Connect([&] { ++clicks; });
    Tavrin::ScriptRunner runner(*app);
    // The press and the tap on the button's own position give one click each. The last tap lands
    // outside the button and must neither click nor fail the run, hence 2 clicks and exit code 0.
    auto out = runner.Run(ParseScript("press Menu/Play\ntap 100 300\ntap -300 0\n").commands);
    EXPECT_EQ(out.exitCode, 0) << out.error;
    EXPECT_EQ(clicks, 2);
    // A missing node shows up when the command runs, not while parsing, so the wait before it is
    // still carried out. The error carries the line within this script, 2.
    out = runner.Run(ParseScript("wait 0.1\npress Menu/Nothing\n").commands);
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_EQ(out.error, "line 2: no node at 'Menu/Nothing'");
}

TEST_F(ScriptRunnerTest, BackOpensAndClosesThePauseMenuOfAGameInPlay) {
    Tavrin::ScriptRunner runner(*app);
    runner.Run(ParseScript("wait 1.5\n").commands);
    ASSERT_EQ(runner.Dump()["game"]["state"], "Playing");
    app->Back();
    // The half second after each Back gives the menu time to open or close before the state is
    // read.
    runner.Run(ParseScript("wait 0.5\n").commands);
    EXPECT_EQ(runner.Dump()["game"]["state"], "Pause");
    app->Back();
    runner.Run(ParseScript("wait 0.5\n").commands);
    EXPECT_EQ(runner.Dump()["game"]["state"], "Playing");
}
