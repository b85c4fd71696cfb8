/*
 * Reports each show and hide to the UI system, which keeps the stack; OnlyHide reports nothing, so
 * a covered screen stays on it.
 */
#include "uiframe/UIFullPanel.h"

#include "uiframe/UISystem.h"

namespace UIFrame {

void UIFullPanel::Show() {
    UIPanel::Show();
    GetNode()->SetAsLastSibling();
    if (UISystem* system = UISystem::Instance()) system->OnFullPanelShow(this);
}

void UIFullPanel::Hide() {
    UIBase::Hide();
    if (UISystem* system = UISystem::Instance()) system->OnFullPanelHide(this);
}

void UIFullPanel::OnlyHide() {
    UIBase::Hide();
}

}  // namespace UIFrame
