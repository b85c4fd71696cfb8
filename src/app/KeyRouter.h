#pragma once
#include "engine/InputAction.h"
#include "uiframe/UIFocus.h"

namespace engine {
class World;
}

namespace Tavrin {

class KeyboardPlay;

/// Where a key or gamepad action goes: to the board while a game is being played with nothing over
/// it, else to the focus between the buttons on screen (dialogs, the pause menu, the game-over
/// screen). The prop keys press the prop buttons beside the board.
class KeyRouter : public engine::IInputActionHandler {
  public:
    explicit KeyRouter(engine::World& world) : world_(world), focus_(world) {}

    void OnInputAction(engine::InputAction action) override;
    /// Esc with a shape held by keys: it goes back to its slot; false when none was held.
    bool PutBackHeldShape();
    UIFrame::UIFocus& Focus() { return focus_; }

  private:
    /// A dialog, a full screen or the pause menu covers the board.
    bool ScreenOverBoard() const;
    KeyboardPlay* Board() const;
    /// Presses the rotate or the one-block prop button; false without one.
    bool PressProp(engine::InputAction action) const;

    engine::World& world_;
    UIFrame::UIFocus focus_;
};

}  // namespace Tavrin
