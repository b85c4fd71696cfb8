/*
 * Follows level data through its forms: lines of the level table become LevelData in
 * AllLevelDatas, LevelData becomes the cells and shapes of a GameLevel, and a board in play is
 * recorded into a GameLevel and written as JSON. The layout and record tests work on single
 * objects. The table tests share the static AllLevelDatas, so the one that loads repeatedly clears
 * it between cases. Across all forms an obstacle is one number, its kind times ten plus its
 * layers, and 0 means none.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/GameCoreFixture.h"
#include "game/levels/GameLevel.h"
#include "game/levels/LevelData.h"
#include "orvane/localdata/JsonRecord.h"

namespace game_test {
namespace {

using Tavrin::AllLevelDatas;
using Tavrin::BlockData;
using Tavrin::BoardSize;
using Tavrin::GameLevel;
using Tavrin::LevelData;
using Tavrin::ShapeData;
using ::testing::ElementsAre;

// Side and code are separate because a size code need not be the width: codes 0 and 1 also stand
// for boards eight and ten wide. The side sets how many entries are made, all of them empty.
LevelData Level(int side, int code) {
    LevelData level;
    level.LevelID = 1;
    level.BoardSize = code;
    level.Blocks.assign(static_cast<std::size_t>(side * side), 0);
    return level;
}

TEST(GameLevelLayout, EntriesBecomeCellsRowByRowAtTheLevelsWidth) {
    struct Case {
        int side;
        int code;
        int entry;
        int row;
        int column;
    };
    // The row is the entry divided by the width and the column is the remainder. Entry 99 at width
    // 10 gives row 9, column 9; entry 8 at width 8 gives row 1, column 0. Entry 10 at width 10
    // would land on row 1, column 2 if the width were taken as 8.
    const std::vector<Case> cases = {
        {10, 10, 99, 9, 9}, {10, 1, 99, 9, 9}, {8, 8, 8, 1, 0}, {8, 0, 63, 7, 7}, {10, 10, 10, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.code << " entry " << c.entry);
        LevelData data = Level(c.side, c.code);
        data.Blocks[static_cast<std::size_t>(c.entry)] = 4;
        auto level = GameLevel::NewLevel(data);
        EXPECT_EQ(level->boardSize, static_cast<BoardSize>(c.code));
        ASSERT_EQ(level->blockDatas.size(), 1u);
        EXPECT_EQ(level->blockDatas[0], (BlockData{c.row, c.column, 4, 0}));
    }
}

TEST(GameLevelLayout, ObstaclesComeOnlyWithABlockAndShapesInTheirOrder) {
    LevelData data = Level(8, 8);
    data.Blocks[0] = 2;
    data.Blocks[1] = 11;
    data.Ices = std::vector<int>(64, 0);
    (*data.Ices)[0] = 23;
    (*data.Ices)[5] = 41;  // on an empty cell: dropped
    data.Shapes = std::vector<int>{4, 4, 9};

    GameLevel level;
    // A shape is already there, so the check below also proves that filling replaces the list and
    // doesn't add to it. Repeated shapes stay repeated and in order, all with index 0.
    level.shapeDatas.push_back(ShapeData{2, 7, 1, 3});
    level.FillLevelData(data);
    EXPECT_THAT(level.blockDatas, ElementsAre(BlockData{0, 0, 2, 23}, BlockData{0, 1, 11, 0}));
    EXPECT_THAT(level.shapeDatas,
                ElementsAre(ShapeData{0, 4, 0, 0}, ShapeData{0, 4, 0, 0}, ShapeData{0, 9, 0, 0}));
}

TEST(GameLevelLayout, ShortOrMissingObstacleArraysMeanNoObstacle) {
    LevelData data = Level(8, 8);
    data.Blocks[10] = 5;
    // Cell 10 lies beyond these four entries, so its obstacle must read as 0 and not come from
    // outside the array.
    data.Ices = std::vector<int>(4, 12);
    auto level = GameLevel::NewLevel(data);
    ASSERT_EQ(level->blockDatas.size(), 1u);
    EXPECT_EQ(level->blockDatas[0].iceLevel, 0);
}

TEST(GameLevelFromPlay, FilledCellsAndOccupiedSlotsAreRecorded) {
    // After row and column come the block, the obstacle kind and its layers. So chained is
    // recorded as 2 x 10 + 2 = 22 and bare as 4 x 10 + 0 = 40, while the cell without a block is
    // left out.
    FakeCell empty(0, 0), plain(0, 1, 3), chained(2, 5, 12, 2, 2), bare(3, 3, 4, 4, 0);
    GameLevel level;
    level.FillBlockDatas({&empty, &plain, &chained, &bare});
    // A cell without layers still writes its kind × 10, which reads back as no obstacle.
    EXPECT_THAT(level.blockDatas,
                ElementsAre(BlockData{0, 1, 3, 0}, BlockData{2, 5, 12, 22}, BlockData{3, 3, 4, 40}));

    // The index is the slot's place, so the shape after the empty slot is recorded with 2, not 1.
    level.FillShapeDatas({Tavrin::SlotShapeInfo{6, 2, 1}, std::nullopt, Tavrin::SlotShapeInfo{0, 5, 0}});
    EXPECT_THAT(level.shapeDatas, ElementsAre(ShapeData{0, 6, 2, 1}, ShapeData{2, 0, 5, 0}));
}

TEST(GameLevelFromPlay, TheRecordFormNamesEveryFieldAndReadsBack) {
    GameLevel level;
    level.levelType = Tavrin::LevelType::Challenge;
    level.boardSize = BoardSize::X10;
    // Nearly all values differ from one another and none is 0, so a swapped or forgotten field
    // shows up in the text or in the read back.
    level.blockDatas = {BlockData{9, 9, 11, 31}};
    level.shapeDatas = {ShapeData{1, 4, 2, 3}};
    const std::string text = Orvane::Toolkits::ToJsonText(level);
    EXPECT_EQ(
        text,
        R"({"levelType":1,"boardSize":10,"blockDatas":[{"rowId":9,"colId":9,"blockId":11,"iceLevel":31}],)"
        R"("shapeDatas":[{"index":1,"shapeId":4,"imageIndex":2,"rotateType":3}]})");
    EXPECT_EQ(Orvane::Toolkits::FromJsonText<GameLevel>(text), level);
}

class LevelTableTest : public GameCoreTest {};

TEST_F(LevelTableTest, ABrokenLineIsLoggedWithItsNumberAndTheRestLoads) {
    const std::string good1 =
        Orvane::Toolkits::SimpleEncrypt::EncryptStr(R"({"LevelID":12,"BoardSize":8,"Blocks":[1]})");
    const std::string good2 = Orvane::Toolkits::SimpleEncrypt::EncryptStr(
        R"({"LevelID":14,"BoardSize":10,"Blocks":[0],"Shapes":[3]})");
    struct Case {
        const char* label;
        std::string line;
        std::string shownText;
    };
    // The log shows the deciphered text when there is one, and nothing after the prefix when the
    // line can't even be decoded.
    const std::vector<Case> cases = {
        {"not Base64", "%%%not-base64%%%", ""},
        {"not JSON", Orvane::Toolkits::SimpleEncrypt::EncryptStr("{\"LevelID\":"), "{\"LevelID\":"},
        {"an array", Orvane::Toolkits::SimpleEncrypt::EncryptStr("[1,2]"), "[1,2]"},
        {"no identifier", Orvane::Toolkits::SimpleEncrypt::EncryptStr(R"({"Blocks":[0]})"),
         R"({"Blocks":[0]})"},
        {"blocks not numbers", Orvane::Toolkits::SimpleEncrypt::EncryptStr(R"({"LevelID":3,"Blocks":["a"]})"),
         R"({"LevelID":3,"Blocks":["a"]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The table is static; without this the two good levels of the previous case would hide a
        // failed load.
        AllLevelDatas::Clear();
        log->Clear();
        AllLevelDatas::LoadFromText(good1 + "\n\n" + c.line + "\r\n" + good2 + "\n", true);
        EXPECT_TRUE(log->Has("Level Data Error. Line:3 Str:" + c.shownText));
        EXPECT_EQ(AllLevelDatas::allLevels.size(), 2u);
        ASSERT_NE(AllLevelDatas::FindLevel(14), nullptr);
        EXPECT_EQ(AllLevelDatas::FindLevel(14)->Shapes, std::vector<int>{3});
    }
}

TEST_F(LevelTableTest, ALaterLineWithTheSameIdentifierWinsAndPlainTablesReadUnciphered) {
    log->Clear();
    // The second argument false reads the lines as plain JSON. The later line replaces the earlier
    // level as a whole, giving size 10 and block 2, and the duplicate isn't logged. The last line
    // also loads without a line break after it.
    AllLevelDatas::LoadFromText(
        "{\"LevelID\":5,\"Blocks\":[1]}\n{\"LevelID\":5,\"BoardSize\":10,\"Blocks\":[2]}", false);
    ASSERT_NE(AllLevelDatas::FindLevel(5), nullptr);
    EXPECT_EQ(AllLevelDatas::FindLevel(5)->BoardSize, 10);
    EXPECT_EQ(AllLevelDatas::FindLevel(5)->Blocks, std::vector<int>{2});
    EXPECT_EQ(AllLevelDatas::FindLevel(6), nullptr);
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(LevelTableTest, AMissingTableIsLoggedAndLeavesTheTableEmpty) {
    AllLevelDatas::Load(true);
    EXPECT_TRUE(log->Has("Level table AllLevels not found"));
    EXPECT_TRUE(AllLevelDatas::allLevels.empty());
}

TEST(LevelDataJson, TheStoredFormLeavesAbsentArraysOutAndReadsBack) {
    LevelData level;
    level.LevelID = 12;
    level.BoardSize = 8;
    level.Blocks = {0, 3};
    level.Shapes = std::vector<int>{1};
    // Just the optional array that was set is written; the unset Ices leaves no key behind, not
    // even a null.
    EXPECT_EQ(level.ToJsonText(), R"({"LevelID":12,"BoardSize":8,"Blocks":[0,3],"Shapes":[1]})");
    EXPECT_EQ(LevelData::Parse(level.ToJsonText()), level);
    // A null array reads as absent, but a text in its place, or a fractional LevelID, makes the
    // whole parse fail.
    EXPECT_EQ(LevelData::Parse(R"({"LevelID":1,"Blocks":[],"Ices":null})")->Ices, std::nullopt);
    EXPECT_FALSE(LevelData::Parse(R"({"LevelID":1,"Blocks":[],"Ices":"x"})"));
    EXPECT_FALSE(LevelData::Parse(R"({"LevelID":1.5,"Blocks":[]})"));
}

}  // namespace
}  // namespace game_test
