/*
 * Applies a panel's starting visibility and keeps the UI system informed when the panel is shown
 * or removed.
 */
#include "uiframe/UIPanel.h"

#include "engine/ComponentRegistry.h"
#include "uiframe/UISystem.h"

namespace UIFrame {

void UIPanel::OnCreate() {
    UIBase::OnCreate();
    GetNode()->SetActive(defaultShow);
}

void UIPanel::Show() {
    UIBase::Show();
    // Existing never makes a system, so a panel can also be shown without one.
    if (UISystem* system = UISystem::Existing()) {
        system->SortAll();
        // AddUI ignores a listed panel, so repeated shows add it once.
        if (defaultShow) system->AddUI(this, SortOrder);
    }
}

void UIPanel::Remove() {
    if (UISystem* system = UISystem::Existing()) system->RemovePanel(this);
}

void UIPanel::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UIBase::LoadFields(fields, context);
    engine::ReadField(fields, "defaultShow", defaultShow);
    engine::ReadField(fields, "SortOrder", SortOrder);
}

}  // namespace UIFrame
