/*
 * Picks one receiver for each input action: the board or the focus between the buttons on screen.
 * The choice is made afresh from what the scene holds at that moment, and no board pointer is kept
 * between actions. An uncovered board gets the action first, then the prop buttons, and what
 * neither takes goes to focus_.
 */
#include "app/KeyRouter.h"

#include "engine/Button.h"
#include "engine/InputSystem.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockGameManager.h"
#include "game/play/KeyboardPlay.h"
#include "game/ui/GameTopUI.h"
#include "props/PropManager.h"
#include "props/UIPropButton.h"
#include "uiframe/UIDialog.h"
#include "uiframe/UIFullPanel.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

void KeyRouter::OnInputAction(engine::InputAction action) {
    using engine::InputAction;
    if (!ScreenOverBoard()) {
        if (KeyboardPlay* board = Board()) {
            if (board->Handle(action)) return;
            // Reached only when the board declined the action; with no prop button to press, the
            // action goes on to the focus.
            if ((action == InputAction::Rotate || action == InputAction::OneBlock) && PressProp(action))
                return;
        }
    }
    focus_.Handle(action);
}

bool KeyRouter::PutBackHeldShape() {
    KeyboardPlay* board = Board();
    return board && board->PutBack();
}

bool KeyRouter::ScreenOverBoard() const {
    if (const auto* ui = UIFrame::UISystem::Existing()) {
        for (UIFrame::UIPanel* panel : ui->Panels()) {
            const bool covers =
                dynamic_cast<UIFrame::UIDialog*>(panel) || dynamic_cast<UIFrame::UIFullPanel*>(panel);
            if (covers && panel->IsShowing()) return true;
        }
    }
    const auto* topBar = world_.SceneRoot().GetComponentInChildren<GameTopUI>();
    if (topBar && topBar->isPause) return true;
    // Anything else drawn over the board (an ad, a toast that takes touches) covers it too.
    const KeyboardPlay* board = Board();
    const Block* cell = board ? board->CursorCell() : nullptr;
    const BlockGameManager* game = board ? board->game.Get() : nullptr;
    if (!cell || !game) return false;
    const engine::InputSystem& input = world_.Input();
    // The cursor's cell stands in for the whole board: its world position, turned into a screen
    // point, is where the ray is cast.
    const engine::Node* hit =
        input.Raycast(input.GetScreen().CanvasToScreen(cell->GetNode()->WorldPosition()));
    // The game's node and its descendants are the board itself, so hitting them does not count as
    // covered, and neither does hitting nothing.
    return hit && hit != game->GetNode() && !hit->IsDescendantOf(game->GetNode());
}

KeyboardPlay* KeyRouter::Board() const {
    return world_.SceneRoot().GetComponentInChildren<KeyboardPlay>();
}

bool KeyRouter::PressProp(engine::InputAction action) const {
    PropManager* props = PropManager::Existing();
    if (!props) return false;
    UIPropButton* prop =
        action == engine::InputAction::Rotate ? props->propRotate.Get() : props->propOneBlock.Get();
    engine::Button* button = prop ? prop->button.Get() : nullptr;
    if (!button) return false;
    button->Click();
    return true;
}

}  // namespace Tavrin
