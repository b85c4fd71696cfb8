/*
 * Fills one goal line with an item's picture and count, and reports where its icon sits and how
 * big it appears, which DlgLevelTarget passes on as it closes.
 */
#include "ui/level/UIItem_LevelTarget.h"

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/Template.h"
#include "game/core/GameGloble.h"

namespace Tavrin {

void UIItem_LevelTarget::SetData(int id, int count) {
    itemId = id;
    // The line may still be hidden from an earlier target or a met goal.
    if (engine::Node* node = GetNode()) node->SetActive(true);
    if (engine::Image* icon = imgIcon.Get()) {
        icon->sprite = GameGloble::GetItemImage(id);
        // Id 10 gets the 64 by 64 size, id 11 the 100 by 100 one.
        icon->GetNode()->SetSizeDelta(id < 11 ? kObstacleIconSize : kItemIconSize);
    }
    if (engine::Text* text = txtCount.Get()) text->text = std::to_string(count);
}

void UIItem_LevelTarget::SetData(int id, int now, int count) {
    // 7 of 10 shows 3; 10 or 12 of 10 hides the line, so the count never reaches zero or below.
    if (now >= count) {
        itemId = id;
        if (engine::Node* node = GetNode()) node->SetActive(false);
        return;
    }
    SetData(id, count - now);
}

engine::Vec2 UIItem_LevelTarget::iconPos() const {
    const engine::Image* icon = imgIcon.Get();
    // Without an icon the line's own position stands in.
    const engine::Node* node = icon ? icon->GetNode() : GetNode();
    return node ? node->WorldPosition() : engine::Vec2{};
}

engine::Vec2 UIItem_LevelTarget::iconSize() const {
    const engine::Image* icon = imgIcon.Get();
    const engine::Node* line = GetNode();
    if (!icon || !line) return {};
    const engine::Vec2 size = icon->GetNode()->Size();
    const engine::Vec2 scale = line->LocalScale();
    // A 64 wide icon on a line scaled by 0.5 reports 32.
    return {size.x * scale.x, size.y * scale.y};
}

void UIItem_LevelTarget::Load(UIItem_LevelTarget& line, const nlohmann::json& fields,
                              engine::TemplateContext& context) {
    context.Link(fields, "imgIcon", line.imgIcon);
    context.Link(fields, "txtCount", line.txtCount);
}

}  // namespace Tavrin
