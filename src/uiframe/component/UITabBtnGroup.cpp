/*
 * Collects the tabs of a bar and keeps their selection exclusive: a tab that has just selected
 * itself reports here, and the others are deselected before the row is rebuilt, so that the layout
 * sees their final sizes.
 */
#include "uiframe/component/UITabBtnGroup.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "uiframe/component/UITabButton.h"

namespace UIFrame {

void UITabBtnGroup::Awake() {
    if (!tabBtns.empty()) return;
    for (const auto& child : GetNode()->Children())
        if (auto* button = child->GetComponent<UITabButton>()) tabBtns.emplace_back(button);
}

void UITabBtnGroup::OnButtonSelected(UITabButton* button) {
    for (const auto& ref : tabBtns) {
        UITabButton* other = ref.Get();
        // SetIsSelected does not call the group back, so this loop cannot re-enter itself.
        if (other && other != button) other->SetIsSelected(false);
    }
    if (UIHorizontalLayout* layout = horizontalLayoutGroup.Get()) layout->Rebuild();
}

void UITabBtnGroup::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "horizontalLayoutGroup", horizontalLayoutGroup);
    context.LinkList(fields, "tabBtns", tabBtns);
}

}  // namespace UIFrame
