#pragma once
#include "engine/Component.h"
#include "engine/InputAction.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace Tavrin {

class Block;
class BlockGameManager;
class ShapeContainer;

/// Play without a pointer: a cursor on the board that the arrows move cell by cell, a chosen slot,
/// and the pick-up, move, drop and way back of a shape through the same play-controller calls as a drag
/// (so the drag's preview, snap and every rule of a drop hold). Turning a shape goes through its slot
/// as a tap does while the rotate prop is on.
///
/// The cursor shows once keys are used and hides when a pointer goes down or the game is not being
/// played.
class KeyboardPlay : public engine::Component {
  public:
    const char* TypeName() const override { return "KeyboardPlay"; }

    /// The picture of the cursor frame.
    static constexpr const char* kCursorSprite = "key_cursor";
    /// A shape turned while held is picked up again once its quarter turn is over.
    static constexpr double kRepickDelay = 0.12;

    engine::Ref<BlockGameManager> game;

    /// The board cursor's cell; starts near the middle.
    int cursorRow = 3;
    int cursorColumn = 3;
    /// The slot that 1/2/3, Tab and the shoulders chose last (the one R turns).
    int chosenSlot = 0;

    /// Acts on a key or gamepad action meant for the board; false when it means nothing here (the
    /// caller may give it to someone else). The prop buttons are not the board's: Rotate is handled
    /// only while the rotate prop is on, OneBlock never.
    bool Handle(engine::InputAction action);
    /// Esc while a shape is held by keys: it goes back; false when none was.
    bool PutBack();
    bool CursorShown() const;
    /// The cursor's cell (null before the board exists).
    Block* CursorCell() const;

    void Update(float deltaTime) override;
    void OnDisable() override;

  private:
    void MoveCursor(int rows, int columns);
    /// Picks slot `index` up at the cursor (putting back a shape held from another slot).
    void PickSlot(int index);
    /// The next slot from the chosen one in `step` direction that holds a shape.
    void StepSlot(int step);
    void Drop();
    void TurnChosenShape();
    ShapeContainer* Slot(int index) const;
    void ShowCursor(bool shown);
    engine::Node* Cursor();

    engine::NodeRef cursor_;
    bool keysUsed_ = false;
    engine::TimerHandle repick_;
};

}  // namespace Tavrin
