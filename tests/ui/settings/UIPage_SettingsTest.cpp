// The settings page on a world with the shipped templates, placed the way the home screen's settings
// tab places it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/PreferenceStore.h"
#include "orvane/cmp/GoogleUMP.h"
#include "orvane/device/VibrateManager.h"
#include "orvane/platform/AppSettings.h"
#include "support/RecordingUrlOpener.h"
#include "ui/ScreensFixture.h"
#include "ui/rate/UIGiveStar.h"
#include "ui/settings/UIPage_Settings.h"

namespace screens_test {
namespace {

using Orvane::Toolkits::AppSettings;
using Orvane::Toolkits::GoogleUMP;
using Tavrin::AudioManager;
using Tavrin::UIPage_Settings;
using Tavrin::VibrateManager;
using ::testing::ElementsAre;

// Place() puts a fresh page under the main layer and keeps it in page. The tests then flip its
// switches or press its buttons, and compare the result with the stored preferences, the managers'
// state, the opened addresses, the reports and the log.
class SettingsPageTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        musicEvents = AudioManager::OnMusicStatusChangedEvent.Connect([this](bool) { ++musicChanges; });
    }
    void TearDown() override {
        musicEvents.Disconnect();
        // Some tests install their own settings for the whole process, so they are put back here
        // before the next test reads them.
        AppSettings::Reset();
        ScreensTest::TearDown();
    }
    // Instantiates the template directly instead of loading it as a dialog. Each call overwrites
    // page, and the frame at the end lets the layout settle before sizes are read.
    UIPage_Settings* Place() {
        engine::Node* node = engine::Template::Instantiate("UIPage_Settings", ui->MainLayer());
        page = node ? node->GetComponent<UIPage_Settings>() : nullptr;
        EXPECT_NE(page, nullptr);
        if (page) page->Show();
        Frames(1);
        return page;
    }
    // The default of 1 makes a key that was never written count as on, so only a stored value
    // other than 1 reads as off.
    static bool Stored(const char* key) { return engine::Preferences::Get().GetInt(key, 1) == 1; }
    bool ConsentShown() const { return page->btnConsentStatus->GetNode()->ActiveSelf(); }
    float BottomHeight() const { return page->rectBottom->Size().y; }
    float BottomWidth() const { return page->rectBottom->Size().x; }
    /// The analytics super properties the page set, as name=value.
    std::vector<std::string> SuperProperties() const {
        // Keeps the order in which the reports were made, so a test can check the sequence as well
        // as the values.
        std::vector<std::string> out;
        for (const auto& r : reports)
            if (r.kind == Tavrin::ScreenAnalytics::Kind::SuperProperty)
                for (const auto& [name, value] : r.properties) out.push_back(name + "=" + ToText(value));
        return out;
    }
    static std::string ToText(const AnalyticsValue& v) {
        // The page's switches report booleans; another type turns into "?" and makes the
        // comparison fail visibly.
        if (const bool* b = std::get_if<bool>(&v.Value())) return *b ? "true" : "false";
        return "?";
    }

    // Not owned: the page belongs to its node and dies with it, so the pointer is stale after a
    // Destroy until Place() sets it again.
    UIPage_Settings* page = nullptr;
    testing_support::RecordingUrlOpener opener;
    int musicChanges = 0;
    engine::Connection musicEvents;
};

TEST_F(SettingsPageTest, OpeningThePageShowsTheStoredSwitchesWithoutTogglingAnything) {
    audioManager->ToggleMusicStatus();
    VibrateManager::SetEnabled(false);
    // Restarts the count after the toggle above, so that only changes caused by opening the page
    // are measured.
    musicChanges = 0;
    Place();
    EXPECT_FALSE(page->cbtnMusic->isOn());
    EXPECT_TRUE(page->cbtnAudio->isOn());
    EXPECT_FALSE(page->cbtnShake->isOn());
    EXPECT_FALSE(audioManager->isMusicEnabled);
    EXPECT_FALSE(Stored(AudioManager::kMusicKey));
    EXPECT_EQ(musicChanges, 0);
    // Filling in the switches must not run their change handlers, or each visit would report
    // settings that the player never touched.
    EXPECT_TRUE(SuperProperties().empty());
    page->Show();
    EXPECT_EQ(musicChanges, 0) << "showing the page again toggles nothing either";
}

TEST_F(SettingsPageTest, EachSwitchStoresAtOnceAndSetsItsAnalyticsProperty) {
    Place();
    page->cbtnShake->SetIsOn(false);
    EXPECT_FALSE(Stored(VibrateManager::kKey));
    EXPECT_FALSE(VibrateManager::Enabled());
    page->cbtnMusic->SetIsOn(false);
    EXPECT_FALSE(audioManager->isMusicEnabled);
    EXPECT_FALSE(Stored(AudioManager::kMusicKey));
    page->cbtnAudio->SetIsOn(false);
    EXPECT_FALSE(audioManager->isSoundEnabled);
    EXPECT_FALSE(Stored(AudioManager::kSoundKey));
    page->cbtnAudio->SetIsOn(true);
    EXPECT_TRUE(Stored(AudioManager::kSoundKey));
    // One entry per flip, in the order made; the sound switch appears twice because it went off
    // and on again.
    EXPECT_THAT(SuperProperties(),
                ElementsAre("vibration_opt=false", "music_opt=false", "sound_opt=false", "sound_opt=true"));
    // Four flips were made, but only the music switch raises this event.
    EXPECT_EQ(musicChanges, 1);

    // A page made afresh (the next visit of the tab) shows what was stored.
    page->GetNode()->Destroy();
    // Lets the destruction finish before a new page is placed, so what shows next can only come
    // from the stored values.
    Frames(1);
    Place();
    EXPECT_FALSE(page->cbtnShake->isOn());
    EXPECT_FALSE(page->cbtnMusic->isOn());
    EXPECT_TRUE(page->cbtnAudio->isOn());
}

TEST_F(SettingsPageTest, TheConsentButtonShowsOnlyWhenTheConsentServiceAsksAndTheLowerBlockFollows) {
    Place();
    // Kept for comparison further down: the lower block may grow in height, but its width has to
    // stay the same.
    const float width = BottomWidth();
    EXPECT_FALSE(ConsentShown()) << "no consent service";
    EXPECT_FLOAT_EQ(BottomHeight(), 440.0f);

    // The page looks for this service when it is shown, so it is shown again after the service has
    // had a frame to start.
    auto* consent = world->PersistentRoot().CreateChild("GoogleUMP")->AddComponent<GoogleUMP>();
    Frames(1);
    page->Show();
    EXPECT_FALSE(ConsentShown()) << "the service does not ask for privacy options";
    EXPECT_FLOAT_EQ(BottomHeight(), 440.0f);

    consent->needShowPrivacyOptions = true;
    page->Show();
    EXPECT_TRUE(ConsentShown());
    // The block is 160 taller than the 440 it has without the consent button.
    EXPECT_FLOAT_EQ(BottomHeight(), 600.0f);
    EXPECT_FLOAT_EQ(BottomWidth(), width);
    page->btnConsentStatus->onClick.Raise();
    EXPECT_TRUE(log->Has("[GoogleUMP] Showing privacy options form."));

    consent->needShowPrivacyOptions = false;
    // UpdateView alone is enough to hide the button and shrink the block again; the page need not
    // be shown anew.
    page->UpdateView();
    EXPECT_FALSE(ConsentShown());
    EXPECT_FLOAT_EQ(BottomHeight(), 440.0f);
}

TEST_F(SettingsPageTest, TheLinksOpenTheAppSettingsAddressesAndAMailToSupport) {
    Place();
    page->btnPrivacyPolicy->onClick.Raise();
    page->btnTermsOfService->onClick.Raise();
    page->btnContactUs->onClick.Raise();
    EXPECT_THAT(opener.Opened(), ElementsAre("https://www.tavrin.example/privacy-policy.html",
                                             "https://www.tavrin.example/terms-of-service.html",
                                             "mailto:tavrin.support@example.com?subject=Tavrin"));
}

TEST_F(SettingsPageTest, ASupportAddressCannotAddRecipientsOrHeadersToTheMail) {
    AppSettings settings;
    // The characters that could start or separate mail fields are escaped: ? becomes %3F, =
    // becomes %3D, & becomes %26 and the space %20. The @ stays, so the whole text remains one
    // recipient and the subject is the only field.
    settings.supportEmail = "help@tavrin.example?cc=all@x.example&body=hi there";
    AppSettings::Install(settings);
    Place();
    page->btnContactUs->onClick.Raise();
    settings.supportEmail = "not an address";
    // Installed while the page is open, which shows that the address is read at the click. This
    // one has no @, so nothing is opened and the list below keeps a single entry.
    AppSettings::Install(settings);
    page->btnContactUs->onClick.Raise();
    EXPECT_THAT(
        opener.Opened(),
        ElementsAre("mailto:help@tavrin.example%3Fcc%3Dall@x.example%26body%3Dhi%20there?subject=Tavrin"));
    EXPECT_TRUE(log->Has("[AppLinks] the support address is not a mail address; no mail is written"));
}

TEST_F(SettingsPageTest, RateUsOpensTheStarDialogFromSettingsAndResetsConsentInDebugBuilds) {
    Place();
    page->btnRateUs->onClick.Raise();
    auto* stars = ui->FindUI<Tavrin::UIGiveStar>();
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->IsShowing());
    EXPECT_EQ(stars->showOrigin, "settings");
    EXPECT_FALSE(log->Has("[GoogleUMP] Reset."));

    stars->Hide();
    AppSettings settings;
    settings.debugEnabled = true;
    // The debug switch is also read at the click, so the page already on screen picks it up. The
    // earlier click, without it, must leave the log free of a reset.
    AppSettings::Install(settings);
    page->btnRateUs->onClick.Raise();
    EXPECT_TRUE(log->Has("[GoogleUMP] Reset."));
}

}  // namespace
}  // namespace screens_test
