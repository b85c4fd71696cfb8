/*
 * Checks the small helpers for time texts, key-value lists, locale, toasts and package queries,
 * then work posted to the main loop and waiting with a time limit. The helper tests compare return
 * values or look at the fakes. The timing tests move the virtual time by hand and look at what has
 * run so far. For the time limit, one coroutine does the work and a second one waits for it,
 * leaving its result in the fixture.
 */
#include <gtest/gtest.h>

#include "orvane/platform/MainLoop.h"
#include "orvane/platform/ToolkitTest.h"
#include "orvane/platform/Utils.h"

namespace toolkit_test {
namespace {

class UtilsTest : public ToolkitTest {};

TEST_F(UtilsTest, FormatTimeShowsMinutesAndSecondsWithTwoDigits) {
    // Minutes are not folded into hours: 6005 s is 100 * 60 + 5, so "100:05". For -65 the division
    // and the remainder both truncate towards zero, giving -1 and -5, each printed with its own
    // sign.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00"},    {5, "00:05"},     {59, "00:59"},   {61, "01:01"},
        {3600, "60:00"}, {6005, "100:05"}, {-65, "-01:-05"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Utils::ToFormatTime(seconds), text) << seconds;
}

TEST_F(UtilsTest, HashPairsItemsAndRefusesOddLists) {
    EXPECT_EQ(Utils::Hash({"a", "1", "b", "2"}),
              (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    // An empty list is a valid map without entries; nullopt is kept for a list whose last key has
    // no value.
    EXPECT_EQ(Utils::Hash({}), (std::map<std::string, std::string>{}));
    EXPECT_EQ(Utils::Hash({"a", "1", "b"}), std::nullopt);
}

TEST_F(UtilsTest, LocaleAndToastGoThroughTheirServices) {
    // Three different values, so that a getter asking for the wrong one fails.
    locale->country = "DE";
    locale->defaultCountry = "AT";
    locale->language = "de";
    EXPECT_EQ(Utils::GetCountry(), "DE");
    EXPECT_EQ(Utils::GetDefaultCountry(), "AT");
    EXPECT_EQ(Utils::GetLanguage(), "de");
    EXPECT_TRUE(log->Has("systemLanguage:de"));
    Utils::ShowToast("No Ad");
    EXPECT_EQ(toast->shown, std::vector<std::string>{"No Ad"});
}

TEST_F(UtilsTest, DesktopLocaleComesFromThePosixName) {
    struct Case {
        const char* name;
        const char* language;
        const char* country;
    };
    // Either separator is accepted, the country is put in capitals, and what follows "." or "@" is
    // dropped. "C" and "POSIX" name no language, with or without a codeset, and a bare "es" leaves
    // the country empty.
    const std::vector<Case> cases = {
        {"de_DE.UTF-8", "de", "DE"}, {"en_us", "en", "US"}, {"pt-BR", "pt", "BR"},
        {"fr_FR@euro", "fr", "FR"},  {"C", "", ""},         {"POSIX", "", ""},
        {"C.UTF-8", "", ""},         {"", "", ""},          {"es", "es", ""}};
    for (const auto& c : cases) {
        auto parts = EnvironmentLocaleService::Split(c.name);
        EXPECT_EQ(parts.language, c.language) << c.name;
        EXPECT_EQ(parts.country, c.country) << c.name;
    }
}

TEST_F(UtilsTest, PackageQueriesAnswerAsADesktopWithoutThoseServices) {
    EXPECT_FALSE(Utils::CheckHaveApp("com.example.other"));
    EXPECT_FALSE(Utils::IsAabPackage());
    EXPECT_FALSE(Utils::IsPreinstalledPackage());
    EXPECT_FALSE(Utils::IsPreinstalledPAIPackage());
    EXPECT_EQ(Utils::GetPackageChannel(), "GetApps");
    EXPECT_TRUE(Utils::IsPlayServicesAvailable());
}

TEST_F(UtilsTest, PostedWorkRunsInALaterFrame) {
    std::vector<double> ran;
    // Posting does not run the work on the spot, not even without a delay: the list is still empty
    // until a frame has passed.
    MainLoop::Post([&] { ran.push_back(world->Time()); });
    MainLoop::Post([&] { ran.push_back(world->Time()); }, 0.5);
    EXPECT_TRUE(ran.empty());
    Frames(1);
    ASSERT_EQ(ran.size(), 1u);
    Advance(0.5);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_NEAR(ran[1], 0.5, 1e-9);
    // The node hangs under the persistent root and not under the scene root.
    EXPECT_EQ(MainLoop::ServiceNode()->Parent(), &world->PersistentRoot());
}

// Run waits for Work through Utils::WaitTimeout and notes the time at which that wait returned.
// Both coroutines are driven by the world's timers, so nothing happens until a test advances the
// time.
class WaitTimeoutTest : public ToolkitTest {
  protected:
    // The coroutine keeps a reference to the flag, so the caller's variable must outlive the work.
    engine::Task Work(double seconds, bool& done) {
        co_await engine::Wait{seconds};
        done = true;
    }
    // The task is taken by value and moved on, so the coroutine frame owns it. The outcome is a
    // fixture member and stays valid however long the wait lasts.
    engine::Task Run(engine::Task work, double duration) {
        co_await Utils::WaitTimeout(*owner, std::move(work), duration, outcome);
        finishedAt = world->Time();
    }
    void SetUp() override {
        ToolkitTest::SetUp();
        owner = world->SceneRoot().CreateChild("owner");
    }
    engine::Node* owner = nullptr;
    WaitOutcome outcome;
    // Stays at -1 until the wait has returned.
    double finishedAt = -1;
};

TEST_F(WaitTimeoutTest, TheTaskWinsWhenItEndsFirst) {
    bool done = false;
    world->Timers().Start(*owner, Run(Work(1.0, done), 2.0));
    Advance(3.0, 0.25);
    EXPECT_TRUE(done);
    EXPECT_TRUE(outcome.completed);
    EXPECT_FALSE(outcome.timedOut);
    // Started at 0.25 s with a 2 s limit: done well before it.
    EXPECT_LT(finishedAt, 2.25);
}

TEST_F(WaitTimeoutTest, TheDurationWinsAndTheTaskGoesOn) {
    bool done = false;
    // The work needs 3 s but the limit is 1 s. After 2 s the wait has given up and the work is
    // still unfinished; after 4 s the work has ended by itself, so a timeout does not cancel it.
    world->Timers().Start(*owner, Run(Work(3.0, done), 1.0));
    Advance(2.0, 0.25);
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_EQ(outcome.error, "The operation has timed out.");
    EXPECT_FALSE(done);
    Advance(2.0, 0.25);
    EXPECT_TRUE(done);
}

TEST_F(WaitTimeoutTest, NoDurationMeansNoLimit) {
    bool done = false;
    // A duration of 0 switches the limit off; it does not mean an immediate timeout.
    world->Timers().Start(*owner, Run(Work(30.0, done), 0.0));
    Advance(31.0, 0.25);
    EXPECT_TRUE(done);
    EXPECT_TRUE(outcome.completed);
}

}  // namespace
}  // namespace toolkit_test
