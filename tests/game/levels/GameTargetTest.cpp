/*
 * Checks how a target's items text is parsed, how cleared items are counted against it and when
 * that wins the level. The first tests use GameTarget alone. The flow tests put a target into the
 * shared GameGloble and send items through OnClearOrCollectItem, recording the change events in
 * reports and the level's end in journeyEnds. An item is reported only while its count is below
 * its need, and the report that closes the last open item carries true and ends the level as won.
 */
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/BlocksConfig.h"
#include "configs/ThemesConfig.h"
#include "game/core/GameCoreFixture.h"
#include "game/levels/GameTarget.h"

namespace game_test {
namespace {

using Tavrin::GameGloble;
using Tavrin::GameTarget;
using Tavrin::TargetItem;
using Tavrin::TargetType;
using ::testing::ElementsAre;

TEST(GameTargetItems, TheItemsTextKeepsOnlyWellFormedPieces) {
    struct Case {
        const char* text;
        std::vector<TargetItem> items;
    };
    // Pieces are split at the bars and kept when they are exactly one number, one equals sign and
    // one number. So "5=10|x|12" leaves item 5 with need 10, and "1=2=3" is dropped whole. The
    // third value is the running count, which starts at 0.
    const std::vector<Case> cases = {
        {"5=10|12=3", {{5, 10, 0}, {12, 3, 0}}},
        {"5=10|x|12", {{5, 10, 0}}},
        {"1=2=3|4=1", {{4, 1, 0}}},
        {"|3=8|", {{3, 8, 0}}},
        {"a=1|2=b", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameTarget target(TargetType::Clear, 0, c.text);
        ASSERT_TRUE(target.items.has_value());
        EXPECT_EQ(*target.items, c.items);
    }
    // Empty text leaves the items unset, unlike "a=1|2=b", which gives a list that is present but
    // empty.
    EXPECT_FALSE(GameTarget(TargetType::Collect, 0, "").items.has_value());
    EXPECT_EQ(GameTarget(750).type, TargetType::Score);
    EXPECT_EQ(GameTarget(750).score, 750);
    EXPECT_EQ(GameTarget().type, TargetType::None);
}

TEST(GameTargetItems, RestartForgetsTheCounts) {
    GameTarget target(TargetType::Clear, 0, "1=2|3=1");
    bool done = false;
    // One count is partial (1 of 2) and the other complete (1 of 1); Restart must zero both and
    // keep the ids and needs.
    target.OnClearItem(1, done);
    target.OnClearItem(3, done);
    target.Restart();
    EXPECT_THAT(*target.items, ElementsAre(TargetItem{1, 2, 0}, TargetItem{3, 1, 0}));
}

class TargetFlowTest : public GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        WatchJourneyEnds();
        changes = GameGloble::onTargetItemChange.Connect(
            [this](int id, engine::Vec2 pos, engine::Vec2 size, bool all) {
                // One part of each vector is enough to show that position and size arrive in the
                // right order: 1.5 from the position and 50 from the size.
                reports.emplace_back(id, pos.x, size.y, all);
            });
    }
    void WatchJourneyEnds() {
        modules.journey.themeJourneyEnd = [this](bool win) { journeyEnds.push_back(win); };
    }
    void Clear(int itemId) { GameGloble::OnClearOrCollectItem(itemId, {1.5f, 2.0f}, {40.0f, 50.0f}); }

    std::vector<std::tuple<int, float, float, bool>> reports;
    std::vector<bool> journeyEnds;
    engine::Connection changes;
};

TEST_F(TargetFlowTest, AnItemBeyondItsNeedIsNotCountedAndRaisesNothing) {
    GameGloble::gameTarget = std::make_shared<GameTarget>(TargetType::Clear, 0, "5=10|1=1");
    // Item 1 is never cleared, so even the tenth report says the target is still open. The
    // eleventh clear finds item 5 at 10 of 10 and must change nothing.
    for (int i = 0; i < 10; ++i) Clear(5);
    ASSERT_EQ(reports.size(), 10u);
    EXPECT_FALSE(std::get<3>(reports.back()));
    Clear(5);
    EXPECT_EQ(reports.size(), 10u);
    EXPECT_EQ((*GameGloble::gameTarget->items)[0].nowCount, 10);
    EXPECT_TRUE(journeyEnds.empty());
}

TEST_F(TargetFlowTest, TheLastOpenItemCompletesTheTargetAndWinsTheLevel) {
    GameGloble::gameTarget = std::make_shared<GameTarget>(TargetType::Collect, 0, "12=2|4=1");
    Clear(4);
    Clear(12);
    EXPECT_TRUE(journeyEnds.empty());
    // Item 7 isn't part of the target, so it leaves no report between the two clears of item 12.
    Clear(7);
    Clear(12);
    EXPECT_EQ(reports, (std::vector<std::tuple<int, float, float, bool>>{
                           {4, 1.5f, 50.0f, false}, {12, 1.5f, 50.0f, false}, {12, 1.5f, 50.0f, true}}));
    EXPECT_EQ(journeyEnds, std::vector<bool>{true});
}

TEST_F(TargetFlowTest, TargetsWithoutItemsAndPlayWithoutATargetNeverComplete) {
    // Three states are tried in turn: no target at all, a target with empty items text, and a
    // score target. None may report an item or end the level.
    Clear(5);
    GameGloble::gameTarget = std::make_shared<GameTarget>(TargetType::Clear, 0, "");
    for (int id : {1, 5, 11, 12}) Clear(id);
    GameGloble::gameTarget = std::make_shared<GameTarget>(400);
    Clear(1);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(journeyEnds.empty());
}

TEST_F(TargetFlowTest, ObstacleItemsShowTheirFirstLockPictureAndItemBlocksTheirIcon) {
    auto themes = std::make_unique<Tavrin::ThemesConfig>();
    themes->chainTheme.lockImages = {"chain_1", "chain_2"};
    Tavrin::ThemesConfig::Override(std::move(themes));
    auto blocks = std::make_unique<Tavrin::BlocksConfig>();
    // Chain pictures and the block 12 icon are all that is configured. Item 3 therefore finds the
    // first chain picture, while 1 and 15 find nothing and give an empty name.
    blocks->blockItems = {Tavrin::BlockItem{12, "block_12", "item_12"}};
    Tavrin::BlocksConfig::Override(std::move(blocks));

    EXPECT_EQ(GameGloble::GetItemImage(3), "chain_1");
    EXPECT_EQ(GameGloble::GetItemImage(1), "");
    EXPECT_EQ(GameGloble::GetItemImage(12), "item_12");
    EXPECT_EQ(GameGloble::GetItemImage(15), "");

    // The overrides are set through static calls and would outlast this test if they weren't
    // unloaded.
    Tavrin::ThemesConfig::Unload();
    Tavrin::BlocksConfig::Unload();
}

}  // namespace
}  // namespace game_test
