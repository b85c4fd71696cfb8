// Recorded games play back to the same final state dump; damaged recordings play as far as they are
// sound; the replays folder keeps the last games and the best ones.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppWiring.h"
#include "app/GameReplays.h"
#include "app/ReplayFormat.h"
#include "app/ReplayLauncher.h"
#include "app/ReplayPlayback.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayViewer.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "common/Extentions.h"
#include "csvdata/TbJourney.h"
#include "engine/InputSystem.h"
#include "engine/Random.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapeInfo.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/data/JourneyRecord.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/ShapeContainer.h"
#include "game/rules/Board.h"
#include "game/ui/GameTopUI.h"
#include "orvane/ads/AdManager.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "props/PropManager.h"
#include "support/FakeModules.h"
#include "support/ReturningPlayer.h"
#include "ui/UIGameOver.h"
#include "uiframe/UISystem.h"

namespace fs = std::filesystem;
using Tavrin::replay::Parse;

namespace {

/// The one data folder of a test's games and their playbacks, one after the other: the dump names it.
fs::path GameFolder() {
    return fs::temp_directory_path() / ("tavrin-replay-test-" + std::to_string(::getpid()));
}

Tavrin::AppOptions Options(uint64_t seed, bool inMemoryStore = true) {
    Tavrin::AppOptions o;
    o.headless = true;
    o.inMemoryStore = inMemoryStore;
    o.seed = seed;
    o.skipHome = true;
    o.now = "2026-12-24 08:00:00";
    o.assetsDir = TAVRIN_BUILD_ASSETS;
    o.dataDir = GameFolder().string();
    o.skipHome = true;
    return o;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The state at the end of a game and the recording it left.
struct Finished {
    nlohmann::json dump;
    std::string recording;
};

enum class BotMode { Classic, Daily, Journey };

/// A bot playing on the headless app through the driver's pointer: random shapes to random fitting
/// cells, now and then a shape dragged back to its slot, the rotate prop switched on and a shape turned,
/// the one-block prop, a pause and its resume, one restart from the pause menu; the first revive taken
/// and the second declined, both answered inside a frame as the dialog's buttons answer.
class Bot {
  public:
    Bot(Tavrin::App& app, uint64_t seed) : app_(app), runner_(app), rng_(seed * 7919 + 1) {
        screens_.real = &app.Wiring().Screens();
        app.Wiring().UseInGameScreens(&screens_);
        screens_.reviveOffer = [this](std::function<void(bool)> onClose) {
            revive_ = std::move(onClose);
            ++offers;
        };
    }
    ~Bot() { app_.Wiring().UseInGameScreens(nullptr); }
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Plays until the game ends (at most `moves` moves), then lets it settle as a playback does.
    void PlayToTheEnd(int moves = 4000) {
        for (int step = 0; step < moves && !Ended(); ++step) Move();
        EXPECT_TRUE(Ended()) << Tavrin::GameStateName(Tavrin::GameGloble::gameState);
        for (int i = 0; i < Tavrin::ReplayPlayback::kSettleFrames; ++i) app_.Step(app_.Options().frameTime);
    }

    /// One move, or one frame while the game cannot be played.
    void Move() {
        using Tavrin::GameGloble;
        using Tavrin::GameState;
        if (revive_) {
            auto* game = Tavrin::BlockGameManager::Instance();
            Tavrin::Extentions::DelayDoAction(
                *game, 0.5, [answer = std::exchange(revive_, nullptr), n = offers] { answer(n == 1); });
            app_.Advance(0.5 + 2 * app_.Options().frameTime);
            return;
        }
        if (GameGloble::gameState != GameState::Playing) {
            app_.Step(app_.Options().frameTime);
            return;
        }
        const std::vector<std::string> drops = Drops();
        // A board without a move waits for its game over (a daily one stays in play meanwhile).
        if (drops.empty()) return Run("wait 0.5\n");
        const int choice = rng_.Range(0, 24);
        if (choice == 0 && pauses_ < 3) return Pause();
        if (choice == 1) return SwitchProp(true);
        if (choice == 2) return SwitchProp(false);
        if (choice == 3) return DragBack();
        Run(drops[size_t(rng_.Range(0, int(drops.size())))] + "\nwait " +
            std::to_string(0.05 * rng_.Range(0, 10)) + "\n");
    }

    /// A press on the centre of `node`, then a little wait.
    void Tap(const engine::Node* node) {
        if (!node) return;
        const engine::Vec2 at = node->WorldRect().Center();
        Run("tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 0.3\n");
    }

    /// Pauses and leaves the game for the home screen with the pause menu's home button.
    void LeaveThroughThePauseMenu() {
        auto* topBar = app_.World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
        ASSERT_TRUE(topBar && topBar->btnPause.Get() && topBar->btnHomeBig.Get());
        Tap(topBar->btnPause->GetNode());
        Tap(topBar->btnHomeBig->GetNode());
        app_.Advance(2.0);
    }

    bool Ended() const { return !app_.Recorder()->LastEndedFile().empty(); }
    std::string Recording() const { return ReadAll(app_.Recorder()->LastEndedFile()); }
    nlohmann::json Dump() { return runner_.Dump(); }

    int offers = 0;
    int turns = 0;
    int propSwitches = 0;
    int restarts = 0;
    /// Whether a prop button without props left is answered by watching its video.
    bool watchVideos = false;
    /// Whether the bot drops where the most lines complete (a journey bot plays for its target).
    bool greedy = false;
    int videos = 0;

  private:
    void Run(const std::string& script) {
        auto parsed = Tavrin::ParseScript(script);
        ASSERT_EQ(parsed.error, "") << script;
        EXPECT_EQ(runner_.Run(parsed.commands).exitCode, 0) << script;
    }

    Tavrin::BlockShapeManager* Shapes() const {
        auto* game = Tavrin::BlockGameManager::IsInited() ? Tavrin::BlockGameManager::Instance() : nullptr;
        return game ? game->shapeManager.Get() : nullptr;
    }

    /// A slot with a shape, chosen at random (-1 when all are empty).
    int AnySlot() {
        std::vector<int> slots;
        Tavrin::BlockShapeManager* shapes = Shapes();
        for (int slot = 0; shapes && slot < static_cast<int>(shapes->ContainerCount()); ++slot)
            if (shapes->GetContainer(slot)->shapeInfo.Get()) slots.push_back(slot);
        return slots.empty() ? -1 : slots[size_t(rng_.Range(0, int(slots.size())))];
    }

    void Pause() {
        auto* topBar = app_.World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
        if (!topBar || !topBar->btnPause.Get()) return;
        ++pauses_;
        Tap(topBar->btnPause->GetNode());
        if (restarts == 0 && topBar->btnRestart.Get() && rng_.Range(0, 2) == 0) {
            ++restarts;
            Tap(topBar->btnRestart->GetNode());
            // A restarted journey level shows its goal again, and touches wait for it.
            Run(Tavrin::GameGloble::gameMode == Tavrin::GameMode::ThemeJourney ? "wait 4\n" : "wait 1\n");
        } else {
            Tap(topBar->btnPause->GetNode());
        }
    }

    /// Switches a prop (rotate or one-block) by its button; with the rotate prop on, turns a shape.
    void SwitchProp(bool rotate) {
        Tavrin::PropManager* props = Tavrin::PropManager::Existing();
        Tavrin::UIPropButton* button =
            props ? (rotate ? props->propRotate.Get() : props->propOneBlock.Get()) : nullptr;
        if (!button) return;
        // With none left the button offers a video instead.
        if (button->ownCount == 0 && !button->isEnabled) {
            if (watchVideos) WatchVideo(*button);
            return;
        }
        ++propSwitches;
        Tap(button->GetNode());
        if (!rotate || !button->isEnabled) return;
        const int slot = AnySlot();
        if (slot < 0) return;
        ++turns;
        Tap(Shapes()->GetContainer(slot)->GetNode());
    }

    /// Asks the prop's button for a video and, when the simulated network shows one, watches it to its
    /// reward and closes it as a player does.
    void WatchVideo(const Tavrin::UIPropButton& button) {
        // Without one ready the button only says so.
        if (!Orvane::Toolkits::AdManager::IsRewardedVideoReady(true)) return;
        Tap(button.GetNode());
        const engine::Node* ad = app_.World().PersistentRoot().FindChild("[SimulatedAd]");
        if (!ad || !ad->ActiveInHierarchy()) return;
        ++videos;
        Run("wait 15.2\npress Persistent/[SimulatedAd]/BtnClose\nwait 0.3\n");
    }

    /// Picks a shape up and lets go of it beside its slot: it goes back.
    void DragBack() {
        const int slot = AnySlot();
        if (slot < 0) return;
        const engine::Vec2 at = Shapes()->GetContainer(slot)->GetNode()->WorldRect().Center();
        Run("drag " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.x + 40) +
            " " + std::to_string(at.y - 80) + " 0.3\nwait 0.2\n");
    }

    /// Every drop of a slot's shape onto a cell where it fits; for a greedy bot only the best ones.
    std::vector<std::string> Drops() {
        Tavrin::BlockShapeManager* shapes = Shapes();
        auto* levels = Tavrin::Game::Instance().GetSystem<Tavrin::GameLevelSystem>();
        const Tavrin::BlockBoardManager* board = Tavrin::BlockGameManager::Instance()->boardManager.Get();
        const int side = Tavrin::BoardSideCells(board->nowBoardSize);
        Tavrin::rules::BoardBits filled = 0;
        for (const Tavrin::Block* cell : board->allBlocks)
            if (cell->isFilled) filled |= Tavrin::rules::Bit(cell->rowID * side + cell->columnID);
        std::vector<std::string> drops;
        size_t best = 0;
        for (int slot = 0; shapes && slot < static_cast<int>(shapes->ContainerCount()); ++slot) {
            Tavrin::ShapeInfo* shape = shapes->GetContainer(slot)->shapeInfo.Get();
            if (!shape) continue;
            for (const auto& [_, placements] : levels->GetCanPlaceShapes({shape->Footprint()}))
                for (const auto& cells : placements) {
                    std::vector<int> covered;
                    Tavrin::rules::BoardBits after = filled;
                    for (const auto* cell : cells) {
                        covered.push_back(cell->CellRowId() * side + cell->CellColumnId());
                        after |= Tavrin::rules::Bit(covered.back());
                    }
                    std::vector<Tavrin::rules::Line> lines;
                    Tavrin::rules::Board::CompletedLines(side, after, covered, lines);
                    // Lines first, then a snug fit: sides against walls or filled cells.
                    size_t worth = lines.size() * 1000;
                    for (int at : covered) {
                        const int row = at / side, column = at % side;
                        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                            const int r = row + dr, c = column + dc;
                            worth += r < 0 || c < 0 || r >= side || c >= side ||
                                     (after & Tavrin::rules::Bit(r * side + c)) != 0;
                        }
                    }
                    if (greedy && worth < best) continue;
                    if (greedy && worth > best) {
                        best = worth;
                        drops.clear();
                    }
                    drops.push_back("drop " + std::to_string(slot) + " " +
                                    std::to_string(cells.front()->CellRowId()) + " " +
                                    std::to_string(cells.front()->CellColumnId()));
                }
        }
        return drops;
    }

    Tavrin::App& app_;
    fakes::ScreensInFront screens_;
    Tavrin::ScriptRunner runner_;
    engine::RandomGenerator rng_;
    std::function<void(bool)> revive_;
    int pauses_ = 0;
};

/// Props the player holds, stored before the game core exists, as a returning player's are. With some
/// the buttons switch the props; without, they offer a video.
void GiveProps(int rotate = 3, int oneBlock = 2) {
    Tavrin::StorageData<int>(Tavrin::GameModel::MakeKey("RotateNum"), 0).SetValue(rotate);
    Tavrin::StorageData<int>(Tavrin::GameModel::MakeKey("OneBlockNum"), 0).SetValue(oneBlock);
}

/// What a bot plays from a fresh store.
struct BotGame {
    uint64_t seed = 1;
    BotMode mode = BotMode::Classic;
    int rotate = 3, oneBlock = 2;
    /// A prop button without props is answered by watching its video.
    bool videos = false;
    /// Journey: the table row of the level, the wins in a row before it (with the supply option below,
    /// three or more bring the shuffled bag), and the moves played before the level is left through the
    /// pause menu and started again from home, where it goes on from the board it was left with.
    int journeyRow = 1;
    int oncePassNum = 0;
    int movesBeforeLeaving = 0;
    /// Remote-configuration values the run has (as a run's saved values are read), and a file of them
    /// its remote configuration serves.
    nlohmann::json remote = nlohmann::json::object();
    std::optional<std::string> remoteFile = {};
};

/// The theme journey's first theme open on the test's clock, its supply chosen by the win streak; no
/// interstitials around the levels (the bot does not close ads).
void OpenJourney() {
    Orvane::Toolkits::CloudConfig::LoadProperties(
        Orvane::Toolkits::CloudConfig::Properties(),
        {{"theme_opts", R"({"themeType":1,"beginTime":"2026-12-01T00:00:00",)"
                        R"("endTime":"2026-12-31T23:59:59","openDate":"DEC 2026"})"},
         {"theme_random_opts", R"({"randomType":2,"ValueN":3,"ValueM":3})"},
         {"is_level", 0},
         {"is_start", false}});
}

/// Starts the journey level of `row` as its map node does, and waits for its goal to leave the screen.
void StartJourneyLevel(Tavrin::App& app, int row) {
    ASSERT_TRUE(Tavrin::GameGloble::StartJourneyLevel(CsvData::TbJourneyList::GetData(row)));
    app.Advance(4.0);
    ASSERT_EQ(Tavrin::GameGloble::gameMode, Tavrin::GameMode::ThemeJourney);
}

/// Starts the journey's current theme, with the win streak given, and its level of `row`.
void StartJourney(Tavrin::App& app, const BotGame& what) {
    Tavrin::JourneyRecord& record = Tavrin::GameGloble::journeyRecord();
    record.CheckNowTheme();
    EXPECT_TRUE(record.nowTheme());
    record.oncePassNum = what.oncePassNum;
    StartJourneyLevel(app, what.journeyRow);
}

/// A run on the store on disk that starts the journey level, plays a few moves and leaves it through the
/// pause menu, which keeps it in the journey record.
void LeaveAJourneyLevel(const BotGame& what) {
    Tavrin::App app(Options(what.seed + 100, false));
    ASSERT_TRUE(app.Start());
    testing_support::FinishFirstPlayGuide();
    GiveProps(what.rotate, what.oneBlock);
    OpenJourney();
    Bot bot(app, what.seed + 100);
    app.Advance(1.0);
    StartJourney(app, what);
    for (int i = 0; i < what.movesBeforeLeaving; ++i) bot.Move();
    bot.LeaveThroughThePauseMenu();
    EXPECT_TRUE(Tavrin::GameGloble::journeyRecord().recordData) << "the level left was not kept";
    app.Shutdown();
}

/// A bot's game from a fresh store: classic, or the daily challenge of the clock's day or a journey
/// level started from the first classic game (a journey level left in an earlier run goes on).
Finished PlayBotGame(const BotGame& what) {
    fs::remove_all(GameFolder());
    Finished result;
    const uint64_t seed = what.seed;
    const bool resumes = what.movesBeforeLeaving > 0;
    if (resumes) LeaveAJourneyLevel(what);
    {
        Tavrin::AppOptions options = Options(seed, !resumes);
        options.remoteConfig = what.remoteFile;
        Tavrin::App app(options);
        EXPECT_TRUE(app.Start());
        if (!resumes) {
            testing_support::FinishFirstPlayGuide();
            GiveProps(what.rotate, what.oneBlock);
        }
        if (what.mode == BotMode::Journey) OpenJourney();
        Orvane::Toolkits::CloudConfig::LoadProperties(Orvane::Toolkits::CloudConfig::Properties(),
                                                      what.remote);
        Bot bot(app, seed);
        bot.watchVideos = what.videos;
        bot.greedy = what.mode == BotMode::Journey;
        app.Advance(1.0);
        if (what.mode == BotMode::Journey) {
            StartJourney(app, what);
            EXPECT_EQ(Tavrin::GameGloble::nowJourneyFromRecord, resumes);
        }
        if (what.mode == BotMode::Daily) {
            EXPECT_TRUE(Tavrin::GameGloble::StartDailyChallenge(engine::WallClock::Today(), "calendar"));
            app.Advance(1.0);
            EXPECT_EQ(Tavrin::GameGloble::gameMode, Tavrin::GameMode::DailyChallenge);
        }
        bot.PlayToTheEnd();
        result.dump = bot.Dump();
        result.recording = bot.Recording();
        if (what.mode == BotMode::Classic) {
            EXPECT_GE(bot.offers, 1) << "seed " << seed << ": the game ended without a revive offer";
            EXPECT_GT(bot.propSwitches, 0) << "seed " << seed;
        }
        if (what.videos) {
            EXPECT_GT(bot.videos, 0) << "seed " << seed << ": no video was watched";
        }
    }
    fs::remove_all(GameFolder());
    return result;
}

Finished PlayBotGame(uint64_t seed, BotMode mode) {
    return PlayBotGame(BotGame{.seed = seed, .mode = mode});
}

struct Played {
    Tavrin::ReplayPlayback::Outcome outcome;
    nlohmann::json dump;
    size_t actionsPlayed = 0;
    /// Remote values the playback ran with.
    int reviveLimit = 0;
    int reviveTime = 0;
    bool themeOpen = false;
};

/// Plays `text` back headless; with `untilFrame`, goes on to that frame of the app, so that the dump
/// compares with one taken there.
Played PlayBack(const std::string& text, uint64_t untilFrame = 0) {
    fs::remove_all(GameFolder());
    Played played;
    {
        // Another seed: everything the game draws must come from the recording.
        Tavrin::App app(Options(999));
        Tavrin::ReplayPlayback playback(app, Parse(text));
        if (playback.Begin())
            while (playback.PlayFrame()) {
            }
        played.outcome = playback.Result();
        played.actionsPlayed = playback.ActionsPlayed();
        while (played.outcome.played && app.World().FrameCount() < untilFrame)
            app.Step(app.Options().frameTime);
        if (played.outcome.played) played.dump = Tavrin::ScriptRunner(app).Dump();
        played.reviveLimit = Orvane::Toolkits::CloudConfig::reviveLimit();
        played.reviveTime = Orvane::Toolkits::CloudConfig::reviveTime();
        played.themeOpen = Orvane::Toolkits::CloudConfig::themeOPTS().IsOpen();
    }
    EXPECT_FALSE(fs::exists(GameFolder() / Tavrin::ReplayRecorder::kFolder)) << "a playback recorded itself";
    fs::remove_all(GameFolder());
    return played;
}

/// `fetched`: the game's run fetched remote values. `playedOut`, when given, receives the playback.
void ExpectSameGame(const Finished& original, const std::string& what, bool fetched = false,
                    Played* playedOut = nullptr) {
    const auto recording = Parse(original.recording);
    ASSERT_EQ(recording.problem, "") << original.recording;
    ASSERT_TRUE(recording.ending) << what;
    // A daily game or journey level ends when its target is met: the last line points may come after.
    if (recording.header.mode == "Normal") {
        EXPECT_EQ(recording.ending->score, original.dump["game"]["score"].get<int>()) << what;
    } else {
        EXPECT_LE(recording.ending->score, original.dump["game"]["score"].get<int>()) << what;
    }
    const Played played = PlayBack(original.recording, original.dump["frame"].get<uint64_t>());
    if (playedOut) *playedOut = played;
    // The driver's notes on its own commands (a pick-up that missed) are the bot's, not the game's; what
    // the app's start logs about the player's earlier runs comes before the game and from the store.
    // A playback shows no video for a prop the recording says a video won: the ad network's records of
    // the video (its show, its impression, its reward) are the ad's, not the game's.
    nlohmann::json expected = original.dump;
    auto& log = expected["log"];
    log.erase(std::remove_if(log.begin(), log.end(),
                             [](const nlohmann::json& line) {
                                 const auto text = line.get<std::string>();
                                 return text.starts_with("[Script]") || text.starts_with("NewUserCheck:") ||
                                        (text.starts_with("Firebase LogEvent ad_impression") &&
                                         text.find("ad_format=Rewarded") != std::string::npos);
                             }),
              log.end());
    auto& analytics = expected["analytics"];
    analytics.erase(std::remove_if(analytics.begin(), analytics.end(),
                                   [](const nlohmann::json& record) {
                                       const auto name = record["name"].get<std::string>();
                                       return name == "RewardedVideoShowed" ||
                                              name == "RewardedVideoRewardedEvent" ||
                                              (name == "ad_impression" &&
                                               record["parameters"].value("ad_format", "") == "Rewarded");
                                   }),
                    analytics.end());
    // A playback fetches no remote values (the recording has them): a fetch the game's run made is the
    // run's.
    nlohmann::json got = played.dump;
    if (fetched)
        for (nlohmann::json* dump : {&expected, &got}) {
            auto& lines = (*dump)["log"];
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const nlohmann::json& line) {
                                           const auto text = line.get<std::string>();
                                           return text.starts_with("[CloudConfig] ") ||
                                                  text.starts_with("[RemoteConfig] ") ||
                                                  text.starts_with("FetchComplete was unsuccessful") ||
                                                  text.starts_with("Remote data loaded and ready for use");
                                       }),
                        lines.end());
        }
    EXPECT_EQ(played.outcome.exitCode, 0) << what;
    EXPECT_TRUE(played.outcome.notes.empty()) << what << ": " << played.outcome.notes.front();
    EXPECT_EQ(got, expected) << what << ": " << nlohmann::json::diff(expected, got).dump(1);
}

/// The recording with its start state changed by `change`.
std::string WithStartState(const std::string& recording, const std::function<void(nlohmann::json&)>& change) {
    const size_t at = recording.find("\nstate ") + 7;
    const size_t end = recording.find('\n', at);
    nlohmann::json state = nlohmann::json::parse(recording.substr(at, end - at));
    change(state);
    return recording.substr(0, at) + state.dump() + recording.substr(end);
}

/// How many action lines of that kind the recording holds.
size_t CountOf(const std::string& recording, const std::string& word) {
    size_t n = 0;
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string frame, what;
        in >> frame >> what;
        n += what == word ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(ReplayTest, SeededBotGamesWithRevivesPropsPausesAndRestartsPlayBackToTheSameDump) {
    size_t turns = 0, props = 0, pauses = 0, restarts = 0;
    for (uint64_t seed : {3u, 11u, 42u, 77u}) {
        const Finished game = PlayBotGame(seed, BotMode::Classic);
        ExpectSameGame(game, "seed " + std::to_string(seed));
        turns += CountOf(game.recording, "turn");
        props += CountOf(game.recording, "prop");
        pauses += CountOf(game.recording, "pause");
        restarts += CountOf(game.recording, "restart");
    }
    // The games did what the test is about.
    EXPECT_GT(turns, 0u);
    EXPECT_GT(props, 0u);
    EXPECT_GT(pauses, 0u);
    EXPECT_GT(restarts, 0u);
}

TEST(ReplayTest, APropWonByWatchingAVideoPlaysBackToTheSameDump) {
    const Finished game = PlayBotGame({.seed = 13, .rotate = 2, .oneBlock = 0, .videos = true});
    const std::string& text = game.recording;
    const size_t grant = text.find("@timers grant oneblock\n");
    ASSERT_NE(grant, std::string::npos) << text;
    // The game went on after the video: shapes were picked up and dropped.
    EXPECT_NE(text.find(" drop ", grant), std::string::npos);
    ExpectSameGame(game, "video");
}

TEST(ReplayTest, ThePlaybackHasTheRemoteValuesTheGameHad) {
    // Two revives a game: the bot takes the first and declines the second, which a playback on the
    // default of one would never offer.
    const Finished game = PlayBotGame({.seed = 3, .remote = {{"revive_limit", 2}}});
    EXPECT_EQ(CountOf(game.recording, "revive"), 2u);
    Played played;
    ExpectSameGame(game, "two revives", false, &played);
    EXPECT_EQ(played.reviveLimit, 2);

    // The same value served as the game's remote configuration (it arrives before the first game).
    const fs::path file = fs::temp_directory_path() / ("tavrin-replay-remote-" + std::to_string(::getpid()));
    std::ofstream(file) << R"({"revive_limit": 2})";
    const Finished fetched = PlayBotGame({.seed = 3, .remoteFile = file.string()});
    fs::remove(file);
    EXPECT_NE(Parse(fetched.recording).header.state.find("\"revive_limit\":2"), std::string::npos);
    EXPECT_EQ(CountOf(fetched.recording, "revive"), 2u);
    ExpectSameGame(fetched, "two revives fetched", true);
}

TEST(ReplayTest, ADailyGamePlaysBackToTheSameDump) {
    for (uint64_t seed : {5u, 8u}) {
        const Finished game = PlayBotGame(seed, BotMode::Daily);
        EXPECT_NE(game.recording.find("mode DailyChallenge 2026-12-24 calendar\n"), std::string::npos)
            << game.recording.substr(0, 200);
        ExpectSameGame(game, "daily, seed " + std::to_string(seed));
    }
}

TEST(ReplayTest, JourneyLevelsWonLostAndResumedPlayBackToTheSameDump) {
    struct Case {
        const char* what;
        BotGame game;
        bool won;
    };
    const Case cases[] = {
        {"won", {.seed = 1, .mode = BotMode::Journey, .journeyRow = 1}, true},
        {"lost, on the shuffled bag of a winning run",
         {.seed = 5, .mode = BotMode::Journey, .journeyRow = 2, .oncePassNum = 3},
         false},
        {"resumed", {.seed = 7, .mode = BotMode::Journey, .journeyRow = 1, .movesBeforeLeaving = 6}, false},
    };
    for (const Case& c : cases) {
        const Finished game = PlayBotGame(c.game);
        const auto header = Parse(game.recording).header;
        EXPECT_EQ(header.mode, "ThemeJourney") << c.what;
        const auto row = CsvData::TbJourneyList::GetData(c.game.journeyRow);
        EXPECT_EQ(header.level, std::to_string(row->ID) + " " + std::to_string(row->LevelId)) << c.what;
        EXPECT_EQ(header.resumed, c.game.movesBeforeLeaving > 0) << c.what;
        EXPECT_EQ(game.dump["game"]["score"].get<int>() >= row->TargetScore, c.won)
            << c.what << ": score " << game.dump["game"]["score"];
        EXPECT_EQ(game.dump["journey"]["randomType"], c.game.oncePassNum >= 3 ? 0 : 1) << c.what;
        ExpectSameGame(game, std::string("journey, ") + c.what);
        if (!header.resumed) continue;
        // Without its journey record the level cannot go on from where it was left: it says so.
        const Played damaged = PlayBack(WithStartState(
            game.recording, [](nlohmann::json& state) { state["journey"] = "{\"recordData\":"; }));
        EXPECT_EQ(damaged.outcome.exitCode, 3);
        ASSERT_FALSE(damaged.outcome.notes.empty());
        EXPECT_NE(damaged.outcome.notes.back().find("the journey record is damaged"), std::string::npos)
            << damaged.outcome.notes.back();
    }
}

TEST(ReplayTest, AJourneyLevelBegunHoursIntoItsRunStartsEarlierInThePlaybackAndPlaysTheSame) {
    const Finished game = PlayBotGame({.seed = 1, .mode = BotMode::Journey, .journeyRow = 1});
    std::string late = game.recording;
    const size_t at = late.find("\nat ") + 4;
    late.replace(at, late.find(' ', at) - at, "999999");
    const Played played = PlayBack(late);
    EXPECT_EQ(played.outcome.exitCode, 0);
    EXPECT_LT(played.dump["frame"].get<uint64_t>(), 999999u);
    EXPECT_EQ(played.dump["game"]["score"], game.dump["game"]["score"]);
    EXPECT_EQ(played.dump["game"]["board"], game.dump["game"]["board"]);
}

TEST(ReplayTest, AResumedGamePlaysBackFromTheSavedGameItsHeaderHolds) {
    fs::remove_all(GameFolder());
    Finished resumed;
    {
        // The first run plays a few drops and stops; its board is saved in the store on disk.
        Tavrin::App app(Options(21, false));
        ASSERT_TRUE(app.Start());
        testing_support::FinishFirstPlayGuide();
        GiveProps();
        Bot bot(app, 21);
        app.Advance(1.0);
        for (int i = 0; i < 6; ++i) bot.Move();
        app.Shutdown();
    }
    {
        Tavrin::App app(Options(22, false));
        ASSERT_TRUE(app.Start());
        Bot bot(app, 22);
        app.Advance(1.0);
        ASSERT_NE(app.Recorder()->CurrentFile(), "");
        bot.PlayToTheEnd();
        resumed.dump = bot.Dump();
        resumed.recording = bot.Recording();
    }
    fs::remove_all(GameFolder());
    const auto header = Parse(resumed.recording).header;
    EXPECT_TRUE(header.resumed);
    EXPECT_NE(header.state.find("\"saved\""), std::string::npos) << header.state;
    ExpectSameGame(resumed, "resumed");
}

TEST(ReplayTest, WatchedWithItsKeysAndStrayTouchesARecordingStillEndsTheSame) {
    const Finished game = PlayBotGame(3, BotMode::Classic);
    fs::remove_all(GameFolder());
    nlohmann::json dump;
    {
        Tavrin::App app(Options(999));
        Tavrin::ReplayPlayback playback(app, Parse(game.recording));
        ASSERT_TRUE(playback.Begin());
        Tavrin::ReplayViewer viewer(app, playback);
        viewer.Attach();
        engine::InputSystem& input = app.World().Input();
        const double window = 1.0 / 60.0;
        auto advance = [&](int frames) {
            for (int i = 0; i < frames; ++i) viewer.Advance(window);
        };
        advance(120);
        EXPECT_EQ(playback.FramesPlayed(), 120u);
        // Space pauses: nothing of the game moves until it goes on.
        input.QueueAction(engine::InputAction::Confirm);
        advance(1);
        ASSERT_TRUE(viewer.Paused());
        const uint64_t pausedAt = playback.FramesPlayed();
        advance(30);
        EXPECT_EQ(playback.FramesPlayed(), pausedAt);
        // Right plays up to the next action and stays paused.
        const size_t actions = playback.ActionsPlayed();
        input.QueueAction(engine::InputAction::Right);
        advance(1);
        EXPECT_EQ(playback.ActionsPlayed(), actions + 1);
        EXPECT_GT(playback.FramesPlayed(), pausedAt);
        EXPECT_TRUE(viewer.Paused());
        input.QueueAction(engine::InputAction::Confirm);
        input.QueueAction(engine::InputAction::Slot3);
        advance(1);
        EXPECT_FALSE(viewer.Paused());
        EXPECT_EQ(viewer.Speed(), 4);
        // 4×: four recorded frames a window frame.
        const uint64_t before = playback.FramesPlayed();
        advance(10);
        EXPECT_EQ(playback.FramesPlayed(), before + 40);
        input.QueueAction(engine::InputAction::Slot2);
        advance(1);
        EXPECT_EQ(viewer.Speed(), 2);
        // A press on the pause button, and one on a slot, do not reach the game.
        auto* topBar = app.World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
        ASSERT_TRUE(topBar && topBar->btnPause.Get());
        auto* slots = Tavrin::BlockGameManager::Instance()->shapeManager.Get();
        for (const engine::Node* node : {topBar->btnPause->GetNode(), slots->GetContainer(0)->GetNode()}) {
            const engine::Vec2 at = input.GetScreen().CanvasToScreen(node->WorldRect().Center());
            input.QueuePointerDown(7, at);
            advance(1);
            input.QueuePointerUp(7, at);
            advance(1);
        }
        EXPECT_FALSE(topBar->isPause);
        // The keys above would pick up, drop and choose slots in a game: the final state shows they did not.
        input.QueueAction(engine::InputAction::Slot1);
        advance(1);
        EXPECT_EQ(viewer.Speed(), 1);
        for (int i = 0; i < 100000 && !viewer.Finished(); ++i) viewer.Advance(window);
        ASSERT_TRUE(viewer.Finished());
        EXPECT_EQ(playback.Result().exitCode, 0);
        while (app.World().FrameCount() < game.dump["frame"].get<uint64_t>())
            app.Step(app.Options().frameTime);
        dump = Tavrin::ScriptRunner(app).Dump();
    }
    fs::remove_all(GameFolder());
    EXPECT_EQ(dump["game"], game.dump["game"])
        << nlohmann::json::diff(game.dump["game"], dump["game"]).dump(1);
}

TEST(ReplayTest, WatchAgainOnTheGameOverScreenPlaysTheGameThatJustEnded) {
    fs::remove_all(GameFolder());
    Tavrin::AppOptions options = Options(31);
    options.program = TAVRIN_BINARY_DIR "/src/tavrin";
    nlohmann::json ended;
    std::string played, notes;
    {
        Tavrin::App app(options);
        ASSERT_TRUE(app.Start());
        testing_support::FinishFirstPlayGuide();
        GiveProps();
        Bot bot(app, 31);
        app.Advance(1.0);
        bot.PlayToTheEnd();
        ended = bot.Dump()["game"];
        auto* panel = UIFrame::UISystem::Instance()->FindUI<Tavrin::UIGameOver>();
        ASSERT_TRUE(panel && panel->IsShowing());
        ASSERT_TRUE(panel->btnWatchAgain.Get() && panel->btnWatchAgain->GetNode()->ActiveInHierarchy());
        bot.Tap(panel->btnWatchAgain->GetNode());
        // The game's own program plays it, headless as this run is, and prints its dump to a file.
        const pid_t playback = app.Replays()->Launcher().LastPlayback();
        ASSERT_GT(playback, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(playback, &status, 0), playback);
        const fs::path folder = GameFolder() / Tavrin::ReplayRecorder::kFolder;
        played = ReadAll(folder / "watched.json");
        notes = ReadAll(folder / "watched.log");
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << notes;
        EXPECT_EQ(panel->IsShowing(), true) << "the game stays where it was";
    }
    fs::remove_all(GameFolder());
    nlohmann::json dump = nlohmann::json::parse(played, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << played.substr(0, 500);
    EXPECT_EQ(dump["game"], ended) << nlohmann::json::diff(ended, dump["game"]).dump(1);
}

TEST(ReplayTest, TheProgramPlaysARecordingHeadlessToItsDumpOrItsScriptAndExitsWithWhatWentWrong) {
    const Finished journey = PlayBotGame({.seed = 1, .mode = BotMode::Journey, .journeyRow = 1});
    const Finished game = PlayBotGame(11, BotMode::Classic);
    const auto ending = Parse(game.recording).ending;
    ASSERT_TRUE(ending);
    const fs::path folder = GameFolder();
    fs::create_directories(folder);
    std::ofstream(folder / "journey.tvr") << journey.recording;
    // Remote values the playback must not fetch over the recording's.
    std::ofstream(folder / "remote.json") << R"({"revive_limit": 0, "theme_opts": "{}"})";
    ::setenv("TAVRIN_REMOTE_CONFIG", (folder / "remote.json").c_str(), 1);
    std::string wrong = game.recording;
    const std::string endLine = " end " + std::to_string(ending->score) + "\n";
    wrong.replace(wrong.find(endLine), endLine.size(), " end 123456\n");
    std::ofstream(folder / "game.tvr") << game.recording;
    std::ofstream(folder / "wrong.tvr") << wrong;
    std::ofstream(folder / "cut.tvr")
        << game.recording.substr(0, game.recording.find('\n', game.recording.size() / 2));
    std::ofstream(folder / "score.txt") << "wait 0.5\n";
    std::ofstream(folder / "dump.txt") << "dump\n";
    struct Case {
        const char* recording;
        const char* script;
        int exitCode;
        bool dump;
        const char* note;
    };
    const Case cases[] = {
        {"game.tvr", nullptr, 0, true, ""},
        // A script runs where the playback ended, instead of the dump (a dump in it prints one).
        {"game.tvr", "score.txt", 0, false, ""},
        {"game.tvr", "dump.txt", 0, true, ""},
        {"wrong.tvr", nullptr, 1, true, "does not play back the same"},
        {"cut.tvr", nullptr, 3, true, "damaged"},
        {"journey.tvr", nullptr, 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recording) + (c.script ? std::string(" with ") + c.script : ""));
        Tavrin::ReplayLauncher::Setup setup{.program = TAVRIN_BINARY_DIR "/src/tavrin",
                                            .headless = true,
                                            .outputFile = (folder / "out.txt").string(),
                                            .logFile = (folder / "log.txt").string(),
                                            .extraArguments = {"--assets", TAVRIN_BUILD_ASSETS}};
        if (c.script)
            setup.extraArguments.insert(setup.extraArguments.end(),
                                        {"--script", (folder / c.script).string()});
        Tavrin::ReplayLauncher launcher(setup);
        ASSERT_TRUE(launcher.Watch((folder / c.recording).string()));
        int status = 0;
        ASSERT_EQ(::waitpid(launcher.LastPlayback(), &status, 0), launcher.LastPlayback());
        const std::string out = ReadAll(folder / "out.txt");
        const std::string log = ReadAll(folder / "log.txt");
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
        const auto dump = nlohmann::json::parse(out, nullptr, false);
        EXPECT_EQ(!out.empty() && dump.is_object(), c.dump) << out.substr(0, 300);
        if (c.exitCode == 0 && c.dump) {
            // The dump comes where the playback settled, a little before the bot's: the play screen's
            // time goes on after the end.
            nlohmann::json expected =
                (std::string(c.recording) == "journey.tvr" ? journey : game).dump["game"];
            nlohmann::json got = dump["game"];
            expected.erase("playTime");
            got.erase("playTime");
            EXPECT_EQ(got, expected) << nlohmann::json::diff(expected, got).dump(1);
        }
        EXPECT_NE(log.find(c.note), std::string::npos)
            << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
        EXPECT_EQ(log.find("[CloudConfig] Update Remote Config"), std::string::npos);
    }
    ::unsetenv("TAVRIN_REMOTE_CONFIG");
    fs::remove_all(folder);
}

TEST(ReplayTest, ARecordingCutAtAnyByteKeepsItsWholeActionsAndPlaysBackToTheLast) {
    const Finished games[] = {PlayBotGame(5, BotMode::Classic),
                              PlayBotGame({.seed = 1, .mode = BotMode::Journey, .journeyRow = 1})};
    for (const Finished& game : games) {
        const std::string& text = game.recording;
        const auto whole = Parse(text);
        SCOPED_TRACE(whole.header.mode);
        ASSERT_EQ(whole.problem, "");
        engine::RandomGenerator cuts(17);
        const size_t headerEnd = Tavrin::replay::HeaderText(whole.header).size();
        ASSERT_EQ(text.substr(0, headerEnd), Tavrin::replay::HeaderText(whole.header));
        for (int i = 0; i < 200; ++i) {
            const size_t at = size_t(cuts.Range(int(headerEnd), int(text.size())));
            const std::string cut = text.substr(0, at);
            // Every action whose line kept its line end is read; the cut line is not.
            size_t actions = 0;
            std::istringstream lines(cut.substr(headerEnd, cut.rfind('\n') + 1 - headerEnd));
            for (std::string line; std::getline(lines, line);)
                if (line.find(" frames ") == std::string::npos && line.find(" end ") == std::string::npos)
                    ++actions;
            const auto read = Parse(cut);
            ASSERT_EQ(read.actions.size(), actions) << "cut at " << at;
            EXPECT_EQ(read.problem.empty(), cut.back() == '\n') << "cut at " << at;
        }
        // Cut inside a line: its line end is gone. The playback goes up to the action before.
        const std::string cut = text.substr(0, text.find('\n', text.size() / 2));
        const Played played = PlayBack(cut);
        EXPECT_TRUE(played.outcome.played);
        EXPECT_EQ(played.outcome.exitCode, 3);
        EXPECT_EQ(played.actionsPlayed, Parse(cut).actions.size());
        EXPECT_GT(played.actionsPlayed, 0u);
        ASSERT_EQ(played.outcome.notes.size(), 1u);
        EXPECT_NE(played.outcome.notes[0].find("damaged"), std::string::npos) << played.outcome.notes[0];
    }
}

TEST(ReplayTest, DamagedOrForeignRecordingsSaySoAndNeverPlayAsIfSound) {
    const std::string header =
        "tavrin-replay 2\nversion 9.9.9\nmode Normal\nstarted 2026-12-24 08:00:00\nat 31 0.5 1798099200500\n"
        "start new 1 2 3 4 5\nstate {}\n";
    struct Case {
        std::string text;
        std::string problem;
        size_t actions;
    };
    const Case cases[] = {
        {header + "1 frames 0.016x9\n10@input pick 0\n20 drop 0 3 4\n20@timers revive yes\n21 grant "
                  "rotate\n30 end 7\n",
         "", 4},
        {header + "10 pick 0\n20 fly 0\n30 end 7\n", "line 9: not understood", 1},
        {header + "10 pick 4\n", "line 8: not understood", 0},
        {header + "20 pick 0\n10 drop 0 1 1\n", "line 9: not understood", 1},
        {header + "10 pick 0\n30 end 7\n40 pick 1\n", "line 10: not understood", 1},
        {header + "10 pick 0\n20 dro", "line 9: cut off before its end", 1},
        {header + "10@lunch pick 0\n", "line 8: not understood", 0},
        {header + "10 prop rotate maybe\n", "line 8: not understood", 0},
        // Frame lengths follow on from the start, one run after the other, each a sane length.
        {header + "2 frames 0.016\n", "line 8: not understood", 0},
        {header + "1 frames 0.016x5\n7 frames 0.016\n", "line 9: not understood", 0},
        {header + "1 frames 0\n", "line 8: not understood", 0},
        {header + "1 frames nan\n", "line 8: not understood", 0},
        {header + "1 frames 0.016x99999999999\n", "line 8: not understood", 0},
        {"tavrin-replay 2\nversion 1\n", "the header is incomplete", 0},
        {"tavrin-replay 1\nversion 1\n", "format 1 is not this game's (2)", 0},
        {"PK\x03\x04 garbage\n", "line 1: not understood", 0},
    };
    for (const auto& c : cases) {
        const auto r = Parse(c.text);
        EXPECT_EQ(r.problem, c.problem) << c.text;
        EXPECT_EQ(r.actions.size(), c.actions) << c.text;
    }

    const Finished game = PlayBotGame(9, BotMode::Classic);
    const std::string version = "version " TAVRIN_VERSION "\n";
    ASSERT_NE(game.recording.find(version), std::string::npos);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = game.recording;
        return text.replace(text.find(from), from.size(), to);
    };
    // Another version plays, with a note.
    auto foreign = PlayBack(replaced(version, "version 9.9.9\n"));
    EXPECT_EQ(foreign.outcome.exitCode, 0);
    ASSERT_FALSE(foreign.outcome.notes.empty());
    EXPECT_NE(foreign.outcome.notes[0].find("recorded by tavrin 9.9.9"), std::string::npos);
    // A recording from a later format does not play at all.
    auto later = PlayBack(replaced("tavrin-replay 2\n", "tavrin-replay 3\n"));
    EXPECT_EQ(later.outcome.exitCode, 3);
    EXPECT_FALSE(later.outcome.played);
    // A recording whose end does not match what it plays back to.
    const auto ending = Parse(game.recording).ending;
    ASSERT_TRUE(ending);
    const std::string endLine = " end " + std::to_string(ending->score) + "\n";
    auto wrong = PlayBack(replaced(endLine, " end 123456\n"));
    EXPECT_EQ(wrong.outcome.exitCode, 1);
    ASSERT_FALSE(wrong.outcome.notes.empty());
    EXPECT_NE(wrong.outcome.notes.back().find("does not play back the same"), std::string::npos);
    // A start state that is not JSON: the game plays from a fresh player's, and says so.
    const size_t state = game.recording.find("\nstate ");
    std::string damaged = game.recording;
    damaged.replace(state + 7, damaged.find('\n', state + 1) - state - 7, "{\"counters\": [");
    auto fresh = PlayBack(damaged);
    EXPECT_EQ(fresh.outcome.exitCode, 3);
    ASSERT_FALSE(fresh.outcome.notes.empty());
    EXPECT_NE(fresh.outcome.notes.back().find("start state is damaged"), std::string::npos);
}

TEST(ReplayTest, HostileRemoteValuesInARecordingAreReadAsTheGameReadsItsOwn) {
    const Finished game = PlayBotGame(9, BotMode::Classic);
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    struct Case {
        const char* what;
        nlohmann::json remote;
        const char* logged;
    };
    const Case cases[] = {
        {"a word for a number", {{"revive_limit", "two"}}, "[CloudConfig] GetError. Property(reviveLimit)"},
        {"a number out of range", {{"revive_limit", 1e300}}, "[CloudConfig] GetError. Property(reviveLimit)"},
        {"a countdown of nothing", {{"revive_time", 0}}, "[CloudConfig] reviveTime = 0 is out of range"},
        {"an option nested thousands deep",
         {{"theme_opts", "{\"themeType\": " + deep + "}"}},
         "[ConfigClass] JsonConvert error."},
        {"not an object", "revive_limit=2", "[Replay] the recording's remote values are not an object"},
    };
    for (const Case& c : cases) {
        const Played played = PlayBack(WithStartState(game.recording, [&](nlohmann::json& state) {
            if (c.remote.is_object())
                state["remote"].update(c.remote);
            else
                state["remote"] = c.remote;
        }));
        // The defaults stay, and they are what the game had: it plays back the same.
        EXPECT_EQ(played.outcome.exitCode, 0) << c.what;
        EXPECT_EQ(played.dump["game"], game.dump["game"]) << c.what;
        EXPECT_EQ(played.reviveLimit, 1) << c.what;
        EXPECT_EQ(played.reviveTime, 5) << c.what;
        EXPECT_FALSE(played.themeOpen) << c.what;
        const auto& log = played.dump["log"];
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [&](const nlohmann::json& line) {
                                    return line.get<std::string>().find(c.logged) != std::string::npos;
                                }))
            << c.what << ": " << log.dump(1);
    }
}

TEST(ReplayTest, TheFolderKeepsTheLastFiftyGamesAndTheTenBest) {
    const fs::path dir = GameFolder() / "prune";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // 80 games, oldest first; scores high for the oldest ten-and-some, a game without an end among them.
    for (int i = 0; i < 80; ++i) {
        std::ofstream out(dir / ("20261224-" + std::to_string(100000 + i) + ".tvr"));
        out << "tavrin-replay 2\n";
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
    fs::remove_all(GameFolder());
}
