/*
 * Tests the checks made on authored levels, then applies them to the assets that ship. The first
 * part breaks a sound level in one way at a time and looks for the message that names the fault,
 * then covers duplicate identifiers and the readable JSON form. The second part loads the real
 * table through the fixture and compares it with its sources, the daily and journey tables and the
 * shape rule. Both parts lean on LevelValidation, whose id and picture checks depend on the
 * catalogues passed in.
 */
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/ShapeRandomRule.h"
#include "engine/Resources.h"
#include "game/levels/AllLevelDatas.h"
#include "game/levels/GameLevel.h"
#include "game/levels/GameTarget.h"
#include "game/levels/LevelValidation.h"
#include "orvane/localdata/SimpleEncrypt.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::AllLevelDatas;
using Tavrin::LevelCatalogues;
using Tavrin::LevelData;
using Tavrin::LevelValidation;
using Tavrin::ReadableLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The build supplies this folder as a macro; the levels, data and config paths below are all
// appended to it.
const std::string kAssets = TAVRIN_BUILD_ASSETS;

/// A playable 8 × 8 level: a few blocks, no full line, plenty of room.
LevelData Sound() {
    // Entry 0 holds a coloured block under obstacle 23, which is kind 2 with three layers, and
    // entry 9 is an item block at row 1, column 1. These values fit the limits in Catalogues, so a
    // change to either can break the baseline.
    LevelData level;
    level.LevelID = 7;
    level.BoardSize = 8;
    level.Blocks.assign(64, 0);
    level.Blocks[0] = 3;
    level.Blocks[9] = 12;
    level.Ices = std::vector<int>(64, 0);
    (*level.Ices)[0] = 23;
    level.Shapes = std::vector<int>{0, 1};
    return level;
}

LevelCatalogues Catalogues() {
    LevelCatalogues c;
    c.colourBlockIds = std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    c.itemBlockIds = std::set<int>{11, 12};
    c.shapeIds = std::set<int>{0, 1, 2};
    // One picture count for each obstacle kind from 0 to 5. Kind 5 has two where the others have
    // three, which makes code 53 a fault while 23 is accepted.
    c.layerPictures = std::array<int, 6>{3, 3, 3, 3, 3, 2};
    return c;
}

TEST(LevelValidationChecks, EachKindOfAuthoringFaultIsNamed) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing; they work on the
        // level passed in.
        void (*breakIt)(LevelData&);
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"size without layout", [](LevelData& l) { l.BoardSize = 9; }, "BoardSize 9 has no board layout"},
        {"unknown size", [](LevelData& l) { l.BoardSize = 12; }, "BoardSize 12"},
        {"short blocks", [](LevelData& l) { l.Blocks.pop_back(); }, "Blocks has 63 entries"},
        {"10x10 code, 8x8 array", [](LevelData& l) { l.BoardSize = 10; },
         "Blocks has 64 entries, a 10x10 board needs 100"},
        {"short ices", [](LevelData& l) { l.Ices->resize(10); }, "Ices has 10 entries"},
        {"short pops", [](LevelData& l) { l.Pops = std::vector<int>(3, 0); }, "Pops has 3 entries"},
        {"negative block", [](LevelData& l) { l.Blocks[5] = -1; },
         "block code -1 at row 0 column 5 is negative"},
        {"unknown item", [](LevelData& l) { l.Blocks[5] = 14; },
         "item block 14 at row 0 column 5 is not in BlocksConfig"},
        {"obstacle kind", [](LevelData& l) { (*l.Ices)[0] = 71; },
         "obstacle code 71 at row 0 column 0 names no obstacle kind"},
        {"no layers", [](LevelData& l) { (*l.Ices)[0] = 20; },
         "obstacle code 20 at row 0 column 0 has no layers"},
        {"more layers than pictures", [](LevelData& l) { (*l.Ices)[0] = 53; },
         "ThemesConfig has 2 layer pictures for kind 5"},
        {"obstacle on empty cell", [](LevelData& l) { (*l.Ices)[1] = 12; }, "lies on an empty cell"},
        {"unknown shape", [](LevelData& l) { l.Shapes->push_back(30); }, "shape 30 is not in ShapesConfig"},
        {"complete row",
         [](LevelData& l) {
             // Row 2 begins at entry 2 x 8 = 16, so entries 16 to 23 fill it.
             for (int c = 0; c < 8; ++c) l.Blocks[static_cast<std::size_t>(16 + c)] = 1;
         },
         "row 2 is complete at the start"},
        {"complete column",
         [](LevelData& l) {
             // Stepping by the width stays in one column: 6, 14, 22 and so on to 62.
             for (int r = 0; r < 8; ++r) l.Blocks[static_cast<std::size_t>(r * 8 + 6)] = 1;
         },
         "column 6 is complete at the start"},
        {"no room",
         [](LevelData& l) {
             // Filling the cells where row plus column divides by 3 puts one block in any three
             // neighbours of a row. No 3x3 area stays empty, yet no row or column is complete.
             for (int i = 0; i < 64; ++i)
                 if ((i / 8 + i % 8) % 3 == 0) l.Blocks[static_cast<std::size_t>(i)] = 2;
         },
         "no empty 3x3 area"},
    };
    // The unbroken level must raise nothing; otherwise a case could pass on a fault that was there
    // from the start.
    EXPECT_TRUE(LevelValidation::ValidateLevel(Sound(), Catalogues()).empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LevelData level = Sound();
        c.breakIt(level);
        const auto problems = LevelValidation::ValidateLevel(level, Catalogues());
        // One change may bring further messages with it, so the expected text needs to be
        // somewhere in the list and not the whole of it.
        EXPECT_THAT(problems, testing::Contains(HasSubstr(c.problem))) << testing::PrintToString(problems);
    }
}

TEST(LevelValidationChecks, WithoutConfigsTheCodesAreCheckedByRangeOnly) {
    LevelData level = Sound();
    level.Blocks[5] = 14;
    level.Shapes->push_back(30);
    (*level.Ices)[0] = 59;
    // Empty catalogues switch off the look-ups, so item 14, shape 30 and nine layers of kind 5 all
    // pass here, although item 14 and shape 30 are faults with the catalogues above.
    EXPECT_TRUE(LevelValidation::ValidateLevel(level, LevelCatalogues{}).empty());
}

TEST(LevelValidationChecks, AnIdentifierUsedTwiceIsNamedWithBothFiles) {
    LevelData other = Sound();
    const auto problems =
        LevelValidation::ValidateTable({Sound(), other}, {"a.json", "b.json"}, Catalogues());
    EXPECT_THAT(problems, ElementsAre("b.json: LevelID 7 is also used by a.json"));
}

TEST(ReadableLevels, TheReadableFormShowsOneRowPerLineAndReadsBack) {
    ReadableLevel readable{"Frost 01", Sound()};
    const std::string text = readable.ToText();
    EXPECT_THAT(text, HasSubstr("\"LevelName\": \"Frost 01\""));
    // This is row 1 of the board: entry 9 is its second number, the item block 12, padded so that
    // the columns line up.
    EXPECT_THAT(text, HasSubstr("\n     0, 12,  0,  0,  0,  0,  0,  0,\n"));
    EXPECT_THAT(text, HasSubstr("\"Shapes\": [0, 1]"));
    const auto back = ReadableLevel::Parse(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->LevelName, "Frost 01");
    EXPECT_EQ(back->level, Sound());

    std::string why;
    // The second argument receives the reason for a refusal; the calls above and below also show
    // that it can be left out and that a later failure overwrites it.
    EXPECT_FALSE(ReadableLevel::Parse(R"({"LevelName":3,"LevelID":1,"Blocks":[]})", &why));
    EXPECT_EQ(why, "LevelName is not a text");
    EXPECT_FALSE(ReadableLevel::Parse("[]", &why));
    EXPECT_EQ(why, "not a JSON object");
}

// --- the shipped level table ---

class ShippedLevelsTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The level table is static, so anything an earlier test left behind would be counted
        // among the shipped levels.
        AllLevelDatas::Clear();
        auto text = engine::Resources::ReadFile(kAssets + "/levels/AllLevels.txt");
        ASSERT_TRUE(text.has_value());
        AllLevelDatas::LoadFromText(*text, true);
    }
    void TearDown() override {
        // Emptied again so that the shipped levels don't reach tests that expect an empty table.
        AllLevelDatas::Clear();
        WorldTest::TearDown();
    }

    // Reads a table into one map per row, keyed by the names in its first non-empty line. Commas
    // always split, since quotes have no meaning here. A file that can't be read gives an empty
    // list, which is why the callers assert that they got rows.
    static std::vector<std::map<std::string, std::string>> Csv(const std::string& name) {
        auto text = engine::Resources::ReadFile(kAssets + "/data/" + name);
        std::vector<std::map<std::string, std::string>> rows;
        if (!text) return rows;
        std::istringstream in(*text);
        std::string line;
        std::vector<std::string> header;
        const auto split = [](const std::string& l) {
            std::vector<std::string> parts;
            std::string part;
            std::istringstream s(l);
            while (std::getline(s, part, ',')) parts.push_back(part);
            // getline yields no last part after a closing comma, so "1,300," would give two parts,
            // not three. Adding the empty one keeps the last column, such as an empty TargetItems,
            // present for row.at, which throws on a missing name.
            if (!l.empty() && l.back() == ',') parts.emplace_back();
            return parts;
        };
        while (std::getline(in, line)) {
            // With \r\n line ends the \r would otherwise stick to the last column's name and
            // values.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            auto parts = split(line);
            if (header.empty()) {
                header = parts;
                continue;
            }
            std::map<std::string, std::string> row;
            // A row shorter than the header simply lacks its last names, and parts beyond the
            // header are dropped.
            for (std::size_t i = 0; i < header.size() && i < parts.size(); ++i) row[header[i]] = parts[i];
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(ShippedLevelsTest, EveryLineLoadsAndPassesTheToolsChecks) {
    // Lines that fail to load are logged and skipped, so the count alone wouldn't reveal them; an
    // empty log does.
    EXPECT_TRUE(log->Lines().empty());
    EXPECT_GE(AllLevelDatas::allLevels.size(), 60u);
    std::vector<std::string> notes;
    const LevelCatalogues catalogues = LevelCatalogues::FromAssets(kAssets, &notes);
    for (const auto& [id, level] : AllLevelDatas::allLevels) {
        SCOPED_TRACE(id);
        EXPECT_THAT(LevelValidation::ValidateLevel(level, catalogues), testing::IsEmpty());
    }
}

TEST_F(ShippedLevelsTest, TheTableIsExactlyTheReadableSources) {
    std::map<int, LevelData> sources;
    for (const auto& entry : fs::directory_iterator(kAssets + "/levels/src")) {
        if (entry.path().extension() != ".json") continue;
        auto text = engine::Resources::ReadFile(entry.path().string());
        ASSERT_TRUE(text.has_value());
        auto readable = ReadableLevel::Parse(*text);
        ASSERT_TRUE(readable.has_value()) << entry.path();
        // emplace reports false when the key is taken, so two source files sharing a LevelID fail
        // here and the second file is named.
        EXPECT_TRUE(sources.emplace(readable->level.LevelID, readable->level).second) << entry.path();
    }
    // The maps must match in identifiers and in whole levels, so a source missing from the table,
    // an extra table entry or a stale level all fail.
    EXPECT_EQ(sources, AllLevelDatas::allLevels) << "regenerate AllLevels.txt with the level tool";
}

TEST_F(ShippedLevelsTest, EveryLevelTheTablesNameExistsAndDailyLevelsAreEightWide) {
    std::set<int> daily;
    // A set counts a level used on several days once, so the lower limit of 40 is about different
    // levels.
    for (const auto& row : Csv("TbDailyLevel.csv")) daily.insert(std::stoi(row.at("LevelId")));
    ASSERT_FALSE(daily.empty());
    EXPECT_GE(daily.size(), 40u);
    for (int id : daily) {
        SCOPED_TRACE(id);
        const LevelData* level = AllLevelDatas::FindLevel(id);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->RowWidth(), 8);
    }
    // Codes split into kind and layers, so 23 adds kind 2 and layer count 3. Together the daily
    // levels must use all six kinds and one to three layers; a new kind or layer count in the
    // assets means changing these sets.
    std::set<int> kindsSeen;
    std::set<int> layersSeen;
    for (int id : daily) {
        const LevelData* level = AllLevelDatas::FindLevel(id);
        if (!level->Ices) continue;
        for (int code : *level->Ices)
            if (code) kindsSeen.insert(code / 10), layersSeen.insert(code % 10);
    }
    EXPECT_EQ(kindsSeen, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(layersSeen, (std::set<int>{1, 2, 3}));
}

TEST_F(ShippedLevelsTest, EveryJourneyTargetCanBeReachedOnItsBoard) {
    const auto rows = Csv("TbJourney.csv");
    ASSERT_FALSE(rows.empty());
    std::map<int, int> perTheme;
    int wide = 0;
    for (const auto& row : rows) {
        const int levelId = std::stoi(row.at("LevelId"));
        SCOPED_TRACE(levelId);
        const LevelData* level = AllLevelDatas::FindLevel(levelId);
        ASSERT_NE(level, nullptr);
        ++perTheme[std::stoi(row.at("ThemeType"))];
        if (level->RowWidth() == 10) ++wide;
        const auto game = Tavrin::GameLevel::NewLevel(*level);
        // Counts what the starting board offers, by item id. Block kinds from 10 up count under
        // their own number, and an obstacle with layers counts once under its kind plus one. A
        // block 12 under obstacle 23 thus adds one to item 12 and one to item 3, however many
        // layers it has.
        std::map<int, int> available;
        for (const auto& block : game->blockDatas) {
            if (block.blockId >= 10) ++available[block.blockId];
            if (block.iceLevel % 10 > 0) ++available[block.iceLevel / 10 + 1];
        }
        const Tavrin::GameTarget target(static_cast<Tavrin::TargetType>(std::stoi(row.at("TargetType"))),
                                        std::stoi(row.at("TargetScore")), row.at("TargetItems"));
        // Targets with no items text, such as a plain score, have nothing to compare with the
        // board.
        if (!target.items) continue;
        // Looking up an item the board lacks yields 0, so a target naming it fails instead of
        // being passed over.
        for (const auto& item : *target.items)
            EXPECT_GE(available[item.itemId], item.needCount) << "item " << item.itemId;
    }
    // Themes are taken from the rows themselves, so this demands 20 rows of each theme that
    // appears. The check after it keeps at least one ten-wide level in the journey.
    for (const auto& [theme, count] : perTheme) EXPECT_GE(count, 20) << "theme " << theme;
    EXPECT_GT(wide, 0);
}

TEST(ShippedGameConfig, TheDailyRuleIsSoundAndItsRatesAddUpTo100) {
    auto text = engine::Resources::ReadFile(kAssets + "/config/GameConfig.json");
    ASSERT_TRUE(text.has_value());
    const auto json = nlohmann::json::parse(*text);
    EXPECT_THAT(LevelValidation::ValidateShapeRule(json, LevelCatalogues::FromAssets(kAssets)),
                testing::IsEmpty());
    Tavrin::ShapeRandomRule rule;
    // The validator works on the raw JSON; reading the block into ShapeRandomRule as well shows
    // that its fields fit the type.
    ASSERT_TRUE(Orvane::Toolkits::FromJsonText(json["challengeShapeRule"].dump(), rule).ok());
    EXPECT_GE(rule.randomGroups.size(), 2u);
}

}  // namespace
