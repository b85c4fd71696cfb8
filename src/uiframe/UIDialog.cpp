/*
 * Shows a dialog on top of its siblings and, on hiding, leaves switching the node off to a
 * companion animation that plays a hide.
 */
#include "uiframe/UIDialog.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "uiframe/anim/UIDialogAnim.h"

namespace UIFrame {

void UIDialog::OnCreate() {
    // Set before the base call, which switches the node on or off by this flag.
    defaultShow = false;
    UIPanel::OnCreate();
}

void UIDialog::Show() {
    UIPanel::Show();
    onShow.Raise();
    // Comes after UIPanel::Show, whose SortAll may have moved this node to its SortOrder position.
    GetNode()->SetAsLastSibling();
}

void UIDialog::Hide() {
    auto* anim = GetNode()->GetComponent<UIDialogAnim>();
    if (!anim || !anim->hasHideAnim) UIBase::Hide();
    onHide.Raise();
}

void UIDialog::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UIPanel::LoadFields(fields, context);
    context.Link(fields, "transDlg", transDlg);
}

}  // namespace UIFrame
