/*
 * Gives panels their shared life cycle: copying notes internal references, the first EnsureCreated
 * resolves them and runs OnCreate, and Show and Hide then work through the node or the animator.
 */
#include "uiframe/UIBase.h"

#include <nlohmann/json.hpp>

#include "engine/Template.h"
#include "uiframe/UITypeName.h"

namespace UIFrame {

// created_ is not copied, so a copy of a created panel still runs its own OnCreate.
UIBase::UIBase(const UIBase& other) : engine::Component(other) {
    links_.Copy(other, other.links_, *this, other.animator, animator);
}

const char* UIBase::TypeName() const {
    return ShortTypeName(typeid(*this)).c_str();
}

const std::string& UIBase::FullTypeName() const {
    return UIFrame::FullTypeName(typeid(*this));
}

void UIBase::Show() {
    GetNode()->SetActive(true);
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Show");
}

void UIBase::Hide() {
    if (engine::Animator* a = animator.Get()) {
        a->SetTrigger("Hide");
        return;
    }
    GetNode()->SetActive(false);
}

bool UIBase::IsShowing() const {
    return GetNode() && GetNode()->ActiveSelf();
}

void UIBase::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "animator", animator);
}

void UIBase::EnsureCreated() {
    if (created_) return;
    // Set before OnCreate, so a nested call returns at once.
    created_ = true;
    // Links come first, so OnCreate already sees the copy's own nodes.
    if (GetNode()) links_.Resolve(*GetNode());
    OnCreate();
}

void UIBase::Awake() {
    EnsureCreated();
}

}  // namespace UIFrame
