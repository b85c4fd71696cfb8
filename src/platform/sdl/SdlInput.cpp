/*
 * Turns one SDL event at a time into pointer, scroll and action calls on the engine's input
 * system, or into a command handed back to the caller. Translate picks a handler by event type;
 * positions are flipped from SDL's top-left origin to a bottom-left one, and keys and buttons pass
 * through two stateless lookups. What is kept between events is the finger-to-pointer map and the
 * last side of each stick axis, so events must be fed in the order they arrived.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <cmath>

#include "engine/InputSystem.h"

namespace sdl {

namespace {

using engine::InputAction;

// The mouse owns this pointer id; fingers are numbered from the next one up, so a press by mouse
// and one by touch never share an id.
constexpr int kMousePointer = 0;

// SDL can also report a touch as a mouse event carrying this id. Finger already handles the touch
// itself, so letting both through would press twice.
bool FromTouch(uint32_t which) {
    return which == SDL_TOUCH_MOUSEID;
}

}  // namespace

// Scales points to pixels, then flips y. With 300 points shown as 600 pixels, y = 100 becomes 600
// - 100 * 2 = 400. A window size of zero falls back to a scale of 1 instead of dividing by it.
engine::Vec2 SdlInput::WindowToScreen(float x, float y, const View& view) {
    const float sx = view.pointWidth > 0 ? float(view.pixelWidth) / float(view.pointWidth) : 1.0f;
    const float sy = view.pointHeight > 0 ? float(view.pixelHeight) / float(view.pointHeight) : 1.0f;
    return {x * sx, float(view.pixelHeight) - y * sy};
}

std::optional<InputAction> SdlInput::KeyAction(int32_t keycode, uint16_t modifiers, bool repeat) {
    // Arrows return straight from the switch and so skip the repeat check at the end; a key that
    // must act once per press has to go through `action` instead.
    std::optional<InputAction> action;
    switch (keycode) {
        case SDLK_UP:
            return InputAction::Up;
        case SDLK_DOWN:
            return InputAction::Down;
        case SDLK_LEFT:
            return InputAction::Left;
        case SDLK_RIGHT:
            return InputAction::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Alt+Enter is the full-screen key.
            if (!(modifiers & KMOD_ALT)) action = InputAction::Confirm;
            break;
        case SDLK_SPACE:
            action = InputAction::Confirm;
            break;
        case SDLK_1:
        case SDLK_KP_1:
            action = InputAction::Slot1;
            break;
        case SDLK_2:
        case SDLK_KP_2:
            action = InputAction::Slot2;
            break;
        case SDLK_3:
        case SDLK_KP_3:
            action = InputAction::Slot3;
            break;
        case SDLK_TAB:
            action = (modifiers & KMOD_SHIFT) ? InputAction::PreviousSlot : InputAction::NextSlot;
            break;
        case SDLK_r:
            if (!(modifiers & KMOD_CTRL)) action = InputAction::Rotate;
            break;
        case SDLK_o:
            if (!(modifiers & KMOD_CTRL)) action = InputAction::OneBlock;
            break;
        default:
            break;
    }
    // A held arrow walks the cursor; a held Enter must not drop shape after shape.
    if (repeat) return std::nullopt;
    return action;
}

std::optional<InputAction> SdlInput::ButtonAction(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return InputAction::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return InputAction::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return InputAction::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return InputAction::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return InputAction::Confirm;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return InputAction::PreviousSlot;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return InputAction::NextSlot;
        case SDL_CONTROLLER_BUTTON_X:
            return InputAction::Rotate;
        case SDL_CONTROLLER_BUTTON_Y:
            return InputAction::OneBlock;
        default:
            return std::nullopt;
    }
}

bool SdlInput::Translate(const SDL_Event& e, engine::InputSystem& input, const View& view, Command& command) {
    // Cleared first, so a caller that reuses the variable never acts on the command of an earlier
    // event.
    command = Command::None;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return Mouse(e, input, view);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return Finger(e, input, view);
        case SDL_KEYDOWN:
            return Key(e, input, command);
        case SDL_CONTROLLERBUTTONDOWN:
            return ControllerButton(e, input, command);
        case SDL_CONTROLLERAXISMOTION:
            return ControllerAxis(e, input);
        // Key and controller button releases end here too: actions are queued on the press alone.
        default:
            return false;
    }
}

bool SdlInput::Mouse(const SDL_Event& e, engine::InputSystem& input, const View& view) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (FromTouch(e.button.which) || e.button.button != SDL_BUTTON_LEFT) return false;
            const engine::Vec2 at = WindowToScreen(float(e.button.x), float(e.button.y), view);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.QueuePointerDown(kMousePointer, at);
            else
                input.QueuePointerUp(kMousePointer, at);
            return true;
        }
        case SDL_MOUSEMOTION:
            // Moves without a press reach no one in the game; they shouldn't wake an idle loop either.
            if (FromTouch(e.motion.which) || !(e.motion.state & SDL_BUTTON_LMASK)) return false;
            // Reached only with the left button held, so the moves queued here belong to a drag.
            input.QueuePointerMove(kMousePointer, WindowToScreen(float(e.motion.x), float(e.motion.y), view));
            return true;
        case SDL_MOUSEWHEEL: {
            if (FromTouch(e.wheel.which)) return false;
            // A flipped wheel reports its amounts with the opposite sign; multiplying by -1 gives
            // both kinds of wheel the same direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.QueueScroll(WindowToScreen(float(e.wheel.mouseX), float(e.wheel.mouseY), view),
                              {e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            return true;
        }
        default:
            return false;
    }
}

bool SdlInput::Finger(const SDL_Event& e, engine::InputSystem& input, const View& view) {
    // Finger positions are fractions of the window.
    const engine::Vec2 at{e.tfinger.x * float(view.pixelWidth),
                          float(view.pixelHeight) - e.tfinger.y * float(view.pixelHeight)};
    // A finger without an entry gets its pointer id here, whichever of the three events comes
    // first.
    const int id = FingerPointer(e.tfinger.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        input.QueuePointerDown(id, at);
    } else if (e.type == SDL_FINGERMOTION) {
        input.QueuePointerMove(id, at);
    } else {
        input.QueuePointerUp(id, at);
        // Erased only after the release is queued under its id; from then on the id is free for
        // the next finger.
        fingers_.erase(e.tfinger.fingerId);
    }
    return true;
}

// Gives a finger the same small id for as long as it stays in the map, and a new finger the lowest
// id not in use. With pointers 1 and 3 taken, a new finger gets 2.
int SdlInput::FingerPointer(int64_t fingerId) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    // Small ids, reused once free, starting after the mouse's.
    int id = kMousePointer + 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [finger, pointer] : fingers_) taken = taken || pointer == id;
        // Leaves before the loop's ++id, so `id` is still the free number just tested.
        if (!taken) break;
    }
    fingers_[fingerId] = id;
    return id;
}

bool SdlInput::Key(const SDL_Event& e, engine::InputSystem& input, Command& command) {
    const SDL_Keycode key = e.key.keysym.sym;
    const Uint16 mod = e.key.keysym.mod;
    const bool repeat = e.key.repeat != 0;
    // Commands are matched before actions, so a key that means something to the loop never reaches
    // the world as well.
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        if (!repeat) command = Command::Back;
    } else if (key == SDLK_F11 || (key == SDLK_RETURN && (mod & KMOD_ALT))) {
        if (!repeat) command = Command::ToggleFullscreen;
    } else if (key == SDLK_q && (mod & KMOD_CTRL)) {
        command = Command::Quit;
    } else if (auto action = KeyAction(key, mod, repeat)) {
        input.QueueAction(*action);
    }
    // Any key press counts as player input, even one that maps to nothing.
    return true;
}

bool SdlInput::ControllerButton(const SDL_Event& e, engine::InputSystem& input, Command& command) {
    const uint8_t button = e.cbutton.button;
    if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_START)
        command = Command::Back;
    else if (auto action = ButtonAction(button))
        input.QueueAction(*action);
    return true;
}

// Turns a stick's travel into single steps: an action is queued when the side changes, not while
// the stick is held. At 20000 (0.61) the side becomes 1 and one step is queued; at 13000 (0.40) it
// lies between the two marks and keeps its side; at 9000 (0.27) it returns to 0, ready for another
// push.
bool SdlInput::ControllerAxis(const SDL_Event& e, engine::InputSystem& input) {
    const uint8_t axis = e.caxis.axis;
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
    const float value = float(e.caxis.value) / 32767.0f;
    // An axis seen for the first time starts at 0, at rest. This is a reference into the map, so
    // assigning `side` below is what stores the new state.
    int& side = sticks_[{e.caxis.which, axis}];
    int now = side;
    if (std::fabs(value) >= kStickPush)
        now = value > 0 ? 1 : -1;
    else if (std::fabs(value) < kStickRest)
        now = 0;
    if (now == side) return false;
    side = now;
    // Coming back to rest is a change worth reporting to the caller, but it moves nothing.
    if (now == 0) return true;
    // Stick y grows downwards.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        input.QueueAction(now > 0 ? InputAction::Right : InputAction::Left);
    else
        input.QueueAction(now > 0 ? InputAction::Down : InputAction::Up);
    return true;
}

}  // namespace sdl
