/*
 * Implements the picture and close button shared by the theme dialogs, and the two notices for a
 * theme that is over or completed. The base picks the current theme's picture just before the
 * dialog shows, and its close button goes through the virtual OnClose, so a subclass can add to
 * closing. Both notices first run the base Show, then set isEnd on the current theme, save the
 * journey record and report to analytics. The completed notice also vibrates, and turns the
 * journey page to its collection when hidden.
 */
#include "ui/journey/DlgJourneyTheme.h"

#include "engine/Template.h"
#include "game/data/JourneyRecord.h"
#include "orvane/analytics/ThinkDataAnalytics.h"
#include "orvane/device/VibrateManager.h"
#include "ui/journey/JourneyUi.h"
#include "ui/journey/UIPage_Theme.h"

namespace Tavrin {

namespace {

/// Marks the current theme's end as acknowledged; true when it was not yet.
bool AcknowledgeEnd() {
    ThemeData* theme = JourneyUi::NowTheme();
    // A theme that is missing or already marked returns false, which keeps the caller from saving
    // or reporting the same end twice.
    if (!theme || theme->isEnd) return false;
    theme->isEnd = true;
    JourneyUi::Record().Save();
    return true;
}

}  // namespace

void DlgJourneyTheme::OnCreate() {
    UIDialog::OnCreate();
    if (engine::Button* b = btnClose.Get())
        listening_ += b->onClick.Connect([this] {
            // OnClose is virtual: the handler connected here runs the override of the dialog's
            // actual class.
            JourneyUi::PlayButtonClick();
            OnClose();
        });
}

void DlgJourneyTheme::OnClose() {
    Hide();
}

void DlgJourneyTheme::Show() {
    if (engine::Image* img = imgThemePicture.Get()) {
        const std::string picture = JourneyUi::ThemePicture();
        // With no picture to offer, the image keeps the sprite it already has instead of being
        // blanked.
        if (!picture.empty()) img->sprite = picture;
    }
    UIDialog::Show();
}

void DlgJourneyTheme::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "imgThemePicture", imgThemePicture);
    context.Link(f, "btnClose", btnClose);
}

void DlgJourneyEnd::OnCreate() {
    DlgJourneyTheme::OnCreate();
    if (engine::Button* b = btnOk.Get())
        listening_ += b->onClick.Connect([this] {
            JourneyUi::PlayButtonClick();
            OnClose();
        });
}

void DlgJourneyEnd::Show() {
    DlgJourneyTheme::Show();
    const ThemeData* theme = JourneyUi::NowTheme();
    // The id is 0 without a current theme, but it is then never sent, because AcknowledgeEnd
    // returns false in that case.
    const int themeId = theme ? theme->themeType : 0;
    if (AcknowledgeEnd()) Orvane::Toolkits::ThinkDataInGame::OnThemeEnd(themeId);
}

void DlgJourneyEnd::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    DlgJourneyTheme::LoadFields(f, context);
    context.Link(f, "btnOk", btnOk);
}

void DlgJourneyCompleted::OnCreate() {
    DlgJourneyTheme::OnCreate();
    if (engine::Button* b = btnOk.Get())
        listening_ += b->onClick.Connect([this] {
            JourneyUi::PlayButtonClick();
            OnClose();
        });
}

void DlgJourneyCompleted::Show() {
    DlgJourneyTheme::Show();
    if (ThemeData* theme = JourneyUi::NowTheme()) {
        // Unlike the end notice, this has no check of isEnd: the record is saved and the
        // completion reported on every show while a theme is current.
        theme->isEnd = true;
        JourneyUi::Record().Save();
        Orvane::Toolkits::ThinkDataInGame::OnThemeComplete(theme->themeType);
    }
    VibrateManager::DoClearVibrate(4);
}

void DlgJourneyCompleted::Hide() {
    DlgJourneyTheme::Hide();
    // The base Hide has already run by now. Without a live journey page there is nothing to turn,
    // and the dialog just hides.
    if (UIPage_Theme* page = UIPage_Theme::Instance) page->ChangeToCollectionPage();
}

void DlgJourneyCompleted::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    DlgJourneyTheme::LoadFields(f, context);
    context.Link(f, "btnOk", btnOk);
}

}  // namespace Tavrin
