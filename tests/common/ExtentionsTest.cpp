/*
 * Tests the general helpers: integer parsing with a fallback, an in-place shuffle on the shared
 * random generator, and delayed actions tied to the life of a node or component. The delay tests
 * move the test world's clock by hand and count how often the action ran.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "common/Extentions.h"
#include "support/TestWorld.h"

using Tavrin::Extentions;

TEST(ExtentionsTest, TryParseInt) {
    struct Case {
        const char* text;
        int expected;
    };
    // The fallback 5 differs from the result of every text that parses, so a 5 can only mean a
    // refusal. Blanks around the number and a sign are accepted, but the whole text must be a
    // decimal integer in 32-bit range: 2147483647 passes, and one more falls back.
    const Case cases[] = {{"12a", 5},
                          {"-3", -3},
                          {" 42 ", 42},
                          {"+7", 7},
                          {"", 5},
                          {"-", 5},
                          {"2147483647", 2147483647},
                          {"-2147483648", INT32_MIN},
                          {"2147483648", 5},
                          {"1.5", 5},
                          {"0x10", 5}};
    for (const auto& c : cases) EXPECT_EQ(Extentions::TryParseInt(c.text, 5), c.expected) << c.text;
}

TEST(ExtentionsTest, ShuffleOfOneDrawsNothingAndLongerOnesKeepTheirElements) {
    engine::Random::Seed(7);
    std::vector<int> one{9};
    Extentions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
    // Detects a hidden draw by comparing generator states: the value after seeding and shuffling
    // one element must equal the value straight after the same seed. Had Shuffle drawn, the
    // sequence would be further along.
    const uint64_t nextAfterNoDraw = engine::Random::FreshSeed();
    engine::Random::Seed(7);
    EXPECT_EQ(engine::Random::FreshSeed(), nextAfterNoDraw);

    std::vector<int> many(20);
    std::iota(many.begin(), many.end(), 0);
    auto shuffled = many;
    Extentions::Shuffle(shuffled);
    // Depends on the seed set above, since a random order could in principle equal the original.
    // Sorting afterwards proves that no element was lost or doubled.
    EXPECT_NE(shuffled, many);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);
}

class DelayDoActionTest : public testing_support::WorldTest {};

TEST_F(DelayDoActionTest, PanelHiddenBeforeTheDelayNeverRuns) {
    auto* panel = world->SceneRoot().CreateChild("panel");
    int ran = 0;
    Extentions::DelayDoAction(*panel, 0.5, [&] { ++ran; });
    Advance(0.25);
    // Hiding cancels the action for good. Showing the panel again and waiting well past the 0.5 s
    // does not revive it, while a fresh request on the same panel runs normally.
    panel->SetActive(false);
    Advance(0.25);
    panel->SetActive(true);
    Advance(1.0);
    EXPECT_EQ(ran, 0);
    Extentions::DelayDoAction(*panel, 0.5, [&] { ++ran; });
    // An empty action is accepted and does nothing, so ran ends at 1.
    Extentions::DelayDoAction(*panel, 0.5, nullptr);
    Advance(0.5);
    EXPECT_EQ(ran, 1);
}

namespace {

class Popup : public engine::Component {
  public:
    std::vector<int> shown{0};
};

}  // namespace

TEST_F(DelayDoActionTest, ComponentDestroyedBeforeTheDelayNeverRunsThoughItsNodeLives) {
    auto* panel = world->SceneRoot().CreateChild("panel");
    auto* popup = panel->AddComponent<Popup>();
    int ran = 0;
    // The action holds a raw pointer to the popup, so running it after the component's destruction
    // would touch freed memory. The delay is therefore bound to the component, not to its node,
    // which stays alive here.
    Extentions::DelayDoAction(*popup, 0.5, [popup, &ran] {
        ++ran;
        ++popup->shown.front();
    });
    Advance(0.25);
    panel->DestroyComponent(popup);
    Advance(0.5);
    EXPECT_TRUE(panel->Components().empty());
    EXPECT_EQ(ran, 0);
}
