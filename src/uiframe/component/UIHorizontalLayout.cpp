/*
 * Places a row of children in two passes. The first collects the children that count, fits text
 * widths if asked and sums up the total; the second walks from the row's left edge and sets each
 * child's x. Nothing is kept between calls, so each Rebuild starts from the current sizes.
 */
#include "uiframe/component/UIHorizontalLayout.h"

#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace UIFrame {

void UIHorizontalLayout::Rebuild() {
    engine::Node* row = GetNode();
    if (!row) return;
    std::vector<engine::Node*> items;
    float total = 0.0f;
    for (const auto& child : row->Children()) {
        // A skipped child takes up neither width nor spacing, so the row closes over it.
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        // Words drawn 40 wide at length 2 that now have length 3 get a width of 60. A text not
        // drawn yet, or drawn empty, keeps the width it has.
        if (const engine::Text* text = fitTexts ? child->GetComponent<engine::Text>() : nullptr;
            text && text->drawnWidth > 0.0f && !text->drawnText.empty()) {
            // Words changed since they were measured (a score counting up) are drawn before they are
            // measured again: until then, a width in proportion to their length.
            child->Layout().sizeDelta.x =
                text->drawnWidth * float(text->text.size()) / float(text->drawnText.size());
        }
        items.push_back(child.get());
        total += child->Size().x;
    }
    // Also keeps size() - 1 below from wrapping around on an empty list.
    if (items.empty()) return;
    total += spacing * float(items.size() - 1);

    const engine::Vec2 rowSize = row->Size();
    const float left = -row->Layout().pivot.x * rowSize.x;  // the row's left edge in its own frame
    const float inner = rowSize.x - paddingLeft - paddingRight;
    float x = left + paddingLeft;
    // Example: a row 200 wide with pivot 0.5 and paddings of 10 has left = -100 and inner = 180.
    // Two children of 50 with spacing 10 total 110, so x starts at -90 + 35 = -55. Children wider
    // than the inner space make the offset negative and stick out evenly on both sides.
    if (childAlignment == RowAlignment::Center) x += (inner - total) * 0.5f;
    if (childAlignment == RowAlignment::Right) x += inner - total;
    for (engine::Node* item : items) {
        const float width = item->Size().x;
        const float wanted = x + item->Layout().pivot.x * width;
        const engine::Vec2 at = item->AnchoredPosition();
        // `wanted` is in the row's frame while the anchored position depends on the child's
        // anchors, so the child is moved by the difference from its local position instead of
        // being set to `wanted`.
        item->SetAnchoredPosition({at.x + wanted - item->LocalPosition().x, at.y});
        x += width + spacing;
    }
}

void UIHorizontalLayout::LoadFields(const nlohmann::json& fields, engine::TemplateContext&) {
    engine::ReadField(fields, "spacing", spacing);
    engine::ReadField(fields, "paddingLeft", paddingLeft);
    engine::ReadField(fields, "paddingRight", paddingRight);
    engine::ReadEnumField(fields, "childAlignment", {"Left", "Center", "Right"}, childAlignment);
    engine::ReadField(fields, "fitTexts", fitTexts);
}

}  // namespace UIFrame
