/*
 * Checks the new player progress reports: the name of each step, what a single report sends out,
 * which reports are accepted, and that progress outlives a restart. OnStep judges a report against
 * the saved step number, so the result depends on what was reported before. The tests see accepted
 * reports as events named "step" and the number, collected in thinkData.
 */
#include <gtest/gtest.h>

#include "game/guide/GuideTestSupport.h"

namespace {

using Tavrin::NewPlayerSteps;

class NewPlayerStepsTest : public guide_test::GuideCoreTest {
  protected:
    guide_test::ThinkDataRecord thinkData;
};

TEST_F(NewPlayerStepsTest, TheSixteenNamesInOrder) {
    const char* expected[] = {"open_app",       "loading",
                              "main_page",      "guide1",
                              "guide1_finish",  "guide2",
                              "guide2_finish",  "guide3",
                              "guide3_finish",  "first_game_start",
                              "first_move",     "first_clean",
                              "first_complete", "first_complete_page",
                              "second_start",   "third_start"};
    // Steps count from 1 and the array from 0, hence step - 1.
    for (int step = 1; step <= 16; ++step) EXPECT_EQ(NewPlayerSteps::StepName(step), expected[step - 1]);
    EXPECT_EQ(NewPlayerSteps::StepName(0), "");
    EXPECT_EQ(NewPlayerSteps::StepName(17), "");
}

TEST_F(NewPlayerStepsTest, AReportLogsSendsTheStepEventAndSetsTheUserProperty) {
    // One accepted report leaves four traces: a log line with number and name, an event named by
    // the number with the step name as its property, a user property, and the saved step number.
    NewPlayerSteps::OnStep(4);
    EXPECT_TRUE(log->Has("NewPlayerStep_4:guide1"));
    ASSERT_EQ(thinkData.events.size(), 1u);
    EXPECT_EQ(thinkData.events[0].first, "step4");
    ASSERT_EQ(thinkData.events[0].second.size(), 1u);
    EXPECT_EQ(thinkData.events[0].second[0].first, "guide1");
    EXPECT_EQ(thinkData.events[0].second[0].second, Orvane::Toolkits::AnalyticsValue(""));
    EXPECT_EQ(analytics->UserProperty("guide_step"), "4");
    EXPECT_EQ(store->GetInt("PersistenceData_System.Int32_NewPlayerStepId", -1), 4);
}

TEST_F(NewPlayerStepsTest, OrderingRules) {
    struct Case {
        const char* what;
        int start;
        std::vector<int> reports;
        std::vector<int> reported;
    };
    // A step must be above the saved one. Up to 10 it may be any higher step, so 3 to 10 is fine;
    // from 11 on it must be exactly the next, so 10 to 12 and 3 to 11 are refused.
    const Case cases[] = {
        {"each step once, in increasing order", 0, {1, 1, 3, 2, 3}, {1, 3}},
        {"up to 10 may jump", 0, {3, 10}, {3, 10}},
        {"after 10 no step may be skipped", 0, {10, 12}, {10}},
        {"after 10 one by one", 0, {10, 11, 12, 13}, {10, 11, 12, 13}},
        {"a jump into 11 and on is refused", 0, {3, 11}, {3}},
        {"the list ends at 16", 14, {15, 16, 17}, {15, 16}},
        {"zero and below", 0, {0, -1}, {}},
    };
    for (const auto& c : cases) {
        // Sets the saved step directly, which sends no event and frees each case from the one
        // before.
        NewPlayerSteps::nowStepId().SetValue(c.start);
        thinkData.events.clear();
        for (int step : c.reports) NewPlayerSteps::OnStep(step);
        std::vector<std::string> expected;
        for (int step : c.reported) expected.push_back("step" + std::to_string(step));
        EXPECT_EQ(thinkData.Names(), expected) << c.what;
    }
}

TEST_F(NewPlayerStepsTest, TheStepSurvivesARestart) {
    NewPlayerSteps::OnStep(10);
    NewRun();
    // The new run needs a new connection; the events already collected stay, which is why step10
    // is still in the expected list.
    thinkData.Listen();
    NewPlayerSteps::OnStep(12);
    // This is what proves the saved 10 was kept: from 0, a jump to 11 would be refused. Step 12 is
    // refused either way.
    NewPlayerSteps::OnStep(11);
    EXPECT_EQ(thinkData.Names(), (std::vector<std::string>{"step10", "step11"}));
}

}  // namespace
