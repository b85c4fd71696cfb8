/*
 * Keeps a tab's selected flag and passes it on to the backgrounds, the icons and the page through
 * UpdateView. A click sets the flag, updates the view, has the group deselect the other tabs and
 * raises onClick last, while SetIsSelected, which the group calls, ends after the view. In return
 * the page's onShow hides the red point.
 */
#include "uiframe/component/UITabButton.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "uiframe/component/UITabBtnGroup.h"
#include "uiframe/component/UITabPage.h"

namespace UIFrame {

UITabButton::UITabButton(const UITabButton& other)
    : engine::Component(other), engine::IPointerClickHandler(), _isSelected(other._isSelected) {
    links_.Copy(other, other.links_, *this, other.myRectTrans, myRectTrans);
    links_.Copy(other, other.links_, *this, other.group, group);
    links_.Copy(other, other.links_, *this, other.page, page);
    links_.Copy(other, other.links_, *this, other.bgNormal, bgNormal);
    links_.Copy(other, other.links_, *this, other.bgSelected, bgSelected);
    links_.Copy(other, other.links_, *this, other.iconNormal, iconNormal);
    links_.Copy(other, other.links_, *this, other.iconSelected, iconSelected);
    links_.Copy(other, other.links_, *this, other.objRedPoint, objRedPoint);
}

void UITabButton::Awake() {
    // Has to come first: in a copy, myRectTrans and page, read below, are among the links to
    // resolve.
    links_.Resolve(*GetNode());
    if (!myRectTrans) myRectTrans = GetNode()->Ref();
    SetPage(page.Get());
}

void UITabButton::SetPage(UITabPage* p) {
    page = engine::Ref<UITabPage>(p);
    if (!p) return;
    engine::Ref<UITabButton> self(this);
    // The page is neither shown nor hidden here; it follows the tab at the next UpdateView. The
    // Ref makes the callback do nothing once the tab is gone.
    p->onShow = [self] {
        if (UITabButton* button = self.Get()) button->HideRedPoint();
    };
}

void UITabButton::OnPointerClick(const engine::PointerEventData&) {
    OnClick();
}

void UITabButton::OnClick() {
    if (_isSelected) return;
    // Set before the group and the listeners run, so a listener that calls OnClick again returns
    // at the check above.
    _isSelected = true;
    UpdateView();
    if (UITabBtnGroup* g = group.Get()) g->OnButtonSelected(this);
    onClick.Raise();
}

void UITabButton::SetIsSelected(bool selected) {
    _isSelected = selected;
    UpdateView();
}

void UITabButton::UpdateView() {
    engine::Node* normal = bgNormal.Get();
    engine::Node* selected = bgSelected.Get();
    // The backgrounds switch as a pair; with one missing, the other and the box stay as they are.
    // With a normal one 100 wide and a selected one 140 wide, the box grows to 140 on selection,
    // which is why the group rebuilds its row.
    if (normal && selected) {
        normal->SetActive(!_isSelected);
        selected->SetActive(_isSelected);
        if (engine::Node* box = myRectTrans.Get())
            box->SetSizeDelta((_isSelected ? selected : normal)->Size());
    }
    engine::Node* icon = iconNormal.Get();
    engine::Node* iconOn = iconSelected.Get();
    if (icon && iconOn) {
        icon->SetActive(!_isSelected);
        iconOn->SetActive(_isSelected);
    }
    if (UITabPage* p = page.Get()) {
        if (_isSelected)
            p->Show();
        else
            p->Hide();
    }
}

void UITabButton::ShowRedPoint() {
    if (engine::Node* dot = objRedPoint.Get()) dot->SetActive(true);
}

void UITabButton::HideRedPoint() {
    if (engine::Node* dot = objRedPoint.Get()) dot->SetActive(false);
}

void UITabButton::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "myRectTrans", myRectTrans);
    context.Link(fields, "group", group);
    context.Link(fields, "page", page);
    context.Link(fields, "bgNormal", bgNormal);
    context.Link(fields, "bgSelected", bgSelected);
    context.Link(fields, "iconNormal", iconNormal);
    context.Link(fields, "iconSelected", iconSelected);
    context.Link(fields, "objRedPoint", objRedPoint);
    engine::ReadField(fields, "isSelected", _isSelected);
}

}  // namespace UIFrame
