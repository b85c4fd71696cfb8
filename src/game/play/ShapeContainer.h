#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/FrameRequest.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "game/board/ShapeBlockData.h"
#include "game/board/ShapeInfo.h"

namespace Tavrin {

class Block;
class BlockShapeManager;

/// One slot below the board. It deals its shape in with a little pop, hands it to the play controller
/// when the player touches it, and, while the rotate prop is on, tells a tap (turn the shape) from a
/// drag (pick it up).
///
/// The node needs something that catches touches (a HitTarget over the slot's box). The shape lives as
/// the slot's first child, also while it is being dragged.
class ShapeContainer : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
  public:
    const char* TypeName() const override { return "ShapeContainer"; }

    /// A touch shorter than this is a tap.
    static constexpr float kTapTime = 0.5f;
    /// A touch that moves farther than this (screen pixels) from where it began is a drag.
    static constexpr float kTapMoveLimit = 5.0f;
    /// The pop of a new shape: up to 1.2 over 0.2 s, then down to its resting size over 0.12 s.
    static constexpr float kGrowScale = 1.2f;
    static constexpr float kGrowTime = 0.2f;
    static constexpr float kSettleTime = 0.12f;

    engine::Ref<BlockShapeManager> shapeManager;
    int shapeIndex = 0;
    /// The rotate icon, shown while the rotate prop is on and the slot holds a shape.
    engine::NodeRef objRotateImage;
    /// The catalogue entry of the last shape created here (null before the first).
    const ShapeBlockData* shapeData = nullptr;
    /// The shape in the slot; empty once it has landed on the board and been destroyed.
    engine::Ref<ShapeInfo> shapeInfo;
    bool rotated = false;
    bool notCancelRotate = false;
    bool pointerDown = false;
    float pointerDownTime = 0.0f;
    /// Screen pixels.
    engine::Vec2 pointerDownPos;

    /// A copy of the entry's template, first child at the slot's origin, popping in. A null entry (an
    /// identifier the catalogue lacks) leaves the slot empty.
    void CreateShape(const ShapeBlockData* data);
    /// The same without the pop (restoring a saved game).
    void CreateShapeAtOnce(const ShapeBlockData* data);
    void Clear();
    bool HasShape() const { return shapeInfo.Get() != nullptr; }

    void DoBeginDrag();
    /// The keys' pick-up: as a drag's beginning, with the shape's anchor on `cell` instead of under a
    /// finger; false when the play controller refused it.
    bool DoBeginKeyHold(Block* cell);
    void DoRotateShape();
    /// The dragged shape came back to this slot.
    void OnBack();
    void OnRotateChanged(bool enabled);

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;

  private:
    ShapeInfo* MakeShape(const ShapeBlockData* data);
    void ShowRotateIcon(bool shown);
    /// The first touch this frame, when `pointerId` is it.
    bool IsFirstTouch(int pointerId) const;

    engine::Connection rotateChanged_;
    /// The frame the judged touch began in: its time does not count yet.
    uint64_t pointerDownFrame_ = 0;
    /// A finger resting on the slot is timed frame by frame, though nothing moves on screen.
    engine::FrameRequest timingTouch_;
};

}  // namespace Tavrin
