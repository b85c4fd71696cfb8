/*
 * Drags a strip sideways and moves it on by one item per drag, in an endless loop. Start records
 * the item width, the distance that counts as a move and each item's place. OnDrag shifts the
 * strip, and OnEndDrag slides it either one width on or back to zero. After a full slide, Complete
 * rotates the items, puts the strip back at zero and raises the event.
 */
#include "uiframe/component/UIScrollLoop.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "uiframe/UIFieldReaders.h"
#include "uiframe/component/ScrollDrag.h"

namespace UIFrame {

void UIScrollLoop::Start() {
    // A size left at about zero means that the first item's size is used.
    if (size.x * size.x + size.y * size.y < 1e-10f && !items.empty()) {
        if (engine::Node* first = items.front().Get()) size = first->Size();
    }
    backDistance = backRate * size.x;
    places_.clear();
    // An empty reference still gets an entry, so that places_ and items keep matching indexes.
    for (const auto& ref : items) places_.push_back(ref.Get() ? ref->AnchoredPosition() : engine::Vec2{});
}

void UIScrollLoop::OnDrag(const engine::PointerEventData& e) {
    engine::Node* strip = content.Get();
    if (!strip || !horizontal) return;
    const float dx = StripDeltaX(*strip, e);
    const engine::Vec2 at = strip->AnchoredPosition();
    const float x = at.x + dx;
    // A step that would carry the strip past zero towards a closed side is dropped whole, and the
    // strip stays where it was.
    if (x < 0.0f && !canMoveLeft) return;
    if (x > 0.0f && !canMoveRight) return;
    strip->SetAnchoredPosition({x, at.y});
}

void UIScrollLoop::OnEndDrag(const engine::PointerEventData&) {
    engine::Node* strip = content.Get();
    engine::World* world = GetWorld();
    if (!strip || !world || !horizontal) return;
    const float x = strip->AnchoredPosition().x;
    engine::Ref<UIScrollLoop> self(this);
    auto& tweens = world->Tweens();
    // With a width of 300 and a backRate of 0.2 the threshold is 60: released at -80 the strip
    // slides to -300 and completes to the left, released at -50 it returns to 0. A strip exactly
    // at the threshold returns too.
    if (x < 0.0f && x < -backDistance) {
        move_ = tweens.MoveAnchoredX(*strip, -size.x, doTime).SetEase(doEase).OnComplete([self] {
            if (UIScrollLoop* loop = self.Get()) loop->Complete(ScollWay::Left);
        });
    } else if (x >= 0.0f && x > backDistance) {
        move_ = tweens.MoveAnchoredX(*strip, size.x, doTime).SetEase(doEase).OnComplete([self] {
            if (UIScrollLoop* loop = self.Get()) loop->Complete(ScollWay::Right);
        });
    } else {
        // Going back changes no order, so it has no callback and raises no event.
        move_ = tweens.MoveAnchoredX(*strip, 0.0f, doTime).SetEase(doEase);
    }
}

void UIScrollLoop::Complete(ScollWay way) {
    // Items A, B, C become B, C, A after a move to the left and C, A, B after one to the right,
    // with the sibling order changed to match. With any other number of items the order stays, but
    // the strip is still reset and the event raised.
    if (items.size() == 3) {
        if (way == ScollWay::Left) {
            engine::NodeRef first = items.front();
            if (first) first->SetAsLastSibling();
            items.erase(items.begin());
            items.push_back(first);
        } else {
            engine::NodeRef last = items.back();
            if (last) last->SetAsFirstSibling();
            items.pop_back();
            items.insert(items.begin(), last);
        }
        for (size_t i = 0; i < items.size() && i < places_.size(); ++i)
            if (engine::Node* item = items[i].Get()) item->SetAnchoredPosition(places_[i]);
    }
    // Moving the items to their new places and the strip back to zero happen in the same call;
    // with places one width apart, the picture does not jump.
    if (engine::Node* strip = content.Get()) strip->SetAnchoredPosition({0.0f, strip->AnchoredPosition().y});
    // Raised last, so listeners find the items in their new order and the strip at rest.
    onScollComplete.Raise(way);
}

void UIScrollLoop::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    engine::ReadField(fields, "horizontal", horizontal);
    engine::ReadField(fields, "canMoveLeft", canMoveLeft);
    engine::ReadField(fields, "canMoveRight", canMoveRight);
    context.Link(fields, "content", content);
    context.LinkList(fields, "items", items);
    engine::ReadField(fields, "backRate", backRate);
    engine::ReadField(fields, "doTime", doTime);
    ReadEaseField(fields, "doEase", doEase);
    engine::ReadField(fields, "size", size);
}

}  // namespace UIFrame
