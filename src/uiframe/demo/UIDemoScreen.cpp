/*
 * Wires the linked widgets of a demo screen together: scroll events redraw a progress bar and a
 * row of number labels, and a button opens a question whose answer is written back as text. The
 * links must be loaded by the time the screen is created, because only the widgets found then are
 * subscribed to. Callbacks hold a Ref and look the screen up again when they run, giving up if it
 * yields null.
 */
#include "uiframe/demo/UIDemoScreen.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "uiframe/UIDlgAsk.h"
#include "uiframe/UISystem.h"

namespace UIFrame {

UIDemoScreen* UIDemoScreen::Open(engine::Node& sceneRoot) {
    UISystem* system = UISystem::Create(sceneRoot);
    return system->ShowPanel<UIDemoScreen>();
}

void UIDemoScreen::OnCreate() {
    UIFullPanel::OnCreate();
    // Sets each linked tab explicitly, so only the first can start selected whatever the template
    // holds.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (UITabButton* tab = tabs[i].Get()) tab->SetIsSelected(i == 0);

    engine::Ref<UIDemoScreen> self(this);
    if (UIScrollPages* p = pager.Get()) {
        connections_ += p->onScollComplete.Connect([self] {
            if (UIDemoScreen* screen = self.Get()) screen->RefreshPagerProgress();
        });
    }
    if (UIScrollLoop* loop = carousel.Get()) {
        connections_ += loop->onScollComplete.Connect([self](ScollWay way) {
            UIDemoScreen* screen = self.Get();
            if (!screen) return;
            // The strip was dragged left: the next value came into the middle.
            screen->carouselValue += way == ScollWay::Left ? 1 : -1;
            // The labels turn with their items.
            auto& labels = screen->carouselLabels;
            // At value 0 the labels A, B, C read -1, 0, 1. After a left scroll the value is 1 and
            // the order B, C, A, so the refresh writes 0, 1, 2: B and C keep their numbers and
            // only A, gone round to the far end, changes. A right scroll from 0 gives C, A, B with
            // -2, -1, 0.
            if (labels.size() == 3) {
                if (way == ScollWay::Left)
                    std::rotate(labels.begin(), labels.begin() + 1, labels.end());
                else
                    std::rotate(labels.begin(), labels.begin() + 2, labels.end());
            }
            screen->RefreshCarousel();
        });
    }
    if (engine::Button* ask = btnAsk.Get()) {
        connections_ += ask->onClick.Connect([self] {
            if (UIDemoScreen* screen = self.Get()) screen->Ask();
        });
    }
    // No scroll event has fired yet, so the first texts are drawn by hand.
    RefreshPagerProgress();
    RefreshCarousel();
}

void UIDemoScreen::Ask() {
    UISystem* system = UISystem::Existing();
    UIDlgAsk* dialog = system ? system->ShowPanel<UIDlgAsk>() : nullptr;
    if (!dialog) return;
    engine::Ref<UIDemoScreen> self(this);
    dialog->Show("Do you like the new screens?", "Yes", "Not yet", [self](bool yes) {
        UIDemoScreen* screen = self.Get();
        if (!screen) return;
        if (engine::Text* answer = screen->txtAnswer.Get())
            answer->text = yes ? "You said yes." : "You said not yet.";
    });
}

void UIDemoScreen::RefreshPagerProgress() {
    UIScrollPages* p = pager.Get();
    UIProgressBar* bar = pagerProgress.Get();
    // The check for no pages also guards the division below.
    if (!p || !bar || p->pages.empty()) return;
    const int count = static_cast<int>(p->pages.size());
    // The index counts from zero: the first of four pages gives 0.25 and "1 / 4", the last a full
    // bar.
    const int page = p->nowShowPageIndex() + 1;
    bar->SetProgress(float(page) / float(count), fmt::format("{} / {}", page, count));
}

void UIDemoScreen::RefreshCarousel() {
    for (size_t i = 0; i < carouselLabels.size(); ++i)
        if (engine::Text* label = carouselLabels[i].Get())
            label->text = fmt::format("{}", carouselValue + static_cast<int>(i) - 1);
}

void UIDemoScreen::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UIFullPanel::LoadFields(fields, context);
    context.LinkList(fields, "tabs", tabs);
    context.Link(fields, "pager", pager);
    context.Link(fields, "pagerProgress", pagerProgress);
    context.Link(fields, "carousel", carousel);
    context.LinkList(fields, "carouselLabels", carouselLabels);
    context.Link(fields, "btnAsk", btnAsk);
    context.Link(fields, "txtAnswer", txtAnswer);
}

}  // namespace UIFrame
