// Recorded games play back to the same board and score; damaged recordings play as far as they are
// sound; the replays folder keeps the last games and the best ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppWiring.h"
#include "app/ReplayFormat.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayRecorder.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "common/Extentions.h"
#include "engine/Random.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/ShapeContainer.h"
#include "support/FakeModules.h"
#include "support/ReturningPlayer.h"

namespace fs = std::filesystem;
using Tavrin::replay::Parse;

namespace {

fs::path Scratch(const std::string& name) {
    return fs::temp_directory_path() / ("tavrin-replay-test-" + std::to_string(::getpid()) + "-" + name);
}

Tavrin::AppOptions Options(const fs::path& dataDir, uint64_t seed) {
    Tavrin::AppOptions o;
    o.headless = true;
    o.inMemoryStore = true;
    o.seed = seed;
    o.skipHome = true;
    o.now = "2026-12-24 08:00:00";
    o.assetsDir = TAVRIN_BUILD_ASSETS;
    o.dataDir = dataDir.string();
    return o;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A bot's classic game on the headless app: random shapes to random fitting cells, now and then a
/// release where the shape does not fit (it goes back), the first revive taken and the second declined.
struct BotGame {
    nlohmann::json finalGame;
    std::string recording;
};

BotGame PlayBotGame(uint64_t seed) {
    const fs::path dir = Scratch("bot" + std::to_string(seed));
    fs::remove_all(dir);
    BotGame result;
    {
        Tavrin::App app(Options(dir, seed));
        EXPECT_TRUE(app.Start());
        testing_support::FinishFirstPlayGuide();
        std::function<void(bool)> revive;
        int offers = 0;
        fakes::ScreensInFront screens;
        screens.real = &app.Wiring().Screens();
        app.Wiring().UseInGameScreens(&screens);
        screens.reviveOffer = [&](std::function<void(bool)> onClose) {
            revive = std::move(onClose);
            ++offers;
        };
        Tavrin::ScriptRunner runner(app);
        engine::RandomGenerator bot(seed * 7919 + 1);
        app.Advance(1.0);
        // The game's end is written in the frame it happens: the settle counts from there, as playback's.
        auto ended = [&] {
            for (const auto& entry : fs::directory_iterator(dir / Tavrin::ReplayRecorder::kFolder))
                if (Parse(ReadAll(entry.path())).ending) return true;
            return false;
        };
        for (int step = 0; step < 4000 && !ended(); ++step) {
            if (!revive && Tavrin::GameGloble::gameState == Tavrin::GameState::Fail) {
                app.Step(app.Options().frameTime);
                continue;
            }
            if (revive) {
                // Answered inside a frame, as the dialog's buttons answer.
                auto* game = Tavrin::BlockGameManager::Instance();
                Tavrin::Extentions::DelayDoAction(
                    *game, 0.5, [answer = std::exchange(revive, nullptr), offers] { answer(offers == 1); });
                app.Advance(0.5 + 2 * app.Options().frameTime);
                continue;
            }
            auto* game =
                Tavrin::BlockGameManager::IsInited() ? Tavrin::BlockGameManager::Instance() : nullptr;
            auto* shapes = game ? game->shapeManager.Get() : nullptr;
            auto* levels = Tavrin::Game::Instance().GetSystem<Tavrin::GameLevelSystem>();
            std::vector<std::string> drops;
            for (int slot = 0; shapes && slot < static_cast<int>(shapes->ContainerCount()); ++slot) {
                const auto* container = shapes->GetContainer(slot);
                Tavrin::ShapeInfo* shape = container ? container->shapeInfo.Get() : nullptr;
                if (!shape) continue;
                for (const auto& [_, placements] : levels->GetCanPlaceShapes({shape->Footprint()}))
                    for (const auto& cells : placements)
                        drops.push_back("drop " + std::to_string(slot) + " " +
                                        std::to_string(cells.front()->CellRowId()) + " " +
                                        std::to_string(cells.front()->CellColumnId()));
                if (bot.Range(0, 8) == 0) drops.push_back("drop " + std::to_string(slot) + " 7 7");
            }
            std::string line = drops.empty() ? "wait 0.5" : drops[size_t(bot.Range(0, int(drops.size())))];
            auto parsed =
                Tavrin::ParseScript(line + "\nwait " + std::to_string(0.05 * bot.Range(0, 10)) + "\n");
            EXPECT_EQ(runner.Run(parsed.commands).exitCode, 0) << line;
        }
        EXPECT_TRUE(ended()) << "seed " << seed;
        for (int i = 0; i < Tavrin::ReplayPlayback::kSettleFrames; ++i) app.Step(app.Options().frameTime);
        result.finalGame = runner.Dump()["game"];
        EXPECT_GE(offers, 1) << "the game ended without a revive offer";
    }
    for (const auto& entry : fs::directory_iterator(dir / Tavrin::ReplayRecorder::kFolder))
        result.recording = ReadAll(entry.path());
    fs::remove_all(dir);
    return result;
}

struct Played {
    Tavrin::ReplayPlayback::Outcome outcome;
    nlohmann::json game;
};

Played PlayBack(const std::string& text) {
    const fs::path dir = Scratch("playback");
    fs::remove_all(dir);
    Played played;
    {
        // Another seed: everything the game draws must come from the recording.
        Tavrin::App app(Options(dir, 999));
        Tavrin::ReplayPlayback playback(app, Parse(text));
        played.outcome = playback.Run();
        if (played.outcome.played) played.game = Tavrin::ScriptRunner(app).Dump()["game"];
    }
    EXPECT_FALSE(fs::exists(dir / Tavrin::ReplayRecorder::kFolder)) << "a playback recorded itself";
    fs::remove_all(dir);
    return played;
}

}  // namespace

TEST(ReplayTest, SeededBotGamesWithRevivesPlayBackToTheSameBoardAndScore) {
    for (uint64_t seed : {3u, 11u, 42u}) {
        const BotGame bot = PlayBotGame(seed);
        ASSERT_FALSE(bot.recording.empty()) << "seed " << seed;
        const auto recording = Parse(bot.recording);
        ASSERT_EQ(recording.problem, "") << bot.recording;
        ASSERT_TRUE(recording.ending);
        EXPECT_EQ(recording.ending->score, bot.finalGame["score"].get<int>());
        const Played played = PlayBack(bot.recording);
        EXPECT_EQ(played.outcome.exitCode, 0) << "seed " << seed;
        EXPECT_TRUE(played.outcome.notes.empty()) << played.outcome.notes.front();
        // The same score, board, slots and pool. Not yet the same play time: playback ends a few tenths of
        // a second later, so cells still breaking in the recorded run may show their next picture.
        for (const char* field : {"score", "bestScore", "slots", "pool", "state", "held"})
            EXPECT_EQ(played.game[field], bot.finalGame[field]) << "seed " << seed << ": " << field;
        for (size_t row = 0; row < bot.finalGame["board"]["cells"].size(); ++row)
            for (size_t col = 0; col < bot.finalGame["board"]["cells"][row].size(); ++col)
                EXPECT_EQ(played.game["board"]["cells"][row][col]["filled"],
                          bot.finalGame["board"]["cells"][row][col]["filled"])
                    << "seed " << seed << " cell " << row << " " << col;
    }
}

TEST(ReplayTest, ARecordingCutAtAnyByteKeepsItsWholeActionsAndPlaysBackToTheLast) {
    const BotGame bot = PlayBotGame(5);
    const auto whole = Parse(bot.recording);
    ASSERT_EQ(whole.problem, "");
    engine::RandomGenerator cuts(17);
    const size_t headerEnd = Tavrin::replay::HeaderText(whole.header).size();
    for (int i = 0; i < 200; ++i) {
        const size_t at = size_t(cuts.Range(int(headerEnd), int(bot.recording.size())));
        const std::string cut = bot.recording.substr(0, at);
        const auto read = Parse(cut);
        // Every line that kept its line end is read; the cut one is not.
        const size_t wholeLines = size_t(std::count(cut.begin(), cut.end(), '\n')) - 5;
        const size_t actions = std::min(wholeLines, whole.actions.size());
        ASSERT_EQ(read.actions.size(), actions) << "cut at " << at;
        EXPECT_EQ(read.problem.empty(), cut.back() == '\n') << "cut at " << at;
    }
    const size_t middle = bot.recording.size() / 2 + 1;
    const Played played = PlayBack(bot.recording.substr(0, middle));
    EXPECT_TRUE(played.outcome.played);
    EXPECT_EQ(played.outcome.exitCode, 3);
    ASSERT_EQ(played.outcome.notes.size(), 1u);
    EXPECT_NE(played.outcome.notes[0].find("damaged"), std::string::npos) << played.outcome.notes[0];
}

TEST(ReplayTest, DamagedOrForeignRecordingsSaySoAndNeverPlayAsIfSound) {
    const std::string header =
        "tavrin-replay 1\nversion 9.9.9\nmode Normal\nstarted 2026-12-24 08:00:00\n"
        "start new 1 2 3 4 5\n";
    struct Case {
        std::string text;
        std::string problem;
        size_t actions;
    };
    const Case cases[] = {
        {header + "10 pick 0\n20 drop 0 3 4\n30 end 7\n", "", 2},
        {header + "10 pick 0\n20 fly 0\n30 end 7\n", "line 7: not understood", 1},
        {header + "10 pick 4\n", "line 6: not understood", 0},
        {header + "20 pick 0\n10 drop 0 1 1\n", "line 7: not understood", 1},
        {header + "10 pick 0\n30 end 7\n40 pick 1\n", "line 8: not understood", 1},
        {header + "10 pick 0\n20 dro", "line 7: cut off before its end", 1},
        {"tavrin-replay 1\nversion 1\n", "the header is incomplete", 0},
        {"PK\x03\x04 garbage\n", "line 1: not understood", 0},
    };
    for (const auto& c : cases) {
        const auto r = Parse(c.text);
        EXPECT_EQ(r.problem, c.problem) << c.text;
        EXPECT_EQ(r.actions.size(), c.actions) << c.text;
    }
    // Another version plays, with a note; a recording from a later format does not play at all.
    auto foreign = PlayBack(header + "30 end 0\n");
    EXPECT_EQ(foreign.outcome.exitCode, 0);
    ASSERT_FALSE(foreign.outcome.notes.empty());
    EXPECT_NE(foreign.outcome.notes[0].find("recorded by tavrin 9.9.9"), std::string::npos);
    auto later = PlayBack("tavrin-replay 2" + header.substr(15) + "30 end 0\n");
    EXPECT_EQ(later.outcome.exitCode, 3);
    EXPECT_FALSE(later.outcome.played);
    // A recording whose end does not match what it plays back to.
    auto wrong = PlayBack(header + "30 end 12345\n");
    EXPECT_EQ(wrong.outcome.exitCode, 1);
    ASSERT_FALSE(wrong.outcome.notes.empty());
    EXPECT_NE(wrong.outcome.notes.back().find("does not play back the same"), std::string::npos);
}

TEST(ReplayTest, TheFolderKeepsTheLastFiftyGamesAndTheTenBest) {
    const fs::path dir = Scratch("prune");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // 80 games, oldest first; scores high for the oldest ten-and-some, a game without an end among them.
    for (int i = 0; i < 80; ++i) {
        std::ofstream out(dir / ("20261224-" + std::to_string(100000 + i) + ".tvr"));
        out << "tavrin-replay 1\n";
        if (i != 3) out << "100 end " << (i < 15 ? 1000 + i : i) << "\n";
    }
    Tavrin::ReplayRecorder::Prune(dir.string(), 50, 10);
    std::set<int> kept;
    for (const auto& entry : fs::directory_iterator(dir))
        kept.insert(std::stoi(entry.path().stem().string().substr(9)) - 100000);
    std::set<int> expected;
    for (int i = 30; i < 80; ++i) expected.insert(i);
    for (int i = 5; i < 15; ++i) expected.insert(i);  // the ten best: 1005 … 1014
    EXPECT_EQ(kept, expected);
    fs::remove_all(dir);
}
