#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "uiframe/component/UICheckButton.h"
#include "uiframe/component/UITabPage.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The settings tab's page: the music, sound and vibration switches, the rating dialog, a mail to
/// support, the privacy policy and terms of service, and the consent options when the consent service
/// asks for them. The switches mirror the audio and vibration managers, which store them; opening the
/// page never changes them.
///
/// It is self-contained: instantiate the template "UIPage_Settings" under the tab's page area and point
/// the tab button's `page` at the UIPage_Settings component on its top node.
class UIPage_Settings : public UIFrame::UITabPage {
  public:
    UIPage_Settings() = default;
    UIPage_Settings(const UIPage_Settings& other) = delete;
    /// One page per settings tab: left out of node copies.
    std::shared_ptr<engine::Component> CloneComponent() const override { return nullptr; }

    engine::Ref<UIFrame::UICheckButton> cbtnMusic;
    engine::Ref<UIFrame::UICheckButton> cbtnAudio;
    engine::Ref<UIFrame::UICheckButton> cbtnShake;
    engine::Ref<engine::Button> btnRateUs;
    engine::Ref<engine::Button> btnContactUs;
    /// The lower button block: taller when it holds the consent button.
    engine::NodeRef rectBottom;
    engine::Ref<engine::Button> btnPrivacyPolicy;
    engine::Ref<engine::Button> btnTermsOfService;
    engine::Ref<engine::Button> btnConsentStatus;

    static constexpr float kBottomHeightWithConsent = 600.0f;
    static constexpr float kBottomHeight = 440.0f;

    void Show() override;
    /// Shows the consent button only when the consent service asks for privacy options, and sizes the
    /// lower block to match. Also what runs when the consent form closes.
    void UpdateView();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void ShowSwitches();
    void OnMusicChanged(bool on);
    void OnSoundChanged(bool on);
    void OnVibrationChanged(bool on);
    void ClickRateUs();
    void ClickConsentStatus();

    engine::ConnectionSet connections_;
};

}  // namespace Tavrin
