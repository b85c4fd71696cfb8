#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "engine/InputAction.h"
#include "engine/Math.h"

union SDL_Event;

namespace engine {
class InputSystem;
}

namespace sdl {

/// Turns SDL's mouse, touch, keyboard and game-controller events into the world's input: pointer
/// events for the mouse and fingers, actions for keys and gamepad buttons. It keeps only what the
/// translation itself needs (which finger is which pointer, where the sticks were), so it runs the same
/// with or without a window: tests feed it hand-made events.
///
/// Keys: arrows move; Enter or Space confirm; 1, 2, 3 (also on the keypad) pick a slot, Tab the next
/// one and Shift+Tab the one before; R rotates, O the one-block prop. Arrows repeat while held; the
/// other keys act once per press. Esc (a phone's back key) goes back, F11 or Alt+Enter switch full
/// screen, Ctrl+Q quits: those are commands to the loop.
/// Gamepad: d-pad or left stick move, A confirms, B and Start go back, the shoulder buttons step through
/// the slots, X rotates, Y the one-block prop.
class SdlInput {
  public:
    /// What the window asks of the translation: the drawing's size in pixels and the window's in
    /// points (they differ on high-density screens).
    struct View {
        int pixelWidth = 1;
        int pixelHeight = 1;
        int pointWidth = 1;
        int pointHeight = 1;
    };
    /// Commands some keys and buttons carry to the loop rather than to the world.
    enum class Command { None, ToggleFullscreen, Quit, Back };

    /// A stick counts as pushed beyond this share of its travel, and as back at rest below the lower
    /// mark, so a stick held near the edge does not flicker.
    static constexpr float kStickPush = 0.5f;
    static constexpr float kStickRest = 0.3f;

    /// Queues what `e` means into `input`; true when `e` was player input (it wakes an idle loop).
    bool Translate(const SDL_Event& e, engine::InputSystem& input, const View& view, Command& command);

    /// The action of a key with its modifiers, or none; `repeat` is a held key's repetition.
    static std::optional<engine::InputAction> KeyAction(int32_t keycode, uint16_t modifiers, bool repeat);
    /// The action of a game-controller button, or none (B and Start go back instead).
    static std::optional<engine::InputAction> ButtonAction(uint8_t button);

    /// A window position in points as a screen position (pixels, bottom-left origin).
    static engine::Vec2 WindowToScreen(float x, float y, const View& view);

  private:
    bool Mouse(const SDL_Event& e, engine::InputSystem& input, const View& view);
    bool Finger(const SDL_Event& e, engine::InputSystem& input, const View& view);
    bool Key(const SDL_Event& e, engine::InputSystem& input, Command& command);
    bool ControllerButton(const SDL_Event& e, engine::InputSystem& input, Command& command);
    bool ControllerAxis(const SDL_Event& e, engine::InputSystem& input);
    int FingerPointer(int64_t fingerId);

    std::map<int64_t, int> fingers_;
    /// Per controller and axis: -1, 0 or 1, the side the stick was last pushed to.
    std::map<std::pair<int32_t, uint8_t>, int> sticks_;
};

}  // namespace sdl
