/*
 * Tests the source of the next shapes in its three kinds: a bag limited by score, a bag of the
 * full catalogue, and a draw led by a rule. A supply is restarted first and then asked for shapes
 * one at a time with the current score; it refills itself when its pool runs dry and counts a new
 * wave. Bags are shuffled, so their content is compared without order, while listed or returned
 * shapes must come in exact order.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "configs/ShapeRandomRule.h"
#include "game/rules/ShapeSupply.h"

namespace game_test {
namespace {

using namespace Tavrin::rules;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// The second number is the score at which a shape joins the score bag. A negative one keeps it out
// of both kinds of bag, so id 3 is not dealt.
const std::vector<CatalogueEntry> kEntries{{0, 0}, {1, 0}, {2, 50}, {3, -1}};

std::vector<int> Take(ShapeSupply& supply, int count, int score) {
    std::vector<int> ids;
    // -99 is no catalogue id, so a supply that gives nothing shows up as a mismatch.
    for (int i = 0; i < count; ++i) ids.push_back(supply.Next(score).value_or(-99));
    return ids;
}

TEST(RulesShapeSupply, TheClassicBagHoldsWhatTheScoreHasReached) {
    EXPECT_THAT(BagOf(SupplyKind::ScoreBag, kEntries, 0), ElementsAre(0, 1));
    EXPECT_THAT(BagOf(SupplyKind::ScoreBag, kEntries, 120), ElementsAre(0, 1, 2));
    EXPECT_THAT(BagOf(SupplyKind::FullBag, kEntries, 0), ElementsAre(0, 1, 2));

    ShapeSupply supply(SupplyKind::ScoreBag, kEntries, nullptr, 7);
    supply.Restart();
    EXPECT_EQ(supply.Wave(), 1);
    // Two shapes empty the first bag exactly. The refill then happens on the next draw, at score
    // 60, and so includes the shape that needs 50.
    EXPECT_THAT(Take(supply, 2, 0), UnorderedElementsAre(0, 1));
    // The next bag is made at the score when the pool runs dry, and counts the next wave.
    EXPECT_THAT(Take(supply, 3, 60), UnorderedElementsAre(0, 1, 2));
    EXPECT_EQ(supply.Wave(), 2);
}

TEST(RulesShapeSupply, TheSameSeedDealsTheSameShapes) {
    ShapeSupply a(SupplyKind::FullBag, kEntries, nullptr, 42);
    ShapeSupply b(SupplyKind::FullBag, kEntries, nullptr, 42);
    a.Restart();
    b.Restart();
    // Thirty draws are ten bags of three, so the order must agree across refills and not just in
    // the first bag.
    EXPECT_EQ(Take(a, 30, 10), Take(b, 30, 10));
}

TEST(RulesShapeSupply, AListedSequenceComesFirstAndGivenBackShapesGoWhereTheyAreSent) {
    ShapeSupply supply(SupplyKind::FullBag, kEntries, nullptr, 1);
    supply.Restart();
    supply.StartWith({4, 4, 9});
    EXPECT_THAT(Take(supply, 3, 10), ElementsAre(4, 4, 9));
    // The pool is empty here. False puts a shape at the back and true at the front, so 8, then 7,
    // then 6 leaves 6, 7, 8.
    supply.GiveBack(8, false);
    supply.GiveBack(7, true);
    supply.GiveBack(6, true);
    EXPECT_THAT(supply.Remaining(), ElementsAre(6, 7, 8));
    EXPECT_THAT(Take(supply, 3, 10), ElementsAre(6, 7, 8));
    EXPECT_THAT(Take(supply, 3, 10), UnorderedElementsAre(0, 1, 2));
}

TEST(RulesShapeSupply, TheRuleDrawMovesThroughItsWavesWithItsOwnStage) {
    Tavrin::ShapeRandomRule rule;
    // The first group deals shape 0 and the second shape 5. Wave 1 names the group at position 0
    // and wave 3 the one at position 1, each as the sole choice; wave 2 has no entry and keeps the
    // earlier one.
    rule.groups = {{1, {0}}, {2, {5}}};
    rule.randomGroups = {{1, {{0, 100}}}, {3, {{1, 100}}}};
    ShapeSupply supply(SupplyKind::RuleDraw, {}, &rule, 3);
    supply.Restart();
    EXPECT_THAT(Take(supply, 3, 0), ElementsAre(0, 0, 0));  // wave 1
    EXPECT_THAT(Take(supply, 3, 5), ElementsAre(0, 0, 0));  // wave 2
    EXPECT_THAT(Take(supply, 3, 9), ElementsAre(5, 5, 5));  // wave 3
    // The simulated game keeps its stage to itself: the record's own stays untouched.
    EXPECT_FALSE(rule.randomGroup.has_value());
    // Restarting goes back to wave 1 and its group, although the supply had already moved on to
    // the second.
    supply.Restart();
    EXPECT_THAT(Take(supply, 3, 0), ElementsAre(0, 0, 0));
}

}  // namespace
}  // namespace game_test
