/*
 * Runs the pop-up that announces an open theme, on top of the shared theme dialog. Showing it
 * loads the saved hint choice into the switch, reports the display and marks the journey record as
 * hinted. The go button either starts the current level on a visible map or raises an event for
 * the page's holder. Both the close button and the go button end in OnClose, which hides the
 * dialog and reports the switch.
 */
#include "ui/journey/DlgJourneyNew.h"

#include "engine/Template.h"
#include "game/data/JourneyRecord.h"
#include "game/ui/ScreenAnalytics.h"
#include "ui/journey/JourneyUi.h"
#include "ui/journey/UIPage_Levels.h"
#include "ui/journey/UIPage_Theme.h"

namespace Tavrin {

void DlgJourneyNew::OnCreate() {
    DlgJourneyTheme::OnCreate();
    if (engine::Button* b = btnGo.Get())
        listening_ += b->onClick.Connect([this] {
            JourneyUi::PlayButtonClick();
            OnGo();
        });
    if (UIFrame::UICheckButton* t = toggle.Get())
        listening_ += t->onValueChanged.Connect([](bool on) {
            JourneyRecord& record = JourneyUi::Record();
            record.notHint = on;
            record.Save();
        });
}

void DlgJourneyNew::Show() {
    DlgJourneyTheme::Show();
    JourneyRecord& record = JourneyUi::Record();
    // Set without notifying, since the value handler would write the record back to storage merely
    // for showing it.
    if (UIFrame::UICheckButton* t = toggle.Get()) t->SetIsOnWithoutNotify(record.notHint);
    // Logged before hinted is set, so is_first is true only until the flag has been stored.
    ScreenAnalytics::LogEvent("popup_show", {{"is_first", !record.hinted}});
    if (!record.hinted) {
        record.hinted = true;
        record.Save();
    }
}

void DlgJourneyNew::OnClose() {
    Hide();
    ScreenAnalytics::LogEvent("popup_click", {{"remind_switch", !JourneyUi::Record().notHint}});
}

void DlgJourneyNew::OnGo() {
    // Set before either branch, so the origin is already in place when the map starts the level or
    // the page's holder reacts.
    UIPage_Theme::origin = "popup";
    UIPage_Theme* page = UIPage_Theme::Instance;
    if (page && page->IsShowing() && page->uiLevels)
        page->uiLevels->PlayNowLevel();
    else
        onOpenJourneyPage.Raise();
    OnClose();
}

void DlgJourneyNew::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    DlgJourneyTheme::LoadFields(f, context);
    context.Link(f, "btnGo", btnGo);
    context.Link(f, "toggle", toggle);
}

}  // namespace Tavrin
