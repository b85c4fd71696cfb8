/*
 * Drives the revive dialog through simulated time and checks when, and how often, it answers
 * whether the player revives. A test usually opens the dialog with Open, whose callback appends
 * each answer to outcomes, then moves the clock with Go and raises button clicks. In the normal
 * game the answer comes from the countdown, the close button or a rewarded video; in the daily
 * challenge a progress bar replaces the countdown and time alone gives no answer. Several tests
 * keep the clock running after the answer, so that a second one would show up as an extra entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "orvane/cmp/GoogleUMP.h"
#include "ui/UIDlgRevive.h"

namespace screens_test {
namespace {

using Tavrin::GameGloble;
using Tavrin::GameMode;
using Tavrin::UIDlgRevive;

class ReviveTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        SetCloud("reviveTime", 5);
    }
    // Returns a value, so it uses EXPECT rather than ASSERT, which needs a void function; the null
    // check then keeps Show from running on a failed load. Number and Ring read the stored dialog
    // unchecked and need this call, or an assignment to dialog, first.
    UIDlgRevive* Open() {
        dialog = ui->LoadUI<UIDlgRevive>();
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->Show([this](bool revived) { outcomes.push_back(revived); });
        return dialog;
    }
    std::string Number() const { return dialog->txtClockNumber->text; }
    float Ring() const { return dialog->imgClockTimer->fillAmount; }
    void Press(engine::Ref<engine::Button>& button) { button->onClick.Raise(); }

    UIDlgRevive* dialog = nullptr;
    // One entry per callback call, so a repeated answer is visible as well as a wrong one.
    std::vector<bool> outcomes;
};

TEST_F(ReviveTest, TheCountdownShowsFiveToZeroASecondApartWithATickEachAndDeclinesAtFiveSeconds) {
    // Drops the sounds recorded so far; the tick counts below start from zero.
    Sounds().Clear();
    Open();
    EXPECT_TRUE(dialog->objClock->ActiveSelf());
    EXPECT_FALSE(dialog->objDailyProgress->ActiveSelf());
    // The pass for n = 5 checks the dialog as it opens, before time moves: the first tick has
    // already sounded. Each later pass adds one second. For n = 3, two seconds in, the text is
    // "3", 6 - 3 = 3 ticks have sounded and the ring is at 3 / 5 = 0.6.
    for (int n = 5; n >= 0; --n) {
        SCOPED_TRACE(n);
        if (n < 5) {
            // 0.875 and 0.125 have exact binary values and add up to one second, so the number is
            // read just before and right at the change.
            Go(0.875);
            EXPECT_EQ(Number(), std::to_string(n + 1)) << "just before the second";
            Go(0.125);
        }
        EXPECT_EQ(Number(), std::to_string(n));
        EXPECT_EQ(Sounds().EffectCount("timing"), size_t(6 - n));
        EXPECT_NEAR(Ring(), n / 5.0f, 1e-4);
        // At zero the dialog has already declined, so outcomes is no longer empty.
        if (n > 0) {
            EXPECT_TRUE(outcomes.empty());
        }
    }
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << "declined by itself at 5 s";
    EXPECT_FALSE(dialog->IsShowing());
    Go(3.0);
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(Sounds().EffectCount("timing"), 6u);
}

// StartAds is not called here, so no video can be shown. The press comes at 1 s; 3.875 s later, at
// 4.875 s, there is still no answer, and at 5 s the dialog declines. The failed press has neither
// paused nor restarted the countdown.
TEST_F(ReviveTest, ContinueWithoutAVideoToastsNoAdAndTheClockKeepsRunning) {
    Open();
    Go(1.0);
    Press(dialog->btnContinue);
    EXPECT_EQ(toast->shown, std::vector<std::string>{"No Ad"});
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_TRUE(dialog->IsClockRunning());
    ASSERT_EQ(Events("revive_click").size(), 1u);
    EXPECT_EQ(Value(Events("revive_click")[0], "game_type"), AnalyticsValue("mainplay"));
    EXPECT_EQ(Value(Events("revive_click")[0], "is_first"), AnalyticsValue(true));
    Go(3.875);
    EXPECT_TRUE(outcomes.empty());
    Go(0.125);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
}

TEST_F(ReviveTest, AVideoStopsTheClockAndItsOutcomeClosesTheDialogOnce) {
    struct Case {
        const char* name;
        bool watchToTheEnd;
        bool revived;
    };
    const Case cases[] = {{"closed early", false, false}, {"watched", true, true}};
    StartAds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        Open();
        Go(1.0);
        // The revived flag also picks the number of earlier revives, so the two cases cover both
        // values of is_first: 0 revives gives true, 1 gives false.
        Model().ReviveNum.SetValue(c.revived ? 1 : 0);
        Press(dialog->btnContinue);
        ASSERT_TRUE(sim->IsShowing());
        EXPECT_EQ(sim->ShowingPlacement(), "revive");
        EXPECT_FALSE(dialog->IsClockRunning()) << "the timeout cannot decline while the video plays";
        EXPECT_EQ(Value(Events("revive_click").back(), "is_first"), AnalyticsValue(!c.revived));
        // One second before the press plus six here passes the five second limit, so a clock left
        // running would have declined by now.
        Go(6.0);
        EXPECT_TRUE(outcomes.empty()) << "no timeout while the video plays";
        EXPECT_TRUE(dialog->IsShowing());
        if (c.watchToTheEnd) {
            Go(10.0);
            EXPECT_EQ(outcomes, std::vector<bool>{true}) << "the reward closes the dialog";
        }
        // For the video closed early, this is what brings the answer false. For the watched one
        // the answer true is already there and must stay the single entry.
        CloseAd();
        EXPECT_EQ(outcomes, std::vector<bool>{c.revived}) << "the close after the reward tells nothing more";
        EXPECT_FALSE(dialog->IsShowing());
        Go(8.0);
        EXPECT_EQ(outcomes.size(), 1u);
    }
}

TEST_F(ReviveTest, TheCloseButtonDeclinesOnce) {
    Open();
    Go(0.5);
    Press(dialog->btnClose);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_FALSE(dialog->IsClockRunning());
    Go(6.0);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(ReviveTest, TheDailyChallengeFillsTheProgressBarInsteadOfACountdown) {
    struct Case {
        int score;
        double seconds;
        float fill;
        const char* text;
    };
    // The bar's target is the score divided by the 300 set below, capped at 1: 150 gives 0.5, 450
    // gives 1.0. The time to fill equals that share in seconds but is at least 0.1 s, so 10
    // points, a share of about 0.033, still take 0.1 s.
    const Case cases[] = {{150, 0.5, 0.5f, "50%"},
                          {10, 0.1, 10.0f / 300.0f, "3%"},
                          {450, 1.0, 1.0f, "100%"},
                          {0, 0.1, 0.0f, "0%"}};
    Orvane::Toolkits::CloudConfig::SetDailyWinScore(300);
    GameGloble::gameMode = GameMode::DailyChallenge;
    Sounds().Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        Model().NowScore.SetValue(c.score);
        Open();
        EXPECT_FALSE(dialog->objClock->ActiveSelf());
        EXPECT_TRUE(dialog->objDailyProgress->ActiveSelf());
        EXPECT_EQ(dialog->txtDailyProgress->text, "0%");
        EXPECT_FLOAT_EQ(dialog->imgDailyProgress->fillAmount, 0.0f);
        EXPECT_FALSE(dialog->IsClockRunning());
        // Checks 0.01 s before and 0.01 s after the expected end, which pins the duration and not
        // just the final value. A score of 0 has no lower value to be seen on the way.
        Step(c.seconds - 0.01);
        if (c.fill > 0.0f) {
            EXPECT_LT(dialog->imgDailyProgress->fillAmount, c.fill);
        }
        Step(0.02);
        EXPECT_FLOAT_EQ(dialog->imgDailyProgress->fillAmount, c.fill);
        EXPECT_EQ(dialog->txtDailyProgress->text, c.text);
        Go(10.0);
        EXPECT_TRUE(outcomes.empty()) << "no time limit";
        dialog->Close(false);
        // Removes whatever the manual close reported, so the next case starts with no answers.
        outcomes.clear();
    }
    EXPECT_EQ(Sounds().EffectCount("timing"), 0u);
}

TEST_F(ReviveTest, AWaitingConsentFormIsShownWithTheDialog) {
    auto* consent =
        world->PersistentRoot().CreateChild("UMP")->AddComponent<Orvane::Toolkits::GoogleUMP>(false);
    Frames(1);
    ASSERT_EQ(Orvane::Toolkits::GoogleUMP::instance(), consent);
    // Sets the waiting state by hand; showing the dialog must clear it.
    consent->needShow = true;
    Open();
    EXPECT_FALSE(consent->needShow);
}

TEST_F(ReviveTest, TheReviveOfferOfThePlayScreenOpensTheDialogWithItsCallback) {
    std::vector<bool> told;
    screens->OfferRevive([&](bool revived) { told.push_back(revived); });
    // The dialog was opened by the screens object and not by Open, so it is looked up here and its
    // answers go to the local list.
    dialog = ui->FindUI<UIDlgRevive>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_EQ(dialog->GetNode()->Parent(), ui->DialogLayer());
    Press(dialog->btnClose);
    EXPECT_EQ(told, std::vector<bool>{false});
}

}  // namespace
}  // namespace screens_test
