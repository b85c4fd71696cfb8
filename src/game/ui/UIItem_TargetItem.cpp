/*
 * Drives one target counter: SetData copies the target entry and prepares icon and number, Show
 * reveals them, and AddCount raises the shown number and pulses the icon. The shown count lives in
 * itemCount, separate from the copied target entry, which AddCount leaves unchanged. Icon and text
 * are optional links, so each access checks them first.
 */
#include "game/ui/UIItem_TargetItem.h"

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/core/GameGloble.h"
#include "uiframe/UIFieldReaders.h"

namespace Tavrin {

namespace {

engine::Node* NodeOf(const engine::Component* c) {
    return c ? c->GetNode() : nullptr;
}

}  // namespace

void UIItem_TargetItem::SetData(const TargetItem& item) {
    targetItem = item;
    itemCount = item.nowCount;
    if (engine::Image* icon = imgIcon.Get()) {
        icon->sprite = GameGloble::GetItemImage(item.itemId);
        icon->GetNode()->SetSizeDelta(item.itemId < 11 ? kObstacleIconSize : kItemIconSize);
        // A pulse of the previous target must not carry over into this one.
        if (engine::World* world = GetWorld()) world->Tweens().KillTweens(*icon->GetNode());
        // Killing the tweens can leave the icon at a scale between scaleRate and 1, so the scale
        // is put back by hand.
        icon->GetNode()->SetLocalScale(1.0f);
    }
    RefreshText();
    // A resumed level shows its counts at once; a fresh one waits for the target dialog's icons.
    SetPartsShown(GameGloble::nowJourneyFromRecord);
}

void UIItem_TargetItem::Show() {
    SetPartsShown(true);
}

// The count stops at the need but the pulse does not: at 5/5 another call keeps the text and still
// animates the icon.
void UIItem_TargetItem::AddCount() {
    if (itemCount < targetItem.needCount) {
        ++itemCount;
        RefreshText();
    }
    engine::Node* icon = NodeOf(imgIcon.Get());
    engine::World* world = GetWorld();
    if (!icon || !world) return;
    auto& tweens = world->Tweens();
    tweens.Scale(*icon, scaleRate, scaleTime).SetEase(scaleEase).SetDelay(startDelay);
    // The way back is delayed by the length of the way down. With scaleTime 0.1 and startDelay
    // 0.05 the icon goes to scaleRate from 0.05 s to 0.15 s, then returns to 1 until 0.25 s.
    tweens.Scale(*icon, 1.0f, scaleTime).SetEase(scaleEase).SetDelay(scaleTime + startDelay);
}

const std::string& UIItem_TargetItem::iconSprite() const {
    // The method returns a reference, so the fallback string must outlive the call.
    static const std::string none;
    const engine::Image* icon = imgIcon.Get();
    return icon ? icon->sprite : none;
}

// Falls back from the icon to the component's own node, then to a default Vec2, so callers need no
// check of their own.
engine::Vec2 UIItem_TargetItem::iconPos() const {
    const engine::Node* icon = NodeOf(imgIcon.Get());
    return icon ? icon->WorldPosition() : (GetNode() ? GetNode()->WorldPosition() : engine::Vec2{});
}

engine::Vec2 UIItem_TargetItem::iconSize() const {
    const engine::Node* icon = NodeOf(imgIcon.Get());
    return icon ? icon->Size() : engine::Vec2{};
}

engine::Vec2 UIItem_TargetItem::textPos() const {
    const engine::Node* text = NodeOf(textNum.Get());
    return text ? text->WorldPosition() : iconPos();
}

void UIItem_TargetItem::RefreshText() {
    if (engine::Text* text = textNum.Get())
        text->text = fmt::format("{0}/{1}", itemCount, targetItem.needCount);
}

void UIItem_TargetItem::SetPartsShown(bool shown) {
    if (engine::Node* icon = NodeOf(imgIcon.Get())) icon->SetActive(shown);
    if (engine::Node* text = NodeOf(textNum.Get())) text->SetActive(shown);
}

void UIItem_TargetItem::Load(UIItem_TargetItem& item, const nlohmann::json& fields,
                             engine::TemplateContext& context) {
    context.Link(fields, "imgIcon", item.imgIcon);
    context.Link(fields, "textNum", item.textNum);
    engine::ReadField(fields, "scaleRate", item.scaleRate);
    engine::ReadField(fields, "scaleTime", item.scaleTime);
    UIFrame::ReadEaseField(fields, "scaleEase", item.scaleEase);
    engine::ReadField(fields, "startDelay", item.startDelay);
}

}  // namespace Tavrin
