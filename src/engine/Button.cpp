/*
 * Remembers which pointer holds the button down and works out its state, tint and clicks from
 * that. State is computed on each call rather than stored, so a change in the button or a group
 * above it shows at once.
 */
#include "engine/Button.h"

#include "engine/CanvasGroup.h"
#include "engine/Node.h"

namespace engine {

Button::Button(const Button& other)
    : ComponentOf<Button>(other),
      IPointerDownHandler(),
      IPointerUpHandler(),
      IPointerClickHandler(),
      interactable(other.interactable),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor) {}

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Interactable(*GetNode());
}

ButtonState Button::State() const {
    if (!IsInteractable()) return ButtonState::Disabled;
    return IsPressed() ? ButtonState::Pressed : ButtonState::Normal;
}

Color Button::Tint() const {
    switch (State()) {
        case ButtonState::Pressed:
            return pressedColor;
        case ButtonState::Disabled:
            return disabledColor;
        case ButtonState::Normal:
            break;
    }
    return normalColor;
}

void Button::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) pressedBy_ = e.pointerId;
}

void Button::OnPointerUp(const PointerEventData& e) {
    // Only the pointer that holds the button releases it: while pointer 0 holds, lifting pointer 1
    // changes nothing.
    if (e.pointerId == pressedBy_) pressedBy_ = kNone;
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::Click() {
    // Checked again here, as the button may have been disabled since the press.
    if (IsInteractable()) onClick.Raise();
}

}  // namespace engine
