/*
 * Saves a classic game through the level system and checks both the raw texts in the preference
 * store and what a later run reads back. PlayClassicDrop hands the fake board to the level system,
 * saves its cells, then saves the shape slots with the play time. The tests vary what surrounds
 * that step: the store, the guide state, the stored cells or the way the game ends. Cells, shapes
 * and play time live under separate keys, and a saved game counts as present when its cells can be
 * read and aren't empty.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/MemoryPreferenceStore.h"
#include "engine/SqlitePreferenceStore.h"
#include "game/core/GameCoreFixture.h"

namespace game_test {
namespace {

using Tavrin::BlockRecordData;
using Tavrin::BoardBlockShapeData;
using Tavrin::GameGloble;
using Tavrin::SlotShapeInfo;
using ::testing::ElementsAre;

// The tests reach into the store by these exact texts, so a change to how the game builds its
// keys, which would orphan games already saved, fails here.
constexpr const char* kCellsKey = "PersistenceData_System.String_GameLevelSystemallBlockRecordDataStr";
constexpr const char* kShapesKey = "PersistenceData_System.String_GameLevelSystemallBlockShapeDataStr";
constexpr const char* kDurationKey = "PersistenceData_System.Int32_GameLevelSystemcurrentGameDuration";

class GameRecordTest : public GameCoreTest {
  protected:
    // The four marked cells, (0,0), (2,5), (7,0) and (7,7), hold block 3 unless a test changes
    // them; the expected texts below list them row by row.
    FakeBoard board{
        {"#.......", "........", ".....#..", "........", "........", "........", "........", "#......#"}};

    void PlayClassicDrop() {
        // SaveAllBlockInLevel is given no cells, so the board has to be set first.
        Levels().SetNowLevelAllBlocks(board.List());
        Levels().SaveAllBlockInLevel();
        // The empty middle slot is left out of the saved list while the others keep their slot
        // numbers 0 and 2. The time 83.9 is stored as the integer 83, cut and not rounded.
        Levels().SaveAllBlockShape({SlotShapeInfo{7, 2, 1}, std::nullopt, SlotShapeInfo{3, 0, 3}}, 83.9);
    }
};

TEST_F(GameRecordTest, TheSavedGameIsStoredAsTargetListsOfNamedFields) {
    // One cell gets another block, which shows that the saved number comes from the cell itself.
    board.At(2, 5, 8).blockID = 12;
    PlayClassicDrop();
    EXPECT_EQ(store->GetString(kCellsKey, ""),
              R"({"target":[{"rowID":0,"columnID":0,"blockID":3},{"rowID":2,"columnID":5,"blockID":12},)"
              R"({"rowID":7,"columnID":0,"blockID":3},{"rowID":7,"columnID":7,"blockID":3}]})");
    EXPECT_EQ(store->GetString(kShapesKey, ""),
              R"({"target":[{"index":0,"shapeID":7,"imageIndex":2,"rotateType":1},)"
              R"({"index":2,"shapeID":3,"imageIndex":0,"rotateType":3}]})");
    EXPECT_EQ(store->GetInt(kDurationKey, -1), 83);
    EXPECT_TRUE(Levels().HasLevelRecord());
}

TEST_F(GameRecordTest, ASavedGameSurvivesARestartOfTheApp) {
    const std::string path = TempDir() + "/prefs.db";
    engine::Preferences::Install(engine::SqlitePreferenceStore::Open(path));
    PlayClassicDrop();
    Model().NowScore.SetValue(240);

    // The app goes away: the store is closed (and flushed), every in-memory object forgotten.
    DisposeGame();
    NewRun();
    // The memory store takes the place of the first SQLite store before the file is opened again.
    // Without this step the second Open would run, as an argument, while the first store was still
    // installed.
    engine::Preferences::Install(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Preferences::Install(engine::SqlitePreferenceStore::Open(path));

    ASSERT_TRUE(Levels().HasLevelRecord());
    EXPECT_THAT(Levels().AllBlockRecordDatas,
                ElementsAre(BlockRecordData{0, 0, 3}, BlockRecordData{2, 5, 3}, BlockRecordData{7, 0, 3},
                            BlockRecordData{7, 7, 3}));
    EXPECT_THAT(Levels().AllBlockShapeDatas,
                ElementsAre(BoardBlockShapeData{0, 7, 2, 1}, BoardBlockShapeData{2, 3, 0, 3}));
    EXPECT_EQ(Levels().currentGameDuration->Value(), 83);
    EXPECT_EQ(Model().NowScore.Value(), 240);
}

TEST_F(GameRecordTest, StoredTextsWithoutCellsCountAsNoSavedGame) {
    struct Case {
        const char* label;
        const char* cells;
        bool logged;
    };
    // Empty text and an empty list are ordinary ways of having no game and stay silent; text that
    // can't be parsed, or has the wrong kind of value, must also leave a log line.
    const std::vector<Case> cases = {
        {"empty text", "", false},
        {"empty target array", R"({"target":[]})", false},
        {"not JSON", "{\"target\":[", true},
        {"cells of the wrong kind", R"({"target":[{"rowID":"x"}]})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The game objects go first, so the next Levels() call has to work from the text set below
        // and not from the previous case.
        DisposeGame();
        log->Clear();
        store->SetString(kCellsKey, c.cells);
        EXPECT_FALSE(Levels().HasLevelRecord());
        EXPECT_TRUE(Levels().AllBlockRecordDatas.empty());
        EXPECT_EQ(log->HasPart("Saved game unreadable (cells)"), c.logged);
    }
}

TEST_F(GameRecordTest, NothingIsSavedWhileTheFirstPlayGuideRuns) {
    modules.guide.hasFinishAllGuide = [] { return false; };
    ASSERT_TRUE(GameGloble::IsGuiding());
    PlayClassicDrop();
    // The fallback "?" tells an empty stored text from an absent key: while guiding, the key is
    // there and holds "". The -1 does the same for the play time, stored as 0.
    EXPECT_EQ(store->GetString(kCellsKey, "?"), "");
    EXPECT_EQ(store->GetString(kShapesKey, "?"), "");
    EXPECT_EQ(store->GetInt(kDurationKey, -1), 0);
    EXPECT_FALSE(Levels().HasLevelRecord());
}

TEST_F(GameRecordTest, ANewGameAndAGameOverDropTheSavedGameButNotItsPlayTime) {
    const std::vector<std::pair<const char*, void (*)(Tavrin::GameLevelSystem&)>> endings = {
        {"restart", [](Tavrin::GameLevelSystem& l) { l.Restart(); }},
        {"game over", [](Tavrin::GameLevelSystem& l) { l.HandleGameOver(); }},
        {"reset", [](Tavrin::GameLevelSystem& l) { l.ResetAllLevelRecordData(); }},
    };
    for (const auto& [label, end] : endings) {
        SCOPED_TRACE(label);
        // The game is saved afresh for each ending, so every one of them has something to drop.
        // The cells and shapes become empty texts while the 83 stays.
        PlayClassicDrop();
        end(Levels());
        EXPECT_FALSE(Levels().HasLevelRecord());
        EXPECT_TRUE(Levels().AllBlockShapeDatas.empty());
        EXPECT_EQ(store->GetString(kCellsKey, "?"), "");
        EXPECT_EQ(store->GetString(kShapesKey, "?"), "");
        EXPECT_EQ(store->GetInt(kDurationKey, -1), 83);
    }
}

}  // namespace
}  // namespace game_test
