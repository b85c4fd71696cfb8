/*
 * Follows the game object from its creation on first access to its disposal, and checks the model
 * it owns. Making the game registers the level system and then, through a hook, the guide system,
 * enters Ready, loads the level table and deals the shape images. Disposal takes the systems down
 * in the same order, and the next access builds a new game. Counters live in the key-value store,
 * so they outlast the game object; tests that seed the store do so before the first access.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/board/ShapesConfig.h"
#include "game/core/GameCoreFixture.h"

namespace game_test {
namespace {

using Tavrin::FrameSystem;
using Tavrin::Game;
using Tavrin::GameGloble;
using Tavrin::GameLevelSystem;
using Tavrin::GameMode;
using Tavrin::GameState;

class GameTest : public GameCoreTest {};

// A guide system that notes its Init and Destroy calls. It keeps a reference to the test's vector,
// so the vector must outlive the system.
class StandInGuide : public FrameSystem {
  public:
    explicit StandInGuide(std::vector<std::string>& journal) : journal_(journal) {}
    void Init() override { journal_.push_back("guide.Init"); }
    void Destroy() override { journal_.push_back("guide.Destroy"); }

  private:
    std::vector<std::string>& journal_;
};

TEST_F(GameTest, MakingTheGameRegistersItsSystemsEntersReadyAndLoadsTheLevelTable) {
    WriteLevelTable({R"({"LevelID":12,"BoardSize":8,"Blocks":[0,1]})"});
    std::vector<std::string> journal;
    modules.guide.registerGuideSystem = [&](Tavrin::SystemGroup& group) {
        // Asks the group during registration whether the level system is already there, since the
        // order cannot be seen once both are registered.
        journal.push_back(group.HasSystem<GameLevelSystem>() ? "guide after levels" : "guide first");
        group.RegisterSystem(std::make_unique<StandInGuide>(journal));
    };
    std::vector<GameState> states;
    auto connection = GameGloble::onGameStateChange.Connect([&](GameState s) { states.push_back(s); });

    TheGame().InitCreateInstance();

    EXPECT_TRUE(log->Has("Game Start IsGameBasicComponentLoaded:False"));
    EXPECT_FALSE(TheGame().IsGameBasicComponentLoaded);
    EXPECT_EQ(runtime->TargetFrameRate(), 60);
    // The Init entry follows at once, because registering a system also initialises it.
    EXPECT_EQ(journal, (std::vector<std::string>{"guide after levels", "guide.Init"}));
    // Ready is already the starting state, and entering it is still logged and raised, so
    // listeners hear about a new game.
    EXPECT_TRUE(log->Has("Ready -> Ready"));
    EXPECT_EQ(states, (std::vector<GameState>{GameState::Ready}));
    ASSERT_NE(Tavrin::AllLevelDatas::FindLevel(12), nullptr);
    EXPECT_EQ(catalogue->dealt, 1);
    DisposeGame();  // while the journal the hooks write to still exists
}

// The hook is called when the level system has already gone, so a guide system must not rely on it
// while it is being destroyed.
TEST_F(GameTest, DisposingUnregistersBothSystemsAndALaterAccessMakesAFreshGame) {
    std::vector<std::string> journal;
    modules.guide.registerGuideSystem = [&](Tavrin::SystemGroup& group) {
        group.RegisterSystem(std::make_unique<StandInGuide>(journal));
    };
    modules.guide.unregisterGuideSystem = [&](Tavrin::SystemGroup& group) {
        journal.push_back(group.HasSystem<GameLevelSystem>() ? "levels still there" : "levels gone");
        group.UnregisterSystem<StandInGuide>();
    };
    TheGame().IsGameBasicComponentLoaded = true;
    TheGame().Dispose();
    EXPECT_FALSE(Game::Exists());
    EXPECT_EQ(journal, (std::vector<std::string>{"guide.Init", "levels gone", "guide.Destroy"}));

    // This access builds a second game, and the flag set on the first one does not carry over.
    EXPECT_FALSE(TheGame().IsGameBasicComponentLoaded);
    EXPECT_NE(TheGame().GetSystem<GameLevelSystem>(), nullptr);
    // The second game registered a guide as well, and its hooks hold references to the local
    // journal, which is gone by the time TearDown runs.
    DisposeGame();
}

TEST_F(GameTest, WithoutAnInstalledCatalogueTheShapeRecordIsDealtFrom) {
    // Takes out the fake that the fixture installed, so that creating the game has to provide a
    // catalogue itself.
    Tavrin::ShapeCatalogue::Install(nullptr);
    ASSERT_FALSE(Tavrin::ShapeCatalogue::IsInstalled());
    TheGame().InitCreateInstance();
    EXPECT_TRUE(Tavrin::ShapeCatalogue::IsInstalled());
    // Drops the shape record that this test caused to be loaded, so that it does not stay behind
    // for later tests.
    Tavrin::ShapesConfig::Unload();
}

// A player whose store has a classic count but no total starts with the total equal to that count.
TEST_F(GameTest, TheTotalPlayCountStartsAtAClassicCountAlreadyStored) {
    // Must be stored before Model() is first called, because that call creates the game and with
    // it the counters.
    store->SetInt("PersistenceData_System.Int32_GameModel_PlayCount", 7);
    EXPECT_EQ(Model().AllPlayCount.Value(), 7);
    // The adopted value is also written under the total's own key; the default of -1 would show a
    // missing entry.
    EXPECT_EQ(store->GetInt("PersistenceData_System.Int32_GameModel_AllPlayCount", -1), 7);

    // Once the total has its own entry, the classic count no longer matters.
    DisposeGame();
    store->SetInt("PersistenceData_System.Int32_GameModel_PlayCount", 30);
    // The new game finds the stored 7 and ignores the classic count of 30.
    EXPECT_EQ(Model().AllPlayCount.Value(), 7);
}

TEST_F(GameTest, TheCountersLiveUnderTheirOwnerKeys) {
    const std::vector<std::string> names = {"HighestScore",   "NowScore",        "RotateNum", "OneBlockNum",
                                            "ReviveNum",      "AfterReviveStep", "PlayCount", "AllPlayCount",
                                            "TodayPlayCount", "DailyStartCount"};
    // Creating the model is enough to write an entry for each counter, without setting a value.
    Model();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(store->HasKey("PersistenceData_System.Int32_GameModel_" + name));
    }
    // Key() gives the owner and the name; the store puts the type prefix in front of it.
    EXPECT_EQ(Model().HighestScore.Key(), "GameModel_HighestScore");
}

TEST_F(GameTest, ANewBestScoreRaisesTheHighestScoreInEveryMode) {
    for (GameMode mode : {GameMode::Normal, GameMode::DailyChallenge, GameMode::ThemeJourney}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GameGloble::gameMode = mode;
        Model().HighestScore.SetValue(100);
        Model().NowScore.SetValue(90);
        // Lowered again for each mode, since the pass before has raised it.
        Levels().getNewHighestScore = false;

        // 90 plus 10 only equals the best of 100, and a tie is no new best. The next 5 points make
        // 105, which raises both the best score and the flag.
        Model().AddNowScore(10);
        EXPECT_EQ(Model().HighestScore.Value(), 100);
        EXPECT_FALSE(Levels().getNewHighestScore);

        Model().AddNowScore(5);
        EXPECT_EQ(Model().NowScore.Value(), 105);
        EXPECT_EQ(Model().HighestScore.Value(), 105);
        EXPECT_TRUE(Levels().getNewHighestScore);
    }
}

// Only the values of a single game go back to zero; the best score of 300 and the 2 in RotateNum
// survive the start.
TEST_F(GameTest, AGameStartClearsScoreRevivesAndStepsButNotTheBest) {
    Model().HighestScore.SetValue(300);
    Model().NowScore.SetValue(120);
    Model().ReviveNum.SetValue(1);
    Model().AfterReviveStep.SetValue(4);
    Model().RotateNum.SetValue(2);
    Model().OnGameStart();
    EXPECT_EQ(Model().NowScore.Value(), 0);
    EXPECT_EQ(Model().ReviveNum.Value(), 0);
    EXPECT_EQ(Model().AfterReviveStep.Value(), 0);
    EXPECT_EQ(Model().HighestScore.Value(), 300);
    EXPECT_EQ(Model().RotateNum.Value(), 2);
}

}  // namespace
}  // namespace game_test
