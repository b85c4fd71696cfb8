/*
 * Checks the visual config records in two ways: the built assets must load with the expected
 * number of entries, and small JSON texts fed to FromJson() pin down lookups and fallbacks. The
 * first way goes through the static Instance() of each config, the second through local objects
 * that leave those instances alone. The fixture unloads the instances around each test and
 * captures the log, where rejected fields and bad ids must show up.
 */
#include <gtest/gtest.h>

#include "configs/BlocksConfig.h"
#include "configs/GameConfig.h"
#include "configs/ThemesConfig.h"
#include "configs/ThemesJourneyConfig.h"
#include "configs/TrophyConfig.h"
#include "engine/Resources.h"
#include "support/TestWorld.h"

namespace {

using namespace Tavrin;
using nlohmann::json;

class VisualConfigsTest : public testing_support::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Resources::SetRoot(TAVRIN_BUILD_ASSETS);
        // Drops whatever an earlier test loaded, so the next Instance() call reads from the root
        // just set.
        Unload();
    }
    void TearDown() override {
        // Records read from the assets must not stay behind for tests that use another root.
        Unload();
        engine::Resources::Reset();
        WorldTest::TearDown();
    }
    static void Unload() {
        BlocksConfig::Unload();
        ThemesConfig::Unload();
        ThemesJourneyConfig::Unload();
        TrophyConfig::Unload();
        GameConfig::Unload();
    }
};

TEST_F(VisualConfigsTest, TheShippedRecordsLoadWhole) {
    const auto& blocks = BlocksConfig::Instance();
    EXPECT_EQ(blocks.blockCfgs.size(), 10u);
    EXPECT_GE(blocks.blockItems.size(), 6u);
    // Ids 1 to 10 are blocks and item ids start above 10, so one number tells the two kinds apart.
    for (int id = 1; id <= 10; ++id) EXPECT_NE(blocks.GetBlockData(id), nullptr) << id;
    for (const auto& item : blocks.blockItems) EXPECT_GT(item.Id, 10);
    const auto& themes = ThemesConfig::Instance();
    for (int kind = 0; kind < 6; ++kind) {
        // Nine pictures cover layer counts 1 to 9, the range a single digit can give in
        // GetIceImage().
        EXPECT_EQ(themes.GetTheme(kind).lockImages.size(), 9u) << kind;
        EXPECT_FALSE(themes.GetCrushAnim(kind).empty()) << kind;
    }
    EXPECT_EQ(ThemesJourneyConfig::Instance().themes.size(), 3u);
    // One trophy picture per month.
    EXPECT_EQ(TrophyConfig::Instance().Sprites.size(), 12u);
    EXPECT_EQ(GameConfig::Instance().ReviveBlocksId.size(), 3u);
    // Stricter than looking for errors: a warning while loading fails the test too.
    for (const auto& line : log->Lines()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

TEST_F(VisualConfigsTest, BlockLookupsTakeTheFirstEntryAndDefaultToWhite) {
    BlocksConfig config;
    ASSERT_TRUE(config.FromJson(json::parse(R"({
        "blockCfgs": [{"Id": 2, "Image": "a", "NumColor": "#FF000080", "clearEffect": "E"},
                      {"Id": 2, "Image": "second"},
                      {"Image": "no id"}, 7,
                      {"Id": 3, "Image": "b", "NumColor": [0, 1, 0]}],
        "blockItems": [{"Id": 11, "Image": "bi", "ItemImage": "ii"}, {"Id": "12"}]})")));
    // Five entries went in. The one without an Id and the bare 7 are skipped, but the second entry
    // with Id 2 is kept; lookups simply stop at the first.
    EXPECT_EQ(config.blockCfgs.size(), 3u);
    EXPECT_EQ(config.GetBlockData(2)->Image, "a");
    // The last two hex digits are alpha: 80 is 128, so 128/255. The three-number form used for
    // block 3 gets alpha 1.
    EXPECT_EQ(config.GetNumColor(2), (engine::Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(config.GetNumColor(3), (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(config.GetNumColor(9), engine::Color::White());
    EXPECT_EQ(config.GetClearEffect(2), "E");
    EXPECT_EQ(config.GetClearEffect(9), "");
    EXPECT_EQ(config.GetBlockItem(11)->ItemImage, "ii");
    // Its Id is the string "12", which is not converted to a number, so the item can't be found.
    EXPECT_EQ(config.GetBlockItem(12), nullptr);
    // Entry numbers in the log count from 0 and include skipped entries.
    EXPECT_EQ(log->Count("[BlocksConfig] blockCfgs entry 2 has no Id, skipped"), 1u);
    EXPECT_EQ(log->Count("[BlocksConfig] blockCfgs entry 3 has no Id, skipped"), 1u);
    EXPECT_TRUE(log->Has("[BlocksConfig] field 'Id' must be an integer"));
    // A top level that isn't an object is refused as a whole, unlike a bad entry inside it.
    EXPECT_FALSE(config.FromJson(json::array()));
}

TEST_F(VisualConfigsTest, ThemeLookups) {
    ThemesConfig config;
    ASSERT_TRUE(config.FromJson(json::parse(R"({
        "iceTheme": {"lockImages": ["i1", "i2"], "clearEffect": "iceFx"},
        "chainTheme": {"lockImages": ["c1", "c2", "c3"], "clearEffect": "chainFx",
                       "clearEffects": ["c-1", "c-2"], "crushAnim": "chainCrush"},
        "leafTheme": "not a theme"})")));
    // A field of the wrong type is logged and passed over; FromJson() has still answered true.
    EXPECT_TRUE(log->Has("[ThemesConfig] field 'leafTheme' must be an object"));
    struct Case {
        int kind;
        const char* clearFx1;
    };
    // Kinds outside 1 … 5 (0 included) read the ice theme.
    for (const Case& c : {Case{0, "iceFx"}, Case{7, "iceFx"}, Case{-1, "iceFx"}, Case{2, "c-1"}})
        EXPECT_EQ(config.GetClearEffect(c.kind, 1), c.clearFx1) << c.kind;
    // The second argument counts from 1: 2 picks the second of the two chain effects, while 0 and
    // 3 lie outside the list.
    EXPECT_EQ(config.GetClearEffect(2, 2), "c-2");
    EXPECT_EQ(config.GetClearEffect(2, 3), "chainFx");  // beyond the list: the default effect
    EXPECT_EQ(config.GetClearEffect(2, 0), "chainFx");
    // The tens digit is the kind and the units digit the layer count: 23 is kind 2 with 3 layers,
    // hence the third chain picture. The two-argument form takes them apart already. 72 names kind
    // 7, which falls back to ice, with 2 layers.
    EXPECT_EQ(config.GetIceImage(23), "c3");
    EXPECT_EQ(config.GetIceImage(2, 1), "c1");
    EXPECT_EQ(config.GetIceImage(72), "i2");
    EXPECT_EQ(config.GetCrushAnim(2), "chainCrush");
    EXPECT_EQ(config.GetCrushAnim(5), "");
    // A layer count without a picture gives none (logged) rather than reading past the list.
    EXPECT_EQ(config.GetIceImage(29), "");
    EXPECT_TRUE(log->Has("[ThemesConfig] no lock picture for 9 layers"));
}

TEST_F(VisualConfigsTest, JourneyThemesAndBadges) {
    ThemesJourneyConfig config;
    ASSERT_TRUE(config.FromJson(json::parse(R"({"themes": [
        {"badgeBg": "bg1", "badgeImages": ["b1", "b2", "b3"], "insertMaps": [{"index": 2, "sprite": "title1"}]},
        {"badgeBg": "bg2"}]})")));
    // Theme ids count from 1, so 2 is the last of the two themes here.
    EXPECT_EQ(config.GetTheme(2).badgeBg, "bg2");
    EXPECT_EQ(config.GetTheme(1).insertMaps.at(0).sprite, "title1");
    for (int bad : {0, 3, -1}) {
        // Cleared each round, so the message found below belongs to this id and not to an earlier
        // one.
        log->Clear();
        EXPECT_EQ(config.GetTheme(bad).badgeBg, "bg1") << bad;
        EXPECT_TRUE(log->Has("ThemeId Error. ID:" + std::to_string(bad))) << bad;
    }
    const auto& theme = config.GetTheme(1);
    // Only the units digit picks the picture: 23 gives the third one although this is theme 1.
    EXPECT_EQ(theme.GetBadgeIcon(23), "b3");
    EXPECT_EQ(theme.GetBadgeIcon(11), "b1");
    // 20 ends in 0 and 14 in 4, both outside the three pictures; a negative id is refused as well.
    for (int bad : {20, 14, -3}) {
        log->Clear();
        EXPECT_EQ(theme.GetBadgeIcon(bad), "") << bad;
        EXPECT_TRUE(log->Has("BadgeId Error. ID:" + std::to_string(bad))) << bad;
    }
    // With no themes loaded there is no first theme to fall back to, so an empty one comes back.
    ThemesJourneyConfig empty;
    EXPECT_EQ(empty.GetTheme(1).badgeBg, "");
}

TEST_F(VisualConfigsTest, TrophiesByYearAndMonth) {
    TrophyConfig config;
    json sprites = json::array();
    json sprites2024 = json::array();
    for (int m = 1; m <= 12; ++m) {
        sprites.push_back("t" + std::to_string(m));
        sprites2024.push_back("y" + std::to_string(m));
    }
    ASSERT_TRUE(
        config.FromJson({{"Sprites", sprites}, {"Sprites2", sprites2024}, {"SkeletonDatas", {"s1", "s2"}}}));
    // 2024 reads Sprites2 and the other years tried here read Sprites. A month outside 1 to 12
    // gives the first picture of the year's list: 13 gives "y1", 0 gives "t1".
    EXPECT_EQ(config.GetTrophy(2024, 13), "y1");
    EXPECT_EQ(config.GetTrophy(2024, 12), "y12");
    EXPECT_EQ(config.GetTrophy(2023, 3), "t3");
    EXPECT_EQ(config.GetTrophy(2025, 0), "t1");
    EXPECT_EQ(config.GetTrophySkeletonData(2023, 2), "s2");
    // Month 5 is past the two skeletons and gives the first; for 2024 the same month gives an
    // empty string instead.
    EXPECT_EQ(config.GetTrophySkeletonData(2023, 5), "s1");
    EXPECT_EQ(config.GetTrophySkeletonData(2024, 5), "");
}

TEST_F(VisualConfigsTest, ReviveShapesOutsideTheTableUseTheFirstEntry) {
    GameConfig config;
    config.ReviveBlocksId = {4, 9, 2};
    // The argument is an index from 0, so 1 reads the 9. Outside 0 to 2 the answer is 0 itself,
    // not the 4 stored first.
    EXPECT_EQ(config.GetReviveBlockPosition(1), 9);
    EXPECT_EQ(config.GetReviveBlockPosition(5), 0);
    EXPECT_EQ(config.GetReviveBlockPosition(-1), 0);
}

}  // namespace
