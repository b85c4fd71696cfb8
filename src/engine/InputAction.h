#pragma once

namespace engine {

/// A command from the keyboard or a gamepad, already stripped of which key or button gave it. The
/// platform translates its devices into these; what they do depends on what is on screen (moving the
/// board cursor, or the focus between buttons), which the handler decides. Going back (Esc, a phone's
/// back key) is the app's own call, not an action.
enum class InputAction {
    Up,
    Down,
    Left,
    Right,
    /// Enter, Space, the gamepad's A: drop, pick up, press the focused button.
    Confirm,
    Slot1,
    Slot2,
    Slot3,
    NextSlot,
    PreviousSlot,
    /// The rotate prop: switch it on, or turn the chosen shape while it is on.
    Rotate,
    /// The one-block prop's button.
    OneBlock,
};

/// Receives the actions a world's input phase delivers.
class IInputActionHandler {
  public:
    virtual ~IInputActionHandler() = default;
    /// Called in the input phase, in the order the actions were queued among the pointer events.
    virtual void OnInputAction(InputAction action) = 0;
};

}  // namespace engine
