#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/PointerEvents.h"

namespace engine {

enum class ButtonState { Normal, Pressed, Disabled };

/// A clickable control. It needs a hit target on its node or below it (usually its Image) to be
/// reached by pointers. `onClick` is raised for a click (press and release on it, not taken over by
/// a drag) while the button is interactable.
///
/// The pressed look is a colour tint the platform multiplies into the button's pictures (Tint());
/// the button never writes to an Image's own colour, which game code animates.
class Button : public ComponentOf<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    Button() = default;
    /// Copies the settings; listeners and the pressed state stay with the original.
    Button(const Button& other);
    const char* TypeName() const override { return "Button"; }

    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    Event<> onClick;

    /// Its own flag, active and enabled, and every CanvasGroup above it interactable.
    bool IsInteractable() const;
    /// Held down by a pointer right now.
    bool IsPressed() const { return pressedBy_ != kNone && IsInteractable(); }
    ButtonState State() const;
    /// A press that came from the keyboard or a gamepad (the button had the focus): onClick while
    /// interactable, as a pointer's click.
    void Click();
    Color Tint() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override { pressedBy_ = kNone; }

  private:
    static constexpr int kNone = -1000000;
    int pressedBy_ = kNone;
};

}  // namespace engine
