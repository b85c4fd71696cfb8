// Whole classic games played without a pointer: SDL key and gamepad events go through the window's
// translation into the game, as in the window, only headless.
#include "scenario/ScenarioFixture.h"

#if TAVRIN_HAS_SDL
#include <SDL.h>

#include <optional>

#include "app/KeyRouter.h"
#include "engine/Button.h"
#include "game/play/KeyboardPlay.h"
#include "game/ui/GameTopUI.h"
#include "orvane/ads/MediationSdk.h"
#include "orvane/ads/SimulatedAdNetwork.h"
#include "platform/sdl/SdlInput.h"
#include "props/PropManager.h"
#include "props/UIPropButton.h"
#include "ui/UIDlgRevive.h"
#include "ui/UIGameOver.h"
#include "uiframe/UISystem.h"

namespace scenario {
namespace {

using Tavrin::KeyboardPlay;
using Tavrin::UIDlgRevive;
using Tavrin::UIGameOver;

/// Where a shape goes: the slot and its anchor cell.
struct Spot {
    int slot = 0;
    int row = 0;
    int column = 0;
};

/// Keys or gamepad buttons, one device per test. Every event is a hand-made SDL event translated as
/// the window translates it; Esc and the B button reach the app's back key as in the window.
class KeyboardScenario : public ClassicScenario {
  protected:
    enum class Device { Keyboard, Gamepad };

    void Send(const SDL_Event& e) {
        sdl::SdlInput::Command command = sdl::SdlInput::Command::None;
        translator_.Translate(e, app->World().Input(), view_, command);
        if (command == sdl::SdlInput::Command::Back) app->Back();
        Step();
    }
    void Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        Send(e);
    }
    void Button(SDL_GameControllerButton button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = Uint8(button);
        Send(e);
    }

    // --- the actions, on the device of the test ---
    void Up() { device == Device::Keyboard ? Key(SDLK_UP) : Button(SDL_CONTROLLER_BUTTON_DPAD_UP); }
    void Down() { device == Device::Keyboard ? Key(SDLK_DOWN) : Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }
    void Left() { device == Device::Keyboard ? Key(SDLK_LEFT) : Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT); }
    void Right() { device == Device::Keyboard ? Key(SDLK_RIGHT) : Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }
    void Confirm() { device == Device::Keyboard ? Key(SDLK_RETURN) : Button(SDL_CONTROLLER_BUTTON_A); }
    void Back() { device == Device::Keyboard ? Key(SDLK_ESCAPE) : Button(SDL_CONTROLLER_BUTTON_B); }
    void Rotate() { device == Device::Keyboard ? Key(SDLK_r) : Button(SDL_CONTROLLER_BUTTON_X); }
    /// Picks slot `i`: the number key, or the shoulder buttons stepping from the chosen slot.
    void PickSlot(int i) {
        if (device == Device::Keyboard) {
            Key(SDLK_1 + i);
            return;
        }
        for (int guard = 0;
             guard < 4 && !(Game()->HeldByKeys() && Game()->currentShape.Get() == SlotShape(i)); ++guard)
            Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    }
    /// Walks the cursor to (row, column) one cell per press.
    void CursorTo(int row, int column) {
        while (Keys()->cursorRow > row) Up();
        while (Keys()->cursorRow < row) Down();
        while (Keys()->cursorColumn > column) Left();
        while (Keys()->cursorColumn < column) Right();
    }
    /// Moves the focus onto `target` with the arrows (it must be reachable).
    ::testing::AssertionResult FocusOn(engine::Button* target) {
        UIFrame::UIFocus& focus = app->Keys()->Focus();
        if (!focus.Focused()) Down();  // the first press only shows the focus
        const std::vector<void (KeyboardScenario::*)()> moves = {
            &KeyboardScenario::Up, &KeyboardScenario::Down, &KeyboardScenario::Left,
            &KeyboardScenario::Right};
        for (int guard = 0; guard < 24 && focus.Focused() != target; ++guard) {
            // Step in the direction of the target along its larger offset.
            const engine::Vec2 d =
                target->GetNode()->WorldRect().Center() - focus.Focused()->GetNode()->WorldRect().Center();
            const bool across = std::abs(d.x) > std::abs(d.y);
            (this->*moves[size_t(across ? (d.x < 0 ? 2 : 3) : (d.y > 0 ? 0 : 1))])();
        }
        if (focus.Focused() == target) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure()
                       << "the focus never reached " << target->GetNode()->Name() << "; it can go to:";
        for (engine::Button* b : focus.Candidates()) failure << " " << b->GetNode()->Name();
        return failure;
    }

    KeyboardPlay* Keys() const { return app->World().SceneRoot().GetComponentInChildren<KeyboardPlay>(); }

    /// The first spot (in a scattered order, so that the board fills with holes) where a slot's shape
    /// fits and, when `quietly`, completes no line.
    std::optional<Spot> FindSpot(bool quietly) const {
        const int size = Board()->boardSize;
        for (int slot = 0; slot < 3; ++slot) {
            ShapeInfo* shape = SlotShape(slot);
            if (!shape) continue;
            for (int k = 0; k < size * size; ++k) {
                const int index = (k * 37) % (size * size);
                const int row = index / size, column = index % size;
                std::vector<Block*> cells;
                if (!Board()->CheckCanDropShape(Cell(row, column), *shape, cells)) continue;
                if (quietly && CompletesALine(cells)) continue;
                return Spot{slot, row, column};
            }
        }
        return std::nullopt;
    }
    bool CompletesALine(const std::vector<Block*>& cells) const {
        const int size = Board()->boardSize;
        auto covered = [&](int r, int c) {
            Block* b = Cell(r, c);
            return b->isFilled || std::find(cells.begin(), cells.end(), b) != cells.end();
        };
        for (int i = 0; i < size; ++i) {
            bool row = true, column = true;
            for (int j = 0; j < size; ++j) {
                row = row && covered(i, j);
                column = column && covered(j, i);
            }
            if (row || column) return true;
        }
        return false;
    }
    /// Picks, walks and drops one shape with the device; false when no shape fits anywhere.
    bool PlayOneDrop(bool quietly) {
        std::optional<Spot> spot = FindSpot(quietly);
        if (!spot) spot = FindSpot(false);
        if (!spot) return false;
        PickSlot(spot->slot);
        EXPECT_TRUE(Game()->HeldByKeys());
        CursorTo(spot->row, spot->column);
        Step();  // the preview follows the cursor in the frame after the move
        EXPECT_TRUE(Game()->HasPreview())
            << "slot " << spot->slot << " at " << spot->row << "," << spot->column;
        engine::Ref<ShapeInfo> shape = Game()->currentShape;
        Confirm();
        EXPECT_FALSE(Game()->currentShape) << "dropped";
        Advance(1.0);
        EXPECT_FALSE(shape.Get()) << "landed";
        return true;
    }
    /// Drops shapes until the game fails.
    void PlayUntilTheBoardIsDead() {
        for (int drops = 0; drops < 200 && GameGloble::gameState == GameState::Playing; ++drops) {
            if (!PlayOneDrop(true)) Advance(1.0);
        }
        ASSERT_EQ(GameGloble::gameState, GameState::Fail);
    }
    template <class Panel>
    Panel* WaitForPanel(double seconds) {
        auto* ui = UIFrame::UISystem::Existing();
        for (int i = 0; i < int(seconds * 60) + 1; ++i) {
            Panel* panel = ui ? ui->FindUI<Panel>() : nullptr;
            if (panel && panel->IsShowing()) return panel;
            Step();
        }
        return nullptr;
    }

    /// Picks a shape, turns it with the rotate prop, walks it, takes it back and drops it: the whole
    /// vocabulary of the board with the device.
    void PlayTheOpeningWithEveryAction() {
        // A player who has two turns of the rotate prop.
        Model().RotateNum.SetValue(2);
        Tavrin::PropManager::Existing()->propRotate->SetOwnCount(2);
        Right();
        ASSERT_TRUE(Keys()->CursorShown()) << "the cursor shows once keys are used";
        EXPECT_EQ(Keys()->cursorColumn, 4);

        // Esc puts a held shape back.
        PickSlot(1);
        ASSERT_TRUE(Game()->HeldByKeys());
        Back();
        EXPECT_FALSE(Game()->currentShape) << "back in its slot";
        auto* bar = app->World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
        EXPECT_FALSE(bar && bar->isPause) << "that Esc only put the shape back";

        // The rotate prop: the rotate key switches it on, then turns the chosen shape.
        int turnable = -1;
        for (int i = 0; i < 3 && turnable < 0; ++i)
            if (SlotShape(i) && SlotShape(i)->CanRotate()) turnable = i;
        ASSERT_GE(turnable, 0) << "this seed deals a shape that turns";
        Rotate();
        ASSERT_TRUE(Tavrin::PropSwitches::rotateEnabled) << "the first rotate key presses the prop";
        PickSlot(turnable);
        ShapeInfo* shape = SlotShape(turnable);
        Rotate();
        Advance(KeyboardPlay::kRepickDelay + 0.05);
        EXPECT_NE(shape->NowRotateType, Tavrin::ShapeRotateType::Up) << "turned";
        EXPECT_TRUE(Game()->HeldByKeys()) << "and up again after the turn";
        EXPECT_EQ(Game()->currentShape.Get(), shape);
        // Drop the turned shape where it fits: the prop is used.
        std::optional<Spot> spot;
        for (int k = 0; k < 64 && !spot; ++k) {
            std::vector<Block*> cells;
            if (Board()->CheckCanDropShape(Cell(k / 8, k % 8), *shape, cells))
                spot = Spot{turnable, k / 8, k % 8};
        }
        ASSERT_TRUE(spot);
        CursorTo(spot->row, spot->column);
        Step();
        ASSERT_TRUE(Game()->HasPreview());
        Confirm();
        Advance(1.0);
        EXPECT_EQ(Model().RotateNum.Value(), 1) << "a turned shape dropped uses the prop";
        EXPECT_FALSE(Tavrin::PropSwitches::rotateEnabled);
        EXPECT_GT(Score(), 0);
    }

    /// Esc opens the pause menu; the arrows then move a focus over its buttons instead of the cursor, and
    /// Esc closes it.
    void PauseAndComeBack() {
        auto* bar = app->World().SceneRoot().GetComponentInChildren<Tavrin::GameTopUI>();
        ASSERT_NE(bar, nullptr);
        Back();
        ASSERT_TRUE(bar->isPause);
        Advance(0.5);
        const int row = Keys()->cursorRow;
        Down();
        EXPECT_EQ(Keys()->cursorRow, row) << "the board does not hear the arrows while paused";
        EXPECT_NE(app->Keys()->Focus().Focused(), nullptr) << "the focus shows in the menu";
        Back();
        EXPECT_FALSE(bar->isPause);
        Advance(0.5);
        EXPECT_EQ(GameGloble::gameState, GameState::Playing);
    }

    /// Watches the revive video from the dialog with the focus, closes the ad with it when the countdown
    /// is over, and plays on.
    void ReviveWithTheVideo() {
        UIDlgRevive* dialog = WaitForPanel<UIDlgRevive>(3.0);
        ASSERT_NE(dialog, nullptr) << "the revive offer";
        Advance(0.3);
        ASSERT_TRUE(FocusOn(dialog->btnContinue.Get()));
        Confirm();
        auto sim = std::dynamic_pointer_cast<Orvane::Toolkits::SimulatedAdNetwork>(
            Orvane::Toolkits::MediationSdk::Get());
        ASSERT_TRUE(sim);
        for (int i = 0; i < 600 && !sim->IsShowing(); ++i) Step();
        ASSERT_TRUE(sim->IsShowing()) << "the video plays";
        for (int i = 0; i < 6000 && sim->CountdownLeft() > 0.0; ++i) Step();
        // The close button is the only thing to focus on the ad.
        Down();
        ASSERT_NE(app->Keys()->Focus().Focused(), nullptr);
        Confirm();
        Advance(1.0);
        EXPECT_FALSE(sim->IsShowing());
        EXPECT_EQ(GameGloble::gameState, GameState::Playing) << "revived";
        EXPECT_EQ(Game()->reviveCount, 1);
    }

    /// The game-over screen's restart, reached with the focus, starts a fresh game.
    void GameOverAndRestart() {
        UIGameOver* over = WaitForPanel<UIGameOver>(6.0);
        ASSERT_NE(over, nullptr) << "the game-over screen";
        Advance(0.5);
        ASSERT_TRUE(FocusOn(over->btnRestart.Get()));
        Confirm();
        Advance(0.5);
        EXPECT_FALSE(over->IsShowing());
        EXPECT_EQ(GameGloble::gameState, GameState::Playing);
        EXPECT_EQ(Score(), 0);
        EXPECT_EQ(FilledCount(), 0);
        EXPECT_EQ(Model().PlayCount.Value(), 1);
    }

    void PlayAWholeGame() {
        Open(kSeed);
        // Long enough for the simulated network to have a rewarded video loaded.
        Advance(10.0);
        PlayTheOpeningWithEveryAction();
        PauseAndComeBack();
        PlayUntilTheBoardIsDead();
        ReviveWithTheVideo();
        PlayUntilTheBoardIsDead();
        EXPECT_EQ(UIFrame::UISystem::Existing()->FindUI<UIDlgRevive>()->IsShowing(), false)
            << "one revive per game";
        GameOverAndRestart();
        // The new game is played with the device too.
        EXPECT_TRUE(PlayOneDrop(true));
        EXPECT_EQ(EventCount("game_restart") + EventCount("game_start"), 2u);
    }

    static constexpr uint64_t kSeed = 20261224;
    Device device = Device::Keyboard;

  private:
    sdl::SdlInput translator_;
    sdl::SdlInput::View view_{1080, 1920, 540, 960};
};

TEST_F(KeyboardScenario, AWholeClassicGameWithTheKeyboardOnly) {
    device = Device::Keyboard;
    PlayAWholeGame();
}

TEST_F(KeyboardScenario, AWholeClassicGameWithAGamepadOnly) {
    device = Device::Gamepad;
    PlayAWholeGame();
}

}  // namespace
}  // namespace scenario

#endif
