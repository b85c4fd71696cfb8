#include "uiframe/UIClickPanel.h"

#include "engine/HitTarget.h"
#include "engine/InputSystem.h"

namespace UIFrame {

void UIClickPanel::OnCreate() {
    UIBase::OnCreate();
    if (!engine::InputSystem::IsHitTarget(*GetNode())) GetNode()->AddComponent<engine::HitTarget>();
    GetNode()->SetActive(false);
}

void UIClickPanel::Show(std::function<void()> clickEvent) {
    Show();
    clickEvent_ = std::move(clickEvent);
}

void UIClickPanel::Hide() {
    UIBase::Hide();
    clickEvent_ = nullptr;
}

void UIClickPanel::OnPointerDown(const engine::PointerEventData&) {
    if (clickEvent_) {
        // A copy: the action may replace the stored one while it runs.
        auto action = clickEvent_;
        action();
    }
    Hide();
}

}  // namespace UIFrame
