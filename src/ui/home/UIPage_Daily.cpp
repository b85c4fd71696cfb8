/*
 * Fits the daily challenge page into a home tab by hiding its back button and background, and
 * shows it in place both at the start and whenever the tab is shown.
 */
#include "ui/home/UIPage_Daily.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "ui/daily/UIDailyTask.h"

namespace Tavrin {

void UIPage_Daily::Start() {
    UIDailyTask* page = dailyTask.Get();
    if (!page) return;
    if (engine::Button* back = page->btnBack.Get()) back->GetNode()->SetActive(false);
    if (engine::Node* background = page->GetNode()->FindChild("Bg")) background->SetActive(false);
    // The page's own selectedDate is handed back to it, so the chosen day is kept.
    page->ShowInPlace(page->selectedDate);
}

void UIPage_Daily::Show() {
    UITabPage::Show();
    if (UIDailyTask* page = dailyTask.Get()) page->ShowInPlace(page->selectedDate);
}

void UIPage_Daily::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UITabPage::LoadFields(fields, context);
    context.Link(fields, "dailyTask", dailyTask);
}

}  // namespace Tavrin
