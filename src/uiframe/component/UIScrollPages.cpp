/*
 * Drags move the strip and add to totalOffset; the release turns that total into a page index, and
 * the strip's resting x and the page left active both follow from the index. A drag start stops a
 * running tween and activates the pages, and Settle tweens the strip to its place, then hides the
 * other pages and raises onScollComplete. Start has to run before the first drag, since it fills
 * in size and backDistance.
 */
#include "uiframe/component/UIScrollPages.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "uiframe/UIFieldReaders.h"
#include "uiframe/component/ScrollDrag.h"
#include "uiframe/component/UIScrollRect.h"

namespace UIFrame {

void UIScrollPages::Start() {
    if (size.x * size.x + size.y * size.y < 1e-10f && !pages.empty()) {
        if (engine::Node* first = pages.front().Get()) size = first->Size();
    }
    // Worked out once: a 1000 wide page with backRate 0.3 gives 300, and a later change of size or
    // backRate does not reach it.
    backDistance = backRate * size.x;
    for (const auto& ref : pages) {
        engine::Node* page = ref.Get();
        if (!page) continue;
        // The pager is no ScrollView, so the search in UIScrollRect::Start would not find it; the
        // link has to be set from this side.
        if (auto* inner = page->GetComponentInChildren<UIScrollRect>(true)) inner->parentScroll = this;
    }
    ShowOnlyCurrent();
}

// The cast to int matters with no pages: the bound becomes -1 and the answer false, where an
// unsigned size would wrap round.
bool UIScrollPages::CanMoveLeft() const {
    return _nowShowPageIndex >= 0 && _nowShowPageIndex < static_cast<int>(pages.size()) - 1;
}

bool UIScrollPages::CanMoveRight() const {
    return _nowShowPageIndex > 0 && _nowShowPageIndex < static_cast<int>(pages.size());
}

void UIScrollPages::OnBeginDrag(const engine::PointerEventData&) {
    tweenerMove.Kill();
    ShowAllPages();
    totalOffset = 0.0f;
    onScollBegin.Raise();
}

void UIScrollPages::OnDrag(const engine::PointerEventData& e) {
    engine::Node* strip = content.Get();
    if (!strip) return;
    const float dx = StripDeltaX(*strip, e);
    const float next = totalOffset + dx;
    // The sign of the total decides, not that of the step. On the first page, at a total of -20, a
    // step of +30 would give +10, so the whole step is dropped and the strip stays at -20.
    if (next < 0.0f && !CanMoveLeft()) return;
    if (next > 0.0f && !CanMoveRight()) return;
    const engine::Vec2 at = strip->AnchoredPosition();
    strip->SetAnchoredPosition({at.x + dx, at.y});
    totalOffset = next;
}

void UIScrollPages::OnEndDrag(const engine::PointerEventData&) {
    if (totalOffset < 0.0f && totalOffset < -backDistance && CanMoveLeft())
        ++_nowShowPageIndex;
    else if (totalOffset > 0.0f && totalOffset > backDistance && CanMoveRight())
        --_nowShowPageIndex;
    Settle();
}

void UIScrollPages::Settle() {
    engine::Node* strip = content.Get();
    engine::World* world = GetWorld();
    if (!strip || !world) return;
    tweenerMove.Kill();
    engine::Ref<UIScrollPages> self(this);
    // Page 2 of 1000 wide pages rests at x = -2000. The callback looks the pager up through self,
    // as the tween may finish after the pager is gone.
    tweenerMove = world->Tweens()
                      .MoveAnchoredX(*strip, -size.x * float(_nowShowPageIndex), doTime)
                      .SetEase(doEase)
                      .OnComplete([self] {
                          if (UIScrollPages* pager = self.Get()) {
                              pager->ShowOnlyCurrent();
                              pager->onScollComplete.Raise();
                          }
                      });
}

void UIScrollPages::SetNowShowPage(int pageIndex, bool anim) {
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size())) return;
    _nowShowPageIndex = pageIndex;
    if (anim) {
        ShowAllPages();
        Settle();
        return;
    }
    // A settle still running would carry the strip away from the page it jumped to.
    tweenerMove.Kill();
    // A jump does not raise onScollComplete; that comes from the callback in Settle.
    if (engine::Node* strip = content.Get()) {
        const engine::Vec2 at = strip->AnchoredPosition();
        strip->SetAnchoredPosition({-size.x * float(pageIndex), at.y});
    }
    // Otherwise the page jumped to could stay hidden and the one left behind shown.
    ShowOnlyCurrent();
}

void UIScrollPages::ShowAllPages() {
    for (const auto& ref : pages)
        if (engine::Node* page = ref.Get()) page->SetActive(true);
}

void UIScrollPages::ShowOnlyCurrent() {
    for (size_t i = 0; i < pages.size(); ++i)
        if (engine::Node* page = pages[i].Get()) page->SetActive(static_cast<int>(i) == _nowShowPageIndex);
}

void UIScrollPages::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "content", content);
    context.LinkList(fields, "pages", pages);
    engine::ReadField(fields, "nowShowPageIndex", _nowShowPageIndex);
    engine::ReadField(fields, "backRate", backRate);
    engine::ReadField(fields, "doTime", doTime);
    ReadEaseField(fields, "doEase", doEase);
    engine::ReadField(fields, "size", size);
}

}  // namespace UIFrame
