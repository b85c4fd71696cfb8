/*
 * Turns key and gamepad actions into calls on the play controller and the shape slots. Whether a
 * shape is held is asked of the controller each time; this component keeps only the cursor cell,
 * the chosen slot, the pending re-pick and whether keys were used last. Handle changes that state,
 * and Update shows or hides the cursor from it.
 */
#include "game/play/KeyboardPlay.h"

#include <algorithm>

#include "common/Extentions.h"
#include "engine/Image.h"
#include "engine/InputSystem.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/core/GameGloble.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/PropSwitches.h"
#include "game/play/ShapeContainer.h"

namespace Tavrin {

namespace {

constexpr int kSlotCount = 3;

bool BoardInPlay() {
    return GameGloble::gameState == GameState::Playing || GameGloble::gameState == GameState::Pause;
}

}  // namespace

bool KeyboardPlay::Handle(engine::InputAction action) {
    using engine::InputAction;
    BlockGameManager* g = game.Get();
    if (!g || !BoardInPlay()) return false;
    // Set before the switch, so even an action that is then answered with false brings the cursor
    // up.
    keysUsed_ = true;
    switch (action) {
        case InputAction::Up:
            MoveCursor(-1, 0);
            return true;
        case InputAction::Down:
            MoveCursor(1, 0);
            return true;
        case InputAction::Left:
            MoveCursor(0, -1);
            return true;
        case InputAction::Right:
            MoveCursor(0, 1);
            return true;
        case InputAction::Slot1:
        case InputAction::Slot2:
        case InputAction::Slot3:
            // Relies on Slot1 to Slot3 being consecutive enumerators: Slot3 gives index 2.
            PickSlot(static_cast<int>(action) - static_cast<int>(InputAction::Slot1));
            return true;
        case InputAction::NextSlot:
            StepSlot(1);
            return true;
        case InputAction::PreviousSlot:
            StepSlot(-1);
            return true;
        case InputAction::Confirm:
            if (g->HeldByKeys())
                Drop();
            else
                PickSlot(chosenSlot);
            return true;
        case InputAction::Rotate:
            if (!PropSwitches::rotateEnabled) return false;
            TurnChosenShape();
            return true;
        case InputAction::OneBlock:
            return false;
    }
    return false;
}

bool KeyboardPlay::PutBack() {
    BlockGameManager* g = game.Get();
    // Cancelled before the held check: between a turn and its re-pick the shape is back in its
    // slot, and the timer would lift it again.
    repick_.Cancel();
    if (!g || !g->HeldByKeys()) return false;
    g->PutBack();
    return true;
}

ShapeContainer* KeyboardPlay::Slot(int index) const {
    BlockGameManager* g = game.Get();
    BlockShapeManager* shapes = g ? g->shapeManager.Get() : nullptr;
    return shapes ? shapes->GetContainer(index) : nullptr;
}

Block* KeyboardPlay::CursorCell() const {
    BlockGameManager* g = game.Get();
    BlockBoardManager* board = g ? g->boardManager.Get() : nullptr;
    return board ? board->GetBlock(cursorRow, cursorColumn) : nullptr;
}

void KeyboardPlay::MoveCursor(int rows, int columns) {
    BlockGameManager* g = game.Get();
    BlockBoardManager* board = g->boardManager.Get();
    const int size = board ? board->boardSize : 8;
    // The cursor stops at the edges instead of wrapping: on a board of size 8, moving down from
    // row 7 stays at 7.
    cursorRow = std::clamp(cursorRow + rows, 0, size - 1);
    cursorColumn = std::clamp(cursorColumn + columns, 0, size - 1);
    if (g->HeldByKeys()) g->MoveHeldToCell(CursorCell());
}

void KeyboardPlay::PickSlot(int index) {
    BlockGameManager* g = game.Get();
    ShapeContainer* slot = Slot(index);
    // Recorded even when the slot turns out empty, so a later Confirm or Rotate refers to this
    // slot.
    chosenSlot = index;
    repick_.Cancel();
    if (!slot || !slot->HasShape()) return;
    if (g->HeldByKeys()) {
        // Picking the slot whose shape is already held leaves it in hand; only a shape from
        // another slot is put back first.
        if (g->currentShape.Get() == slot->shapeInfo.Get()) return;
        g->PutBack();
    }
    slot->DoBeginKeyHold(CursorCell());
}

void KeyboardPlay::StepSlot(int step) {
    for (int k = 1; k <= kSlotCount; ++k) {
        // The second modulo keeps the index non-negative: from slot 0 with step -1, -1 % 3 is -1,
        // and adding 3 gives slot 2. At k = 3 the search is back at the chosen slot, which is
        // picked if it alone has a shape.
        const int index = ((chosenSlot + step * k) % kSlotCount + kSlotCount) % kSlotCount;
        ShapeContainer* slot = Slot(index);
        if (slot && slot->HasShape()) {
            PickSlot(index);
            return;
        }
    }
}

void KeyboardPlay::Drop() {
    BlockGameManager* g = game.Get();
    g->OnDragEnd();
}

void KeyboardPlay::TurnChosenShape() {
    BlockGameManager* g = game.Get();
    ShapeContainer* slot = Slot(chosenSlot);
    if (!slot || !slot->HasShape()) return;
    // A shape turns in its slot, as under a tap: a held one goes back for the turn and comes up again.
    const bool wasHeld = g->HeldByKeys() && g->currentShape.Get() == slot->shapeInfo.Get();
    if (wasHeld) g->PutBack();
    slot->DoRotateShape();
    if (!wasHeld) return;
    const int index = chosenSlot;
    // The re-pick waits for the quarter turn to end. The handle is kept so that PickSlot, PutBack
    // and OnDisable can cancel it.
    repick_ = Extentions::DelayDoAction(*this, kRepickDelay, [this, index] {
        ShapeContainer* again = Slot(index);
        BlockGameManager* now = game.Get();
        // Checked again because the slot may have been emptied, or another shape picked up, during
        // the delay.
        if (again && again->HasShape() && now && !now->currentShape) again->DoBeginKeyHold(CursorCell());
    });
}

// Creates the cursor node under the board on first use and returns the same one while it exists;
// null before there is a board.
engine::Node* KeyboardPlay::Cursor() {
    if (engine::Node* existing = cursor_.Get()) return existing;
    BlockGameManager* g = game.Get();
    BlockBoardManager* board = g ? g->boardManager.Get() : nullptr;
    if (!board) return nullptr;
    engine::Node* node = board->GetNode()->CreateChild("KeyCursor");
    auto* image = node->AddComponent<engine::Image>();
    image->sprite = kCursorSprite;
    // Keeps the frame from catching pointer hits meant for what lies beneath it.
    image->raycastTarget = false;
    node->SetActive(false);
    cursor_ = node->Ref();
    return node;
}

void KeyboardPlay::ShowCursor(bool shown) {
    // Hiding uses the existing node only, so no cursor is created just to be hidden.
    engine::Node* node = shown ? Cursor() : cursor_.Get();
    if (!node) return;
    if (node->ActiveSelf() != shown) node->SetActive(shown);
    if (!shown) return;
    Block* cell = CursorCell();
    if (!cell) return;
    engine::Node* under = cell->GetNode();
    // Above the cells and their previews.
    node->SetAsLastSibling();
    node->SetWorldPosition(under->WorldPosition());
    const engine::Vec2 size = under->WorldRect().size;
    const engine::Vec2 scale = node->Parent()->LossyScale();
    // Dividing by the parent's scale makes the frame match the cell in world size: a cell 90 wide
    // under a scale of 1.5 needs a width of 60. A zero scale leaves the size as it was.
    if (scale.x > 0.0f && scale.y > 0.0f) node->SetSizeDelta({size.x / scale.x, size.y / scale.y});
}

bool KeyboardPlay::CursorShown() const {
    const engine::Node* node = cursor_.Get();
    return node && node->ActiveSelf();
}

void KeyboardPlay::Update(float) {
    engine::World* world = GetWorld();
    // A pointer press hides the cursor until Handle next accepts an action in play.
    if (world && world->Input().GetPointerDown()) keysUsed_ = false;
    ShowCursor(keysUsed_ && BoardInPlay() && game.Get());
}

void KeyboardPlay::OnDisable() {
    // A pending re-pick must not lift a shape after this component is disabled.
    repick_.Cancel();
}

}  // namespace Tavrin
