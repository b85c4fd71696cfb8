// The star dialog, the feedback form and the privacy dialog on a world with the shipped templates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "csvdata/TbFeedbackOption.h"
#include "engine/Button.h"
#include "engine/Random.h"
#include "orvane/ads/AdManager.h"
#include "orvane/dispatcher/Dispatcher.h"
#include "orvane/share/SDKConst.h"
#include "support/RecordingUrlOpener.h"
#include "ui/ScreensFixture.h"
#include "ui/rate/UIDlgFeedback.h"
#include "ui/rate/UIGiveStar.h"
#include "ui/rate/UIPrivacy.h"
#include "uiframe/component/UIUrlObject.h"

namespace screens_test {
namespace {

using Orvane::Toolkits::AdManager;
using Tavrin::UIDlgFeedback;
using Tavrin::UIFeedbackOption;
using Tavrin::UIGiveStar;
using ::testing::ElementsAre;

// One frame at 60 per second. Tests stop this far short of a deadline and then step once, to catch
// the exact frame on which something happens.
constexpr double kFrame = 1.0 / 60.0;

// Tests open a dialog, press its buttons or call its handlers, move time on with Run or Step, and
// then check four outlets: what is showing, the addresses in opener, the reported events and the
// static ad counter focusAdIgoneNum.
class RateDialogsTest : public ScreensTest {
  protected:
    // The option table is static and one test replaces its rows, so it is unloaded here to keep
    // those rows out of the next test.
    void TearDown() override {
        CsvData::TbFeedbackOptionList::Unload();
        ScreensTest::TearDown();
    }
    static Tavrin::GameRateManager& Rate() { return Tavrin::Game::Instance().Rate(); }
    // Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one. A failed open therefore still hands null to the caller.
    UIGiveStar* OpenStars(const std::string& origin = UIGiveStar::kOriginPopup) {
        UIGiveStar* dialog = UIGiveStar::Open(origin);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    std::vector<bool> Lights(UIGiveStar& dialog) const {
        std::vector<bool> lit;
        for (const auto& star : dialog.stars) lit.push_back(star.light->ActiveSelf());
        return lit;
    }
    // May be null when no form has been loaded yet, which is why FeedbackShowing tests the pointer
    // before asking whether it shows.
    UIDlgFeedback* Feedback() const { return ui->FindUI<UIDlgFeedback>(); }
    bool FeedbackShowing() const { return Feedback() && Feedback()->IsShowing(); }
    static std::vector<int> Ids(const UIDlgFeedback& form) {
        std::vector<int> ids;
        for (const auto& option : form.lstOptions) ids.push_back(option->id);
        return ids;
    }
    static UIFeedbackOption* Option(const UIDlgFeedback& form, int id) {
        for (const auto& option : form.lstOptions)
            if (option->id == id) return option.Get();
        return nullptr;
    }
    /// Clicks the option's toggle as the player does.
    void Tick(const UIDlgFeedback& form, int id) {
        // Flips the toggle rather than switching it on, so two calls for one id cancel out. A
        // failed ASSERT leaves only this helper; the calling test carries on.
        UIFeedbackOption* option = Option(form, id);
        ASSERT_NE(option, nullptr) << "no option " << id;
        option->toggle->SetIsOn(!option->toggle->isOn());
    }

    testing_support::RecordingUrlOpener opener;
};

TEST_F(RateDialogsTest, TheStarsLightOneAfterAnotherAndThreeOpenTheFeedbackFormAtTheHandOver) {
    UIGiveStar* dialog = OpenStars();
    ASSERT_EQ(dialog->stars.size(), 5u);
    EXPECT_EQ(AdManager::focusAdIgoneNum, 9) << "no return ad while the dialog is open";
    EXPECT_THAT(Lights(*dialog), ElementsAre(false, false, false, false, false));

    // The list counts from zero, so index 2 is the third star. OnStarClick, used in other tests,
    // takes the number of stars itself.
    dialog->stars[2].button->onClick.Raise();
    EXPECT_TRUE(Rate().Data().Rated) << "the choice counts at once";
    for (const auto& star : dialog->stars) EXPECT_FALSE(star.button->interactable);
    EXPECT_THAT(Lights(*dialog), ElementsAre(true, true, true, false, false));
    // Star k grows after 0.1 s × (k − 1), over 0.15 s.
    Run(0.1);
    // OutQuad is 1 − (1 − t)². At 0.1 s of 0.15 s, t is 2/3, which gives 1 − 1/9. The second star
    // is only due to start now, so its scale is still zero.
    EXPECT_NEAR(dialog->stars[0].light->LocalScale().x, 1.0f - 1.0f / 9.0f, 1e-3f) << "OutQuad, 2/3 through";
    EXPECT_NEAR(dialog->stars[1].light->LocalScale().x, 0.0f, 1e-4f);
    // This brings the time since the click to 0.35 s, just when star three is done: 0.1 × 2 +
    // 0.15.
    Run(0.25);
    EXPECT_FLOAT_EQ(dialog->stars[2].light->LocalScale().x, 1.0f);

    // 0.5 + 0.15 + 0.1 × 3 s after the click.
    Run(0.95 - 0.35 - kFrame);
    // Time now stands one frame before the hand-over at 0.95 s, so the dialog must still be open
    // and nothing reported. The single step that follows crosses the line.
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_TRUE(Events("rating_end").empty());
    Step(kFrame);
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_TRUE(FeedbackShowing());
    EXPECT_TRUE(opener.Opened().empty());
    ASSERT_EQ(Events("rating_end").size(), 1u);
    const auto end = Events("rating_end")[0];
    EXPECT_EQ(Value(end, "origin"), AnalyticsValue(std::string("popup")));
    EXPECT_EQ(Value(end, "star_count"), AnalyticsValue(3));
    EXPECT_EQ(Value(end, "is_goto_store"), AnalyticsValue(false));
    EXPECT_EQ(Count(Tavrin::ScreenAnalytics::Kind::UserSet, "rate_star_num"), 1u);
    // The star dialog has closed by now, so the 9 seen here belongs to the form that replaced it.
    // Closing must not leave the counter at zero after the form has opened.
    EXPECT_EQ(AdManager::focusAdIgoneNum, 9) << "the feedback form is open now";
}

TEST_F(RateDialogsTest, ThreeStarsAfterFeedbackWasSentOnlyCloseTheDialog) {
    // Has to come before the click, since feedback already sent is what keeps the form from
    // opening at the hand-over.
    Rate().OnFeedbackSubmit();
    UIGiveStar* dialog = OpenStars(UIGiveStar::kOriginSettings);
    dialog->OnStarClick(3);
    // The extra frame carries the clock past the deadline, so rounding in the summed frame times
    // cannot leave it just short.
    Run(dialog->HandOverDelay(3) + kFrame);
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_FALSE(FeedbackShowing());
    EXPECT_EQ(AdManager::focusAdIgoneNum, 0);
    ASSERT_EQ(Events("rating_end").size(), 1u);
    EXPECT_EQ(Value(Events("rating_end")[0], "origin"), AnalyticsValue(std::string("settings")));
}

TEST_F(RateDialogsTest, FourOrFiveStarsOpenTheStorePageAndTheNextReturnShowsNoAd) {
    UIGiveStar* dialog = OpenStars();
    dialog->OnStarClick(5);
    // 0.5 + 0.15 + 0.1 × 5 = 1.15 s: the wait grows with the number of stars, so the last one
    // finishes growing before the store opens.
    EXPECT_FLOAT_EQ(dialog->HandOverDelay(5), 1.15f);
    Run(1.15 - kFrame);
    EXPECT_TRUE(opener.Opened().empty());
    Step(kFrame);
    EXPECT_THAT(opener.Opened(), ElementsAre(Tavrin::SDKConst::GetGameUrl()));
    EXPECT_FALSE(FeedbackShowing());
    // The counter drops from 9 to 1 rather than 0, which leaves one return to the game, the one
    // from the store page, without an ad.
    EXPECT_EQ(AdManager::focusAdIgoneNum, 1);
    EXPECT_EQ(Value(Events("rating_end")[0], "is_goto_store"), AnalyticsValue(true));
    EXPECT_EQ(Value(Events("rating_end")[0], "star_count"), AnalyticsValue(5));

    // The old dialog pointer is used after reopening, so the test relies on the screen being kept
    // while hidden and not destroyed. Four stars wait 1.05 s.
    OpenStars()->OnStarClick(4);
    Run(dialog->HandOverDelay(4));
    EXPECT_EQ(opener.Opened().size(), 2u);
    EXPECT_FALSE(FeedbackShowing());
    EXPECT_EQ(Value(Events("rating_end")[1], "is_goto_store"), AnalyticsValue(true));
}

TEST_F(RateDialogsTest, ReopeningTheDialogPutsTheStarsOutAndClosingItAllowsAdsAgain) {
    UIGiveStar* dialog = OpenStars();
    // Two stars would hand over after 0.85 s. Closing comes first, and the 2 s run afterwards goes
    // well past that moment to show the pending step was dropped.
    dialog->OnStarClick(2);
    dialog->btnClose->onClick.Raise();
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_EQ(AdManager::focusAdIgoneNum, 0);
    Run(2.0);
    EXPECT_FALSE(FeedbackShowing()) << "closed before the hand-over: nothing follows";
    OpenStars();
    EXPECT_THAT(Lights(*dialog), ElementsAre(false, false, false, false, false));
    for (const auto& star : dialog->stars) EXPECT_TRUE(star.button->interactable);
}

TEST_F(RateDialogsTest, TheFormShufflesItsOptionsWithOtherAlwaysLast) {
    std::vector<std::vector<int>> orders;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Fixed seeds make the shuffles repeatable, so this check cannot pass on one run and fail
        // on another.
        engine::Random::Seed(seed);
        const auto rows = UIDlgFeedback::OrderedRows();
        std::vector<int> ids;
        for (const auto& row : rows) ids.push_back(row->Id);
        ASSERT_EQ(ids.size(), 7u);
        // Row 5 is the one called Other, and it has to come last under each seed while the six
        // rows before it change places.
        EXPECT_EQ(ids.back(), 5);
        EXPECT_THAT(std::vector<int>(ids), ::testing::UnorderedElementsAre(1, 2, 3, 4, 5, 6, 7));
        orders.push_back(ids);
    }
    // std::unique removes only neighbouring duplicates, so the orders must be sorted first. More
    // than one left means the seeds did not all give the same order.
    std::sort(orders.begin(), orders.end());
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1) << "the order changes";

    UIDlgFeedback* form = UIDlgFeedback::Open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->lstOptions.size(), 7u);
    EXPECT_EQ(Ids(*form).back(), 5);
    for (int id = 1; id <= 7; ++id)
        EXPECT_EQ(Option(*form, id)->str(), CsvData::TbFeedbackOptionList::GetData(id)->Text);
    // Each row sits below the one before.
    Step(kFrame);
    // World y grows upwards, so a lower row has the smaller value. The frame stepped before this
    // lets the layout place the rows.
    for (size_t i = 1; i < form->lstOptions.size(); ++i)
        EXPECT_LT(form->lstOptions[i]->GetNode()->WorldPosition().y,
                  form->lstOptions[i - 1]->GetNode()->WorldPosition().y);
}

TEST_F(RateDialogsTest, ATableWithoutOtherStillShowsTheRest) {
    // Must be loaded before the form opens, because the form builds its options from the table. No
    // row has id 5, so there is none to move to the end.
    CsvData::TbFeedbackOptionList::LoadFromText("Id,Text,Url\n3,Too hard,\n8,Too easy,\n9,Slow,\n");
    UIDlgFeedback* form = UIDlgFeedback::Open();
    ASSERT_NE(form, nullptr);
    EXPECT_THAT(Ids(*form), ::testing::UnorderedElementsAre(3, 8, 9));
}

TEST_F(RateDialogsTest, SubmitWaitsForAnOptionAndSendsOneEventPerChoiceInListOrder) {
    UIDlgFeedback* form = UIDlgFeedback::Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(AdManager::focusAdIgoneNum, 9);
    EXPECT_FALSE(form->btnSubmit->interactable);
    // Calls the handler directly, going round the disabled button, to show that Submit itself also
    // refuses an empty choice.
    form->Submit();
    EXPECT_TRUE(form->IsShowing()) << "nothing on: nothing happens";
    EXPECT_TRUE(Events("feedback").empty());

    // On, off and on again: the button has to follow the number of ticked options both ways, not
    // just wake at the first tick.
    Tick(*form, 5);
    EXPECT_TRUE(form->btnSubmit->interactable);
    Tick(*form, 5);
    EXPECT_FALSE(form->btnSubmit->interactable);
    Tick(*form, 5);
    Tick(*form, 2);
    form->btnSubmit->onClick.Raise();

    EXPECT_FALSE(form->IsShowing());
    EXPECT_EQ(AdManager::focusAdIgoneNum, 0);
    EXPECT_TRUE(Rate().feedbacked());
    // Option 5 was ticked first, yet 2 is sent first. The order is that of the list, and since 5
    // is always its last row, the result holds for any shuffle.
    EXPECT_THAT(FirebaseEvents(), ElementsAre("feedback_q2", "feedback_q5"));
    // Two options were chosen, but this report is made once per submit, unlike the Firebase
    // events, which are sent once per option.
    ASSERT_EQ(Events("feedback").size(), 1u);
    const auto sent = Events("feedback")[0];
    EXPECT_EQ(Value(sent, "close_type"), AnalyticsValue(std::string("submit")));
    EXPECT_EQ(Value(sent, "choose_num"), AnalyticsValue(7)) << "the number of rows in the table";
    EXPECT_EQ(Value(sent, "choose_id"), AnalyticsValue(std::string("004")));

    // Shown again: every choice off and submit disabled.
    form->Show();
    for (const auto& option : form->lstOptions) EXPECT_FALSE(option->isSelected());
    EXPECT_FALSE(form->btnSubmit->interactable);
}

TEST_F(RateDialogsTest, ClosingTheFormReportsItAndALinkedOptionOpensItsAddressAndCloses) {
    UIDlgFeedback* form = UIDlgFeedback::Open();
    form->btnClose->onClick.Raise();
    EXPECT_FALSE(form->IsShowing());
    ASSERT_EQ(Events("feedback").size(), 1u);
    EXPECT_EQ(Value(Events("feedback")[0], "close_type"), AnalyticsValue(std::string("close")));
    // Closing without sending leaves the feedback mark unset, so a later low rating can still lead
    // to the form.
    EXPECT_FALSE(Rate().feedbacked());

    form->Show();
    auto* faq = Option(*form, 7)->text->GetNode()->GetComponent<UIFrame::UIUrlObject>();
    ASSERT_NE(faq, nullptr);
    // A link click hides the form, so it has to be shown again before the second link is tried.
    faq->OnClick();
    EXPECT_FALSE(form->IsShowing());
    form->Show();
    Option(*form, 5)->text->GetNode()->GetComponent<UIFrame::UIUrlObject>()->OnClick();
    EXPECT_THAT(opener.Opened(), ElementsAre("https://www.example.com/tavrin/faq",
                                             "mailto:tavrin.support@example.com?subject=Tavrin"));
    EXPECT_EQ(Option(*form, 1)->text->GetNode()->GetComponent<UIFrame::UIUrlObject>(), nullptr)
        << "a row without an address is no link";
}

TEST_F(RateDialogsTest, ThePrivacyDialogOpensBothDocumentsAndAgreeingRecordsTheRuleAndCallsBackOnce) {
    // The acceptance is static and may already be set, so it is cleared first. Otherwise the check
    // after agreeing could pass without the button doing anything.
    Orvane::Toolkits::Dispatcher::SetAcceptGdprRule(false);
    auto* dialog = ui->LoadUI<Tavrin::UIPrivacy>();
    ASSERT_NE(dialog, nullptr);
    int called = 0;
    dialog->Show([&] { ++called; });
    dialog->btnPrivacyPolicy->onClick.Raise();
    dialog->btnTeamsOfService->onClick.Raise();
    EXPECT_THAT(opener.Opened(), ElementsAre("https://www.tavrin.example/privacy-policy.html",
                                             "https://www.tavrin.example/terms-of-service.html"));
    // Reading the documents is not agreeing: neither link may run the callback.
    EXPECT_EQ(called, 0);
    dialog->btnAeree->onClick.Raise();
    EXPECT_TRUE(Orvane::Toolkits::Dispatcher::AcceptGdprRule());
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_EQ(called, 1);
    // Agreeing has already closed the dialog; a further Hide must not run the callback a second
    // time.
    dialog->Hide();
    EXPECT_EQ(called, 1);
}

}  // namespace
}  // namespace screens_test
