// The window's input translation, fed hand-made SDL events: no display needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/InputSystem.h"
#include "engine/World.h"
#include "platform/sdl/SdlInput.h"

namespace {

using engine::InputAction;
using Command = sdl::SdlInput::Command;

// Keeps the actions in the order they arrive, so a test can compare the whole sequence at once and
// catch a missing, extra or swapped one.
struct ActionLog : engine::IInputActionHandler {
    std::vector<InputAction> actions;
    void OnInputAction(InputAction a) override { actions.push_back(a); }
};

// Each test feeds events through one translator into one world. Translation alone does not reach
// the log: the actions wait in the world's input and arrive at the handler during a tick, which is
// why the tests read them through Delivered().
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override { world.Input().SetActionHandler(&log); }
    // The log is declared after the world and so is destroyed before it. Taking the handler out
    // here keeps the world from holding a pointer to a dead log.
    void TearDown() override { world.Input().SetActionHandler(nullptr); }

    // The command starts as None, so an event that sets none reads as None. Translate's own
    // result, whether the event counted as input, is kept in lastWasInput for the tests that ask.
    Command Feed(const SDL_Event& e) {
        Command command = Command::None;
        lastWasInput = input.Translate(e, world.Input(), view, command);
        return command;
    }
    Command Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
        // Zeroing the event gives the fields not set below a known value, where an uninitialised
        // union would hold anything.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        return Feed(e);
    }
    Command Button(Uint8 button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        return Feed(e);
    }
    void Stick(Uint8 axis, float share) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        // Turns a share of full travel into SDL's 16-bit axis value: 0.6 becomes 19660 and -0.8
        // becomes -26213. Shares from -1 to 1 stay in range.
        e.caxis.value = Sint16(share * 32767.0f);
        Feed(e);
    }
    /// The actions the world's input phase delivers next frame.
    std::vector<InputAction> Delivered() {
        // Cleared before the tick, so the result holds just what this one frame delivers. An
        // action handed over already while the event was translated would be wiped here and fail
        // the test.
        log.actions.clear();
        world.Tick(1.0 / 60.0);
        return log.actions;
    }

    engine::World world;
    sdl::SdlInput input;
    // A high-density window: 2 pixels per point.
    sdl::SdlInput::View view{1080, 1920, 540, 960};
    ActionLog log;
    bool lastWasInput = false;
};

// A table of single presses. An action of nullopt means the press must deliver nothing: R with
// Ctrl held is no longer Rotate, and X is bound to nothing.
TEST_F(SdlInputTest, KeysBecomeActions) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        std::optional<InputAction> action;
    };
    const Case cases[] = {
        {SDLK_UP, KMOD_NONE, InputAction::Up},
        {SDLK_DOWN, KMOD_NONE, InputAction::Down},
        {SDLK_LEFT, KMOD_NONE, InputAction::Left},
        {SDLK_RIGHT, KMOD_NONE, InputAction::Right},
        {SDLK_RETURN, KMOD_NONE, InputAction::Confirm},
        {SDLK_KP_ENTER, KMOD_NONE, InputAction::Confirm},
        {SDLK_SPACE, KMOD_NONE, InputAction::Confirm},
        {SDLK_1, KMOD_NONE, InputAction::Slot1},
        {SDLK_2, KMOD_NONE, InputAction::Slot2},
        {SDLK_KP_3, KMOD_NONE, InputAction::Slot3},
        {SDLK_TAB, KMOD_NONE, InputAction::NextSlot},
        {SDLK_TAB, KMOD_LSHIFT, InputAction::PreviousSlot},
        {SDLK_r, KMOD_NONE, InputAction::Rotate},
        {SDLK_o, KMOD_NONE, InputAction::OneBlock},
        {SDLK_r, KMOD_LCTRL, std::nullopt},
        {SDLK_x, KMOD_NONE, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Key(c.key, c.mod), Command::None) << SDL_GetKeyName(c.key);
        // Holds for the unbound keys in the table too: a key press counts as input even when no
        // action comes of it.
        EXPECT_TRUE(lastWasInput);
        // Ticking once per case empties the queue, so an action from one key cannot be taken for
        // the next key's.
        const auto got = Delivered();
        if (c.action)
            EXPECT_EQ(got, std::vector<InputAction>{*c.action}) << SDL_GetKeyName(c.key);
        else
            EXPECT_TRUE(got.empty()) << SDL_GetKeyName(c.key);
    }
}

// Two Left events, the second a repeat, give two steps; Return and its repeat give one Confirm.
// The last event is a repeat of 1 with no first press before it, and it gives no Slot1.
TEST_F(SdlInputTest, HeldArrowsRepeatAndOtherKeysActOncePerPress) {
    Key(SDLK_LEFT);
    Key(SDLK_LEFT, KMOD_NONE, true);
    Key(SDLK_RETURN);
    Key(SDLK_RETURN, KMOD_NONE, true);
    Key(SDLK_1, KMOD_NONE, true);
    EXPECT_EQ(Delivered(),
              (std::vector<InputAction>{InputAction::Left, InputAction::Left, InputAction::Confirm}));
}

// Commands come back from Translate to the caller and bypass the action queue. The final check
// covers the whole run of presses above it, since nothing was delivered in between.
TEST_F(SdlInputTest, WindowKeysAreCommandsToTheLoop) {
    EXPECT_EQ(Key(SDLK_ESCAPE), Command::Back);
    EXPECT_EQ(Key(SDLK_AC_BACK), Command::Back);
    EXPECT_EQ(Key(SDLK_ESCAPE, KMOD_NONE, true), Command::None) << "a held Esc goes back once";
    EXPECT_EQ(Key(SDLK_F11), Command::ToggleFullscreen);
    EXPECT_EQ(Key(SDLK_RETURN, KMOD_LALT), Command::ToggleFullscreen);
    EXPECT_EQ(Key(SDLK_q, KMOD_LCTRL), Command::Quit);
    EXPECT_TRUE(Delivered().empty()) << "Alt+Enter does not also confirm";
}

// Each button is checked on both outputs, so a button that gives Back must not deliver an action
// as well, and Guide must give neither.
TEST_F(SdlInputTest, GamepadButtonsBecomeActions) {
    struct Case {
        Uint8 button;
        std::optional<InputAction> action;
        Command command;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, InputAction::Up, Command::None},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputAction::Down, Command::None},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, InputAction::Left, Command::None},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputAction::Right, Command::None},
        {SDL_CONTROLLER_BUTTON_A, InputAction::Confirm, Command::None},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, InputAction::PreviousSlot, Command::None},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, InputAction::NextSlot, Command::None},
        {SDL_CONTROLLER_BUTTON_X, InputAction::Rotate, Command::None},
        {SDL_CONTROLLER_BUTTON_Y, InputAction::OneBlock, Command::None},
        {SDL_CONTROLLER_BUTTON_B, std::nullopt, Command::Back},
        {SDL_CONTROLLER_BUTTON_START, std::nullopt, Command::Back},
        {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt, Command::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Button(c.button), c.command) << int(c.button);
        const auto got = Delivered();
        if (c.action)
            EXPECT_EQ(got, std::vector<InputAction>{*c.action}) << int(c.button);
        else
            EXPECT_TRUE(got.empty()) << int(c.button);
    }
}

TEST_F(SdlInputTest, TheStickStepsOncePerPushAndNeedsToComeBackToRest) {
    // 0.6 is far enough to count as a push and gives Right. 0.9, 0.4 and 0.6 add nothing, because
    // 0.4 is not yet back at rest.
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.6f);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.4f);  // still pushed: between the marks
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.6f);
    EXPECT_EQ(Delivered(), std::vector<InputAction>{InputAction::Right});
    // 0.1 counts as rest, so the 0.7 after it is a new push. The jump to -0.8 steps Left though no
    // rest value was seen on the way.
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.7f);
    Stick(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);  // flicked straight across
    // SDL's vertical stick axis is negative upwards, so -0.8 is Up and 0.8 is Down, with 0.0
    // between them as the rest.
    Stick(SDL_CONTROLLER_AXIS_LEFTY, -0.8f);
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    Stick(SDL_CONTROLLER_AXIS_LEFTY, 0.8f);
    Stick(SDL_CONTROLLER_AXIS_RIGHTX, 0.9f);  // the right stick is not for moving
    EXPECT_EQ(Delivered(), (std::vector<InputAction>{InputAction::Right, InputAction::Left, InputAction::Up,
                                                     InputAction::Down}));
}

TEST_F(SdlInputTest, MouseAndFingersArePointersInScreenPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The view has 1080 pixels to 540 points, so x 100 becomes 200. y 10 becomes 20 pixels from
    // the top, which is 1900 counted from the bottom.
    e.button.x = 100;
    e.button.y = 10;
    Feed(e);
    EXPECT_TRUE(lastWasInput);
    world.Tick(1.0 / 60.0);
    ASSERT_EQ(world.Input().TouchCount(), 1);
    const engine::Touch mouse = world.Input().GetTouch(0);
    EXPECT_EQ(mouse.fingerId, 0);
    EXPECT_FLOAT_EQ(mouse.position.x, 200.0f) << "points are doubled on this screen";
    EXPECT_FLOAT_EQ(mouse.position.y, 1920.0f - 20.0f) << "y grows upwards";

    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.state = 0;
    Feed(hover);
    EXPECT_FALSE(lastWasInput) << "a move without the button wakes no one";
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes up from touches with this id. Were they taken too, one
    // finger would show as two pointers.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    synthetic.button.button = SDL_BUTTON_LEFT;
    Feed(synthetic);
    EXPECT_FALSE(lastWasInput) << "touches come as fingers, not again as the mouse";

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as shares of the window, from the top left: 0.5 of 1080 is 540,
    // and 0.25 of 1920 is 480 from the top, so 1440 from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Feed(finger);
    world.Tick(1.0 / 60.0);
    // The mouse button was not let go, so its touch is still there at index 0 and the finger
    // follows at index 1.
    ASSERT_EQ(world.Input().TouchCount(), 2);
    const engine::Touch touch = world.Input().GetTouch(1);
    EXPECT_EQ(touch.fingerId, 1) << "fingers count after the mouse";
    EXPECT_FLOAT_EQ(touch.position.x, 540.0f);
    EXPECT_FLOAT_EQ(touch.position.y, 1440.0f);
    finger.type = SDL_FINGERUP;
    Feed(finger);
    // The release gets a frame of its own, so the first finger is gone before another comes down
    // with a different SDL id.
    world.Tick(1.0 / 60.0);
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 78;
    Feed(finger);
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(world.Input().GetTouch(1).fingerId, 1) << "a free id is used again";
}

}  // namespace
