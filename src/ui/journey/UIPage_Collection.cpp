/*
 * Fills the collection page with one entry per played theme, stacked with the newest on top.
 * Enabling the page runs UpdateView, which adds entries until there is one for each theme, places
 * them below one another and passes each its ThemeData. The entry in turn looks up the theme's
 * config and hands frame and icon to its badge slots. Entries are kept between updates, so surplus
 * ones are hidden rather than destroyed.
 */
#include "ui/journey/UIPage_Collection.h"

#include <algorithm>

#include "configs/ThemesJourneyConfig.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "game/data/JourneyRecord.h"
#include "ui/journey/JourneyUi.h"

namespace Tavrin {

namespace {
// Room above the top entry's laurel and below the last entry.
constexpr float kListMargin = 160.0f;
}  // namespace

void UIItem_Badge::SetData(const std::string& frame, const std::string& icon) {
    if (engine::Image* img = imgFrame.Get()) img->sprite = frame;
    if (engine::Image* img = imgIcon.Get()) img->sprite = icon;
}

void UIItem_Badge::Load(UIItem_Badge& item, const nlohmann::json& f, engine::TemplateContext& context) {
    context.Link(f, "imgFrame", item.imgFrame);
    context.Link(f, "imgIcon", item.imgIcon);
}

// Theme types count from 1, so type 3 reads themes[2] and themeTitles[2]. A type outside the
// config leaves the entry as it was, and a missing title leaves the title text alone.
void UIItem_Collection::SetData(const ThemeData& theme) {
    const auto& config = ThemesJourneyConfig::Instance();
    if (theme.themeType < 1 || size_t(theme.themeType) > config.themes.size()) return;
    const ThemesJourney& journey = config.themes[size_t(theme.themeType - 1)];
    if (engine::Node* running = objTimeText.Get()) running->SetActive(!theme.isEnd && !theme.IsOver());
    if (engine::Text* date = txtDate.Get()) date->text = theme.openDate;
    if (engine::Text* title = txtTitle.Get(); title && size_t(theme.themeType) <= themeTitles.size())
        title->text = themeTitles[size_t(theme.themeType - 1)];
    for (size_t i = 0; i < lstBadges.size(); ++i) {
        UIItem_Badge* slot = lstBadges[i].Get();
        if (!slot) continue;
        // Slots fill from the front in the order of ownedBadges: with 2 badges and 5 slots the
        // last 3 are hidden. Badges beyond the last slot are not drawn.
        const bool owned = i < theme.ownedBadges.size();
        slot->GetNode()->SetActive(owned);
        if (owned) slot->SetData(journey.badgeBg, journey.GetBadgeIcon(theme.ownedBadges[i]));
    }
}

void UIItem_Collection::Load(UIItem_Collection& item, const nlohmann::json& f,
                             engine::TemplateContext& context) {
    context.Link(f, "objTimeText", item.objTimeText);
    context.Link(f, "txtDate", item.txtDate);
    context.LinkList(f, "lstBadges", item.lstBadges);
    context.Link(f, "objTopLoop", item.objTopLoop);
    context.Link(f, "txtTitle", item.txtTitle);
    engine::ReadField(f, "themeTitles", item.themeTitles);
}

void UIPage_Collection::OnEnable() {
    UpdateView();
}

void UIPage_Collection::UpdateView() {
    UIItem_Collection* first = objCollection.Get();
    if (!first) return;
    if (lstCollections.empty()) lstCollections.push_back(objCollection);
    const std::vector<ThemeData>& themes = JourneyUi::Record().themeDatas;
    engine::Node* firstNode = first->GetNode();
    engine::Node* list = firstNode->Parent();
    // Remembered once only, because the loop below moves the first entry down as soon as a second
    // theme exists; reading its place again would make the whole list sink with each update.
    if (!firstPlaced_) {
        firstPlace_ = firstNode->Layout();
        firstPlaced_ = true;
    }
    // Starts at the entries already there, so a repeated update builds only what is missing. A
    // failed build ends the loop, and `shown` then keeps to the entries at hand.
    for (size_t i = lstCollections.size(); i < themes.size(); ++i) {
        engine::Node* placed = list ? engine::Template::Instantiate(entryTemplate, list) : nullptr;
        UIItem_Collection* entry = placed ? placed->GetComponent<UIItem_Collection>() : nullptr;
        if (!entry) {
            if (placed) placed->Destroy();
            break;
        }
        placed->SetName("Collection_" + std::to_string(i + 1));
        lstCollections.push_back(entry);
    }
    const size_t shown = std::min(themes.size(), lstCollections.size());
    for (size_t i = 0; i < shown; ++i) {
        UIItem_Collection* entry = lstCollections[i].Get();
        if (!entry) continue;
        // The newest theme on top, under its laurel; the older ones below it.
        engine::Node* node = entry->GetNode();
        node->Layout() = firstPlace_;
        // The last theme gets offset 0. With 3 themes and a spacing of 560, entry 0 sits 1120
        // below the first place, entry 1 sits 560 below it and entry 2 right on it.
        node->SetAnchoredPosition({firstPlace_.anchoredPosition.x,
                                   firstPlace_.anchoredPosition.y - entrySpacing * float(shown - 1 - i)});
        node->SetActive(true);
        entry->SetData(themes[i]);
        if (engine::Node* top = entry->objTopLoop.Get()) top->SetActive(i + 1 == shown);
    }
    // Three themes give 3 * 560 + 160 = 1840. An empty list keeps the height of one entry, 720.
    if (list) list->Layout().sizeDelta.y = entrySpacing * float(std::max<size_t>(shown, 1)) + kListMargin;
    if (engine::Node* hint = objNoneHint.Get()) hint->SetActive(themes.empty());
    for (size_t i = shown; i < lstCollections.size(); ++i)
        if (UIItem_Collection* entry = lstCollections[i].Get()) entry->GetNode()->SetActive(false);
}

void UIPage_Collection::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UITabPage::LoadFields(f, context);
    context.Link(f, "objCollection", objCollection);
    context.LinkList(f, "lstCollections", lstCollections);
    context.Link(f, "objNoneHint", objNoneHint);
    engine::ReadField(f, "entrySpacing", entrySpacing);
    // Needed only when the themes outnumber the entries that the page's own template brings along.
    engine::ReadField(f, "entryTemplate", entryTemplate);
}

}  // namespace Tavrin
