/*
 * Runs the two-page journey tab: a tab tap jumps to its page, while a scroll disables both tab
 * buttons until it completes. The highlighted tab isn't stored; MarkTabs derives it from the page
 * the scroller reports. Enabling and disabling the page frame its analytics events, with the
 * static origin carrying the entry point into the first of them.
 */
#include "ui/journey/UIPage_Theme.h"

#include "common/Extentions.h"
#include "engine/Template.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/remoteconfig/CloudConfig.h"
#include "ui/journey/UIPage_Collection.h"
#include "ui/journey/UIPage_Levels.h"

namespace Tavrin {

namespace {
constexpr int kLevelsPage = 0;
constexpr int kCollectionPage = 1;
constexpr double kToCollectionDelay = 0.5;
}  // namespace

void UIPage_Theme::OnCreate() {
    UITabPage::OnCreate();
    Instance = this;
    if (UIFrame::UITabButton* b = tabBtnLevels.Get())
        listening_ += b->onClick.Connect([this] { SelectPage(kLevelsPage); });
    if (UIFrame::UITabButton* b = tabBtnCollection.Get())
        listening_ += b->onClick.Connect([this] { SelectPage(kCollectionPage); });
    if (UIFrame::UIScrollPages* pages = scrollPages.Get()) {
        listening_ += pages->onScollBegin.Connect([this] { SetTabsEnabled(false); });
        listening_ += pages->onScollComplete.Connect([this] {
            SetTabsEnabled(true);
            MarkTabs();
        });
    }
    MarkTabs();
}

void UIPage_Theme::OnDestroy() {
    // A newer page may already have taken Instance, so a page clears it only while it still points
    // to itself.
    if (Instance == this) Instance = nullptr;
}

void UIPage_Theme::OnEnable() {
    // Pairs with the page_view_end event that OnDisable logs.
    ScreenAnalytics::TimeEvent("page_view_end");
    ScreenAnalytics::LogEvent(
        "theme_in", {{"origin", origin}, {"theme_id", Orvane::Toolkits::CloudConfig::themeOPTS().themeType}});
}

void UIPage_Theme::OnDisable() {
    // OnEnable logs origin, so a caller coming from elsewhere must set it before the page is
    // enabled; the value lasts for one visit.
    origin = "mainpage";
    ScreenAnalytics::LogEvent("page_view_end", {{"page_id", "theme"}, {"is_auto", 0}});
}

int UIPage_Theme::ShownPage() const {
    const UIFrame::UIScrollPages* pages = scrollPages.Get();
    // Without a scroller the map counts as shown, so its tab stays selected.
    return pages ? pages->nowShowPageIndex() : kLevelsPage;
}

void UIPage_Theme::SelectPage(int page) {
    if (UIFrame::UIScrollPages* pages = scrollPages.Get()) pages->SetNowShowPage(page, false);
    MarkTabs();
}

void UIPage_Theme::ChangeToCollectionPage() {
    // Dropping the pending timer means repeated calls lead to one scroll, half a second after the
    // last call.
    toCollection_.Cancel();
    toCollection_ = Extentions::DelayDoAction(*this, kToCollectionDelay, [this] {
        // Looked up when the timer fires, because the scroller may have gone during the delay.
        UIFrame::UIScrollPages* pages = scrollPages.Get();
        if (!pages) return;
        // The settle raises no begin: the tabs wait for its end here.
        SetTabsEnabled(false);
        pages->SetNowShowPage(kCollectionPage, true);
    });
}

void UIPage_Theme::SetTabsEnabled(bool enabled) {
    if (UIFrame::UITabButton* b = tabBtnLevels.Get()) b->SetEnabled(enabled);
    if (UIFrame::UITabButton* b = tabBtnCollection.Get()) b->SetEnabled(enabled);
}

void UIPage_Theme::MarkTabs() {
    const int shown = ShownPage();
    if (UIFrame::UITabButton* b = tabBtnLevels.Get()) b->SetIsSelected(shown == kLevelsPage);
    if (UIFrame::UITabButton* b = tabBtnCollection.Get()) b->SetIsSelected(shown == kCollectionPage);
}

void UIPage_Theme::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UITabPage::LoadFields(f, context);
    context.Link(f, "tabBtnLevels", tabBtnLevels);
    context.Link(f, "tabBtnCollection", tabBtnCollection);
    context.Link(f, "scrollPages", scrollPages);
    context.Link(f, "uiLevels", uiLevels);
    context.Link(f, "uiCollection", uiCollection);
}

}  // namespace Tavrin
