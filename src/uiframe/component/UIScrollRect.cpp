/*
 * Decides at the start of a drag whether this scroll view or the scroller around it gets the
 * gesture. OnBeginDrag stores the main axis in _beginDirection, and the later drag, end and wheel
 * calls compare it with _direction through HandsToParent, so one drag stays with one receiver.
 * Start has to run first, as it sets _direction and looks for a missing parentScroll.
 */
#include "uiframe/component/UIScrollRect.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"

namespace UIFrame {

namespace {
template <class Handler>
Handler* As(const engine::Ref<engine::Component>& ref) {
    // The parent is held as a plain Component, so the handler is found at run time. Null means
    // that it does not take this kind of event, and the callers then drop the event instead of
    // scrolling this view.
    return dynamic_cast<Handler*>(ref.Get());
}
}  // namespace

UIScrollRect::UIScrollRect(const UIScrollRect& other)
    : engine::ScrollView(other),
      _direction(other._direction),
      _beginDirection(other._beginDirection),
      parentScroll(other.parentScroll) {}

void UIScrollRect::Start() {
    engine::ScrollView::Start();
    if (!parentScroll) {
        // Searching from the node above keeps this view from finding itself.
        if (engine::Node* parent = GetNode()->Parent()) {
            if (auto* outer = parent->GetComponentInParent<engine::ScrollView>()) parentScroll = outer;
        }
    }
    // A view that scrolls both ways counts as horizontal, so with a parent its mostly vertical
    // drags are handed on.
    _direction = horizontal ? Direction::Horizontal : Direction::Vertical;
}

bool UIScrollRect::HandsToParent() const {
    return parentScroll && _beginDirection != _direction;
}

void UIScrollRect::OnBeginDrag(const engine::PointerEventData& e) {
    if (parentScroll) {
        // A delta of (8, 3) is horizontal; a tie such as (5, 5) counts as vertical.
        _beginDirection =
            std::fabs(e.delta.x) > std::fabs(e.delta.y) ? Direction::Horizontal : Direction::Vertical;
        if (_beginDirection != _direction) {
            if (auto* h = As<engine::IBeginDragHandler>(parentScroll)) h->OnBeginDrag(e);
            return;
        }
    }
    engine::ScrollView::OnBeginDrag(e);
}

void UIScrollRect::OnDrag(const engine::PointerEventData& e) {
    if (HandsToParent()) {
        if (auto* h = As<engine::IDragHandler>(parentScroll)) h->OnDrag(e);
        return;
    }
    engine::ScrollView::OnDrag(e);
}

void UIScrollRect::OnEndDrag(const engine::PointerEventData& e) {
    if (HandsToParent()) {
        if (auto* h = As<engine::IEndDragHandler>(parentScroll)) h->OnEndDrag(e);
        return;
    }
    engine::ScrollView::OnEndDrag(e);
}

void UIScrollRect::OnScroll(const engine::PointerEventData& e) {
    // A wheel event has no begin call of its own, so it goes where the last drag went. Before the
    // first drag _beginDirection is Vertical, so a horizontal view with a parent hands the wheel
    // on.
    if (HandsToParent()) {
        if (auto* h = As<engine::IScrollHandler>(parentScroll)) h->OnScroll(e);
        return;
    }
    engine::ScrollView::OnScroll(e);
}

void UIScrollRect::BackToStart() {
    SetNormalizedPosition({0.0f, 0.0f});
    if (engine::Node* c = Content()) c->SetAnchoredPosition({0.0f, 0.0f});
}

void UIScrollRect::ScrollToObject(engine::Node* obj, engine::Vec2 offset) {
    engine::Node* c = Content();
    if (!obj || !c || obj->Parent() != c) return;
    const engine::Vec2 at = obj->AnchoredPosition();
    // The content moves opposite to the item: an item at x = 300 with an offset of 10 puts the
    // content at -290, which leaves the item at 10. The other axis takes the offset alone.
    if (_direction == Direction::Horizontal)
        c->SetAnchoredPosition({-at.x + offset.x, offset.y});
    else
        c->SetAnchoredPosition({offset.x, -at.y + offset.y});
}

void UIScrollRect::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    // The scroll view's fields, under the names its own loader reads.
    context.Link(fields, "content", content);
    context.Link(fields, "viewport", viewport);
    engine::ReadField(fields, "contentPath", contentPath);
    engine::ReadField(fields, "viewportPath", viewportPath);
    engine::ReadField(fields, "horizontal", horizontal);
    engine::ReadField(fields, "vertical", vertical);
    engine::ReadEnumField(fields, "movementType", {"Unrestricted", "Elastic", "Clamped"}, movementType);
    engine::ReadField(fields, "elasticity", elasticity);
    engine::ReadField(fields, "inertia", inertia);
    engine::ReadField(fields, "decelerationRate", decelerationRate);
    engine::ReadField(fields, "scrollSensitivity", scrollSensitivity);
    // The enclosing scroller by its node: the first component there that takes drags.
    if (auto it = fields.find("parentScroll"); it != fields.end()) {
        context.ResolveNode(*it, [this](engine::Node& node) {
            for (const auto& c : node.Components())
                if (dynamic_cast<engine::IDragHandler*>(c.get())) {
                    // Once this is set, Start no longer searches for a scroll view above.
                    parentScroll = c.get();
                    return;
                }
        });
    }
}

}  // namespace UIFrame
