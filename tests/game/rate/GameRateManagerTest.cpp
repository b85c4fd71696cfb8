/*
 * Checks when the rating prompt appears and how its record survives from run to run. Each test
 * drives a GameRateManager with a finished-game count, a level and a loop flag, then looks at the
 * answer and the saved record. A second manager built on the same store plays the part of the next
 * game start, so what it knows must have been saved.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/rate/GameRateManager.h"
#include "orvane/localdata/SavedData.h"
#include "support/TestWorld.h"

namespace {

using Tavrin::GameRateManager;
using Tavrin::RateData;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class GameRateManagerTest : public testing_support::WorldTest {
  protected:
    /// The checks (1 …) at which the prompt came over `checks` game starts, each after one more
    /// finished game.
    static std::vector<int> PromptedChecks(GameRateManager& rate, int checks, int level, bool loop) {
        // The loop counter doubles as the finished-game count, so each check differs from the last
        // one and counts.
        std::vector<int> prompted;
        for (int game = 1; game <= checks; ++game)
            if (rate.CheckRate(game, level, loop)) prompted.push_back(game);
        return prompted;
    }
};

struct PromptCase {
    int rateLevel;
    bool rateLoop;
    std::vector<int> prompted;
};

class RatePromptChecks : public GameRateManagerTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(RatePromptChecks, ComeAtTheChecksTheRemoteValuesName) {
    GameRateManager rate;
    EXPECT_THAT(PromptedChecks(rate, 9, GetParam().rateLevel, GetParam().rateLoop),
                ElementsAreArray(GetParam().prompted));
    // All nine checks are counted whether or not they prompt, so the count does not stop at a
    // level of 0 or after a single prompt.
    EXPECT_EQ(rate.Data().checkCount, 9);
}

// A positive level with looping prompts at its multiples, 3 giving 3, 6 and 9; without looping it
// prompts once, at that check. Level -1 prompts each time and 0 not at all, while 12 lies beyond
// the nine checks made.
INSTANTIATE_TEST_SUITE_P(Cases, RatePromptChecks,
                         ::testing::Values(PromptCase{3, true, {3, 6, 9}}, PromptCase{2, false, {2}},
                                           PromptCase{-1, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                           PromptCase{0, true, {}}, PromptCase{0, false, {}},
                                           PromptCase{12, false, {}}));

TEST_F(GameRateManagerTest, StartsWithoutAFinishedGameInBetweenCountOnce) {
    GameRateManager rate;
    EXPECT_FALSE(rate.CheckRate(0, -1, true)) << "no game finished yet";
    EXPECT_EQ(rate.Data().checkCount, 0);
    EXPECT_FALSE(store->HasKey(RateData::kSaveKey)) << "a check that does not count saves nothing";
    EXPECT_TRUE(rate.CheckRate(1, -1, true));
    // The finished-game count is still 1, equal to lastCheckPlayCount, so even level -1 gives no
    // prompt and checkCount stays at 1.
    EXPECT_FALSE(rate.CheckRate(1, -1, true));
    EXPECT_FALSE(rate.CheckRate(1, -1, true));
    EXPECT_EQ(rate.Data().checkCount, 1);
    EXPECT_EQ(rate.Data().lastCheckPlayCount, 1);
}

TEST_F(GameRateManagerTest, OnceAStarWasChosenThePromptNeverComesBack) {
    GameRateManager rate;
    EXPECT_TRUE(rate.CheckRate(1, -1, true));
    rate.OnRated();
    // Level -1 would prompt at games 2 to 6 here, so the empty list is due to the rating alone.
    EXPECT_THAT(PromptedChecks(rate, 6, -1, true), ElementsAre());
    // The first manager is still alive at this point, so the flag can only be read if OnRated
    // saved it at once and not on destruction.
    GameRateManager nextRun;
    EXPECT_TRUE(nextRun.Data().Rated);
    EXPECT_FALSE(nextRun.CheckRate(20, -1, true));
}

TEST_F(GameRateManagerTest, TheRecordIsSavedWholeUnderRateDataAndReadByTheNextRun) {
    {
        GameRateManager rate;
        rate.CheckRate(4, 3, true);
        rate.CheckRate(5, 3, true);
        rate.OnFeedbackSubmit();
    }
    const auto envelope = Orvane::Toolkits::SavedData::Load("RateData");
    ASSERT_TRUE(envelope.has_value());
    // The whole text is compared, so member names, their order and the compact spelling are all
    // part of the saved format.
    EXPECT_EQ(envelope->decryptedData(),
              R"({"Rated":false,"checkCount":2,"feedbacked":true,"lastCheckPlayCount":5})");
    GameRateManager nextRun;
    EXPECT_TRUE(nextRun.feedbacked());
    // The two saved checks plus this one make 3, which meets level 3. A count begun anew would be
    // 1 and give no prompt.
    EXPECT_TRUE(nextRun.CheckRate(6, 3, true)) << "the third check of the two runs";
}

TEST_F(GameRateManagerTest, ADamagedRecordStartsAfreshAndIsReplacedAtTheNextChange) {
    {
        // Leaves a record with one check and Rated set, so both values differ from the defaults
        // expected after the damage.
        GameRateManager rate;
        rate.CheckRate(1, 3, true);
        rate.OnRated();
    }
    std::string stored = store->GetString("RateData");
    const size_t check = stored.find("\"check\":\"");
    ASSERT_NE(check, std::string::npos);
    // The searched text is 9 characters long, so this is the first character of the check value.
    // Changing it alone leaves the envelope readable but no longer matching its data.
    char& digit = stored[check + 9];
    digit = digit == '0' ? '1' : '0';
    store->SetString("RateData", stored);

    GameRateManager damaged;
    EXPECT_FALSE(damaged.Data().Rated);
    EXPECT_EQ(damaged.Data().checkCount, 0);
    // The first check of a fresh record does not reach level 3, yet it counts and so writes the
    // new record over the damaged one.
    EXPECT_FALSE(damaged.CheckRate(7, 3, true));
    EXPECT_EQ(GameRateManager().Data().checkCount, 1) << "the fresh record took the damaged one's place";

    store->SetString("RateData", "not json at all");
    EXPECT_EQ(GameRateManager().Data().checkCount, 0);
}

}  // namespace
