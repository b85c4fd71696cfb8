/*
 * Checks how the level system keeps its pool of upcoming shape ids filled and how it counts waves
 * and game overs. Classic play refills with a shuffled bag of the shapes the score has unlocked,
 * the daily challenge draws three ids from a staged rule, and a journey deals its listed shapes
 * before refilling. Taking from an empty pool triggers a refill at the current score. Mode, rule
 * and catalogue are shared state, so a test sets them before the call that fills the pool.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/core/GameCoreFixture.h"

namespace game_test {
namespace {

using Tavrin::GameConfig;
using Tavrin::GameGloble;
using Tavrin::GameMode;
using Tavrin::ShapeRandomRule;
using Tavrin::SRR_Group;
using Tavrin::SRR_GroupRate;
using Tavrin::SRR_RandomGroup;
using ::testing::UnorderedElementsAre;

// A stage holds its starting wave and its rates; a rate holds a position in groups, counted from
// 0, and a percentage. Waves 1 to 4 therefore give shape 1, and shape 2 follows from wave 5.
ShapeRandomRule TwoStageRule() {
    ShapeRandomRule rule;
    rule.groups = {SRR_Group{1, {1}}, SRR_Group{2, {2}}};
    rule.randomGroups = {SRR_RandomGroup{1, {SRR_GroupRate{0, 100}}},
                         SRR_RandomGroup{5, {SRR_GroupRate{1, 100}}}};
    return rule;
}

class ShapeSupplyTest : public GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // Each entry is a shape id and its joinScore. Shape 12 joins at 50 points, and the
        // negative score keeps 13 out of the bags. The first look at the pool already finds 10 and
        // 11, so the entries must be in place before it.
        catalogue->entries = {{10, 0}, {11, 0}, {12, 50}, {13, -1}};
    }
    std::vector<int>& Pool() { return Levels().shapeBlockProbabilityPool; }
    void UseRule(ShapeRandomRule rule) {
        auto config = std::make_unique<GameConfig>();
        config->challengeShapeRule = std::move(rule);
        GameConfig::Override(std::move(config));
    }
    // Returns just the ids this refill added. That relies on refills appending to the pool and
    // leaving the earlier ids in front.
    std::vector<int> Refill(int score) {
        const std::size_t before = Pool().size();
        Levels().CreateShapeBlockProbabilityList(score, true);
        return std::vector<int>(Pool().begin() + static_cast<std::ptrdiff_t>(before), Pool().end());
    }
};

TEST_F(ShapeSupplyTest, ClassicBagsHoldEachShapeTheScoreHasReachedOnceInRandomOrder) {
    EXPECT_THAT(Pool(), UnorderedElementsAre(10, 11));
    EXPECT_THAT(Refill(0), UnorderedElementsAre(10, 11));
    EXPECT_THAT(Refill(49), UnorderedElementsAre(10, 11));
    EXPECT_THAT(Refill(120), UnorderedElementsAre(10, 11, 12));

    std::set<std::vector<int>> orders;
    // Three shapes have six possible orders, so with a fair shuffle 40 equal bags in a row are
    // practically impossible.
    for (int i = 0; i < 40; ++i) {
        const auto bag = Refill(1000 + i);
        EXPECT_EQ(std::count(bag.begin(), bag.end(), 13), 0);
        orders.insert(bag);
    }
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(ShapeSupplyTest, RestartDealsColoursAndStartsAFreshBagAtScoreZero) {
    Refill(120);
    Levels().getNewHighestScore = true;
    const int dealt = catalogue->dealt;
    Levels().Restart();
    // The bag from score 120 held shape 12 as well; its absence shows that the old pool was
    // dropped and not merely added to.
    EXPECT_THAT(Pool(), UnorderedElementsAre(10, 11));
    EXPECT_EQ(Levels().waveCount, 1);
    EXPECT_FALSE(Levels().getNewHighestScore);
    EXPECT_EQ(catalogue->dealt, dealt + 1);
}

TEST_F(ShapeSupplyTest, WavesCountUpFromOneAndAScoreOfZeroStartsThemAgain) {
    // A refill at score 0 sets the count to 1 however often it is repeated. The refills at 30 and
    // 60 then make it 2 and 3.
    Refill(0);
    Refill(0);
    EXPECT_EQ(Levels().waveCount, 1);
    Refill(30);
    Refill(60);
    EXPECT_EQ(Levels().waveCount, 3);
    Levels().Restart();
    EXPECT_EQ(Levels().waveCount, 1);
}

TEST_F(ShapeSupplyTest, TheDailyRuleMovesToTheNextStageAtItsWaveAndBackAtANewGame) {
    UseRule(TwoStageRule());
    GameGloble::gameMode = GameMode::DailyChallenge;
    // Restart fills the pool itself, so the rule and the mode have to be set before it. This fill
    // is wave 1, which is why the loop starts at 2.
    Levels().Restart();
    EXPECT_EQ(Pool(), (std::vector<int>{1, 1, 1}));
    for (int wave = 2; wave <= 7; ++wave) {
        SCOPED_TRACE(wave);
        // The score must not be 0 here, since that would start the waves again.
        const auto picks = Refill(wave * 10);
        EXPECT_EQ(Levels().waveCount, wave);
        EXPECT_EQ(picks, std::vector<int>(3, wave < 5 ? 1 : 2));
    }
    Levels().Restart();
    EXPECT_EQ(Pool(), (std::vector<int>{1, 1, 1}));
    // The current stage is stored inside the shared rule itself, so a new game has to put it back
    // to 0 or it would open with shape 2.
    EXPECT_EQ(GameConfig::Instance().challengeShapeRule.randomGroup, 0u);
}

TEST_F(ShapeSupplyTest, TheRuleStepsOneStageAtATime) {
    ShapeRandomRule rule = TwoStageRule();
    rule.groups.push_back(SRR_Group{3, {3}});
    rule.randomGroups.push_back(SRR_RandomGroup{6, {SRR_GroupRate{2, 100}}});
    // GetNextShapes appends three ids per call, so one list records all four calls. The stages
    // start at waves 1, 5 and 6: wave 9 moves to the second, wave 10 to the third, and wave 3 lies
    // below 6 and returns to the first.
    std::vector<int> picks;
    rule.GetNextShapes(1, picks);
    rule.GetNextShapes(9, picks);  // a jump past two starts still takes one step
    rule.GetNextShapes(10, picks);
    rule.GetNextShapes(3, picks);  // below the current start: back to the first stage
    EXPECT_EQ(picks, (std::vector<int>{1, 1, 1, 2, 2, 2, 3, 3, 3, 1, 1, 1}));
}

TEST_F(ShapeSupplyTest, RatesShortOf100GiveShapeZeroWithTheMissingChance) {
    ShapeRandomRule rule;
    rule.groups = {SRR_Group{1, {1}}, SRR_Group{2, {2, 3}}};
    rule.randomGroups = {SRR_RandomGroup{1, {SRR_GroupRate{0, 60}, SRR_GroupRate{1, 30}}}};
    // The fixed seed makes the measured shares the same on each run.
    engine::Random::Seed(20240410);
    std::vector<int> picks;
    for (int i = 0; i < 4000; ++i) rule.GetNextShapes(1, picks);
    const double n = static_cast<double>(picks.size());
    const auto share = [&](int id) {
        return static_cast<double>(std::count(picks.begin(), picks.end(), id)) / n;
    };
    // 12 000 draws: one standard deviation of a 10 % share is about 0.27 %.
    EXPECT_NEAR(share(0), 0.10, 0.012);
    EXPECT_NEAR(share(1), 0.60, 0.015);
    EXPECT_NEAR(share(2) + share(3), 0.30, 0.015);
    // The second group's 30 % is split evenly between its two shapes, about 15 % each.
    EXPECT_NEAR(share(2), share(3), 0.02);
}

TEST_F(ShapeSupplyTest, MissingRuleDataIsLoggedAndStillDealsThreeShapes) {
    ShapeRandomRule none;
    std::vector<int> picks;
    none.GetNextShapes(7, picks);
    EXPECT_TRUE(log->Has("找不到随机配置。Wave:7"));
    ASSERT_EQ(picks.size(), 3u);
    for (int id : picks) EXPECT_TRUE(id >= 0 && id <= 32) << id;

    // Here a group is found but lists no shapes. Each of the three draws then gives shape 0 and
    // logs its own line.
    ShapeRandomRule emptyGroup;
    emptyGroup.groups = {SRR_Group{4, {}}};
    emptyGroup.randomGroups = {SRR_RandomGroup{1, {SRR_GroupRate{0, 100}}}};
    picks.clear();
    emptyGroup.GetNextShapes(1, picks);
    EXPECT_EQ(picks, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(log->Count("Shape count=0, blockNum:4"), 3u);
    EXPECT_EQ((SRR_Group{2, {3, 5}}).GetIdsStr(), "3,5,");
}

TEST_F(ShapeSupplyTest, AJourneyLevelDealsItsListedShapesThenRefillsByTheJourneysKind) {
    GameGloble::gameMode = GameMode::ThemeJourney;
    Tavrin::GameLevel level;
    // The second number is the shape id. The list is dealt in its own order with repeats kept, and
    // filling the pool this way raises no change event.
    level.shapeDatas = {{0, 4, 0, 0}, {0, 4, 0, 0}, {0, 9, 0, 0}};
    int poolEvents = 0;
    auto listener = Levels().onPoolChange.Connect([&] { ++poolEvents; });
    Levels().FillShapePool(level);
    EXPECT_EQ(poolEvents, 0);
    EXPECT_EQ(Pool(), (std::vector<int>{4, 4, 9}));

    std::vector<int> dealt;
    for (int i = 0; i < 3; ++i) dealt.push_back(*Levels().TakeNextShapeId());
    EXPECT_EQ(dealt, (std::vector<int>{4, 4, 9}));
    // The journey's own refill offers every shape with a joinScore of 0 or more, whatever the score.
    Model().NowScore.SetValue(0);
    EXPECT_TRUE(Levels().TakeNextShapeId().has_value());
    // The refill brought 10, 11 and 12, and one was taken. A bag limited by the score of 0 would
    // have left a single shape.
    EXPECT_EQ(Pool().size(), 2u);
    // Three takes, then one refill and the take that caused it.
    EXPECT_EQ(poolEvents, 3 + 1 + 1);

    UseRule(TwoStageRule());
    // With this type the journey refills from the rule: three shapes 1, of which the call below
    // takes one.
    modules.journey.randomType = 1;
    Pool().clear();
    Levels().TakeNextShapeId();
    EXPECT_EQ(Pool(), (std::vector<int>{1, 1}));
}

TEST_F(ShapeSupplyTest, AnEmptyPoolIsRefilledAtTheCurrentScore) {
    Pool().clear();
    Model().NowScore.SetValue(60);
    const int waveBefore = Levels().waveCount;
    const auto first = Levels().TakeNextShapeId();
    ASSERT_TRUE(first.has_value());
    std::vector<int> bag = Pool();
    // The shape already taken goes back in so that the whole bag can be compared; 60 points are
    // enough for shape 12. It is added at the end, so bag[0] is still the id at the front of the
    // pool.
    bag.push_back(*first);
    EXPECT_THAT(bag, UnorderedElementsAre(10, 11, 12));
    EXPECT_EQ(Levels().waveCount, waveBefore + 1);

    Levels().GetNextShapeData();
    ASSERT_FALSE(catalogue->asked.empty());
    EXPECT_EQ(catalogue->asked.back(), bag[0]);
}

TEST_F(ShapeSupplyTest, AnEmptyCatalogueGivesNoShapeRatherThanFailing) {
    catalogue->entries.clear();
    Pool().clear();
    EXPECT_FALSE(Levels().TakeNextShapeId().has_value());
    EXPECT_EQ(Levels().GetNextShapeData(), nullptr);
}

TEST_F(ShapeSupplyTest, ASeededRunReplaysTheSamePool) {
    // The game has to be rebuilt after seeding, because its first pool is drawn while it starts
    // up.
    DisposeGame();
    engine::Random::Seed(99);
    const std::vector<int> first = Pool();
    DisposeGame();
    engine::Random::Seed(99);
    EXPECT_EQ(Pool(), first);
}

class DayCounterTest : public GameCoreTest {};

TEST_F(DayCounterTest, GameOversAreCountedPerDayAndResetAtTheFirstStartOfANewDay) {
    Levels().HandleGameOver();
    Levels().HandleGameOver();
    EXPECT_EQ(Levels().todayGameOverSum->Value(), 2);
    EXPECT_EQ(Levels().gameDateStr->Value(), "2024-04-10");

    // Dropping the game makes the next access start a new one from the stored values, so the count
    // of 2 has to survive within the same day.
    DisposeGame();
    clock->Set(engine::DateTime::FromParts(2024, 4, 10, 23, 59));
    EXPECT_EQ(Levels().todayGameOverSum->Value(), 2);

    // A day change during a run is noticed only at the next start.
    clock->Set(engine::DateTime::FromParts(2024, 4, 11, 0, 1));
    // It is already past midnight, yet this game over still counts towards the old day and makes
    // 3. The start after the next dispose sees the new date and resets the count.
    Levels().HandleGameOver();
    EXPECT_EQ(Levels().todayGameOverSum->Value(), 3);
    DisposeGame();
    EXPECT_EQ(Levels().todayGameOverSum->Value(), 0);
    EXPECT_EQ(Levels().gameDateStr->Value(), "2024-04-11");
    EXPECT_EQ(store->GetString("PersistenceData_System.String_GameLevelSystemgameDateStr", ""), "2024-04-11");
}

}  // namespace
}  // namespace game_test
