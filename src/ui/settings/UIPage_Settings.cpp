/*
 * Shows the stored sound, music and vibration states on switches and passes the player's changes
 * back to their managers. OnCreate and Show both read the states through ShowSwitches, which sets
 * the switches silently, so only a real change reaches the On...Changed handlers. Those update the
 * manager and then the analytics property of the same setting. UpdateView is separate and follows
 * the consent service; it runs on creation, on each show and after the consent form closes.
 */
#include "ui/settings/UIPage_Settings.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/audio/AudioManager.h"
#include "orvane/cmp/GoogleUMP.h"
#include "orvane/device/VibrateManager.h"
#include "orvane/platform/AppSettings.h"
#include "ui/AppLinks.h"
#include "ui/ScreenHelpers.h"
#include "ui/rate/UIGiveStar.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::GoogleUMP;

// A button the template leaves out is skipped, so the page works with only some of its controls.
void Connect(engine::ConnectionSet& set, const engine::Ref<engine::Button>& button,
             std::function<void()> click) {
    if (engine::Button* b = button.Get()) set += b->onClick.Connect(std::move(click));
}

void ConnectSwitch(engine::ConnectionSet& set, const engine::Ref<UIFrame::UICheckButton>& button,
                   std::function<void(bool)> changed) {
    if (UIFrame::UICheckButton* b = button.Get()) set += b->onValueChanged.Connect(std::move(changed));
}

// Setting without notifying keeps a refresh from running the change handlers, which matters in
// Show, where they are already connected.
void ShowSwitch(const engine::Ref<UIFrame::UICheckButton>& button, bool on) {
    if (UIFrame::UICheckButton* b = button.Get()) b->SetIsOnWithoutNotify(on);
}

}  // namespace

void UIPage_Settings::OnCreate() {
    UITabPage::OnCreate();
    // The switches take the stored states before anything listens to them, so showing them toggles
    // nothing.
    ShowSwitches();
    ConnectSwitch(connections_, cbtnMusic, [this](bool on) { OnMusicChanged(on); });
    ConnectSwitch(connections_, cbtnAudio, [this](bool on) { OnSoundChanged(on); });
    ConnectSwitch(connections_, cbtnShake, [this](bool on) { OnVibrationChanged(on); });
    Connect(connections_, btnRateUs, [this] { ClickRateUs(); });
    Connect(connections_, btnContactUs, [] { AppLinks::OpenSupportMail(); });
    Connect(connections_, btnPrivacyPolicy, [] { AppLinks::OpenPrivacyPolicy(); });
    Connect(connections_, btnTermsOfService, [] { AppLinks::OpenTermsOfService(); });
    Connect(connections_, btnConsentStatus, [this] { ClickConsentStatus(); });
    UpdateView();
}

void UIPage_Settings::ShowSwitches() {
    // The audio manager may not be ready yet. The music switch then falls back to the static
    // MusicEnabled(), while the sound switch shows off.
    const AudioManager* audio = ReadyAudio();
    ShowSwitch(cbtnMusic, audio ? audio->isMusicEnabled : AudioManager::MusicEnabled());
    ShowSwitch(cbtnAudio, audio && audio->isSoundEnabled);
    ShowSwitch(cbtnShake, VibrateManager::Enabled());
}

void UIPage_Settings::Show() {
    UITabPage::Show();
    // The pause menu may have switched sound since the page was last shown.
    ShowSwitches();
    UpdateView();
}

void UIPage_Settings::UpdateView() {
    const GoogleUMP* consent = GoogleUMP::instance();
    // Without a consent service instance the button stays hidden and the block keeps its lower
    // height.
    const bool offerConsent = consent && consent->needShowPrivacyOptions;
    if (engine::Button* b = btnConsentStatus.Get()) b->GetNode()->SetActive(offerConsent);
    if (engine::Node* bottom = rectBottom.Get()) {
        const engine::Vec2 size = bottom->Layout().sizeDelta;
        // Only the height changes, 600 with the consent button and 440 without; the width stays as
        // the template set it.
        bottom->SetSizeDelta({size.x, offerConsent ? kBottomHeightWithConsent : kBottomHeight});
    }
}

void UIPage_Settings::OnMusicChanged(bool on) {
    // The manager can only be toggled here, not set, so the states are compared first: switching
    // on music that is already on would turn it off. The analytics property is set even when no
    // manager is ready.
    if (AudioManager* audio = ReadyAudio(); audio && audio->isMusicEnabled != on) audio->ToggleMusicStatus();
    ScreenAnalytics::SetSuperProperties("music_opt", on);
}

void UIPage_Settings::OnSoundChanged(bool on) {
    // Compared before toggling for the same reason as the music.
    if (AudioManager* audio = ReadyAudio(); audio && audio->isSoundEnabled != on) audio->ToggleSoundStatus();
    ScreenAnalytics::SetSuperProperties("sound_opt", on);
}

void UIPage_Settings::OnVibrationChanged(bool on) {
    // Vibration takes the value directly, so no comparison is needed.
    VibrateManager::SetEnabled(on);
    ScreenAnalytics::SetSuperProperties("vibration_opt", on);
}

void UIPage_Settings::ClickRateUs() {
    UIGiveStar::Open(UIGiveStar::kOriginSettings);
    const auto* settings = Orvane::Toolkits::AppSettings::Get();
    // In debug builds of the settings, rating also resets the consent information, so the consent
    // flow can be tried again.
    if (settings && settings->debugEnabled) GoogleUMP::ResetInfo();
}

void UIPage_Settings::ClickConsentStatus() {
    // The form closes at some later time, when the page may be gone; the reference is checked
    // then, where a captured this could dangle.
    engine::Ref<UIPage_Settings> self(this);
    GoogleUMP::ShowPrivacyOptionsForm([self] {
        if (UIPage_Settings* page = self.Get()) page->UpdateView();
    });
}

// OnCreate connects whatever is linked by then; a control linked later would get no handler.
void UIPage_Settings::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UITabPage::LoadFields(f, context);
    context.Link(f, "cbtnMusic", cbtnMusic);
    context.Link(f, "cbtnAudio", cbtnAudio);
    context.Link(f, "cbtnShake", cbtnShake);
    context.Link(f, "btnRateUs", btnRateUs);
    context.Link(f, "btnContactUs", btnContactUs);
    context.Link(f, "rectBottom", rectBottom);
    context.Link(f, "btnPrivacyPolicy", btnPrivacyPolicy);
    context.Link(f, "btnTermsOfService", btnTermsOfService);
    context.Link(f, "btnConsentStatus", btnConsentStatus);
}

}  // namespace Tavrin
