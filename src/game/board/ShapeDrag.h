#pragma once
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "game/board/BoardLine.h"

namespace Tavrin {

class BlockGameManager;
class ShapeInfo;

/// The player's drag of a shape: picking it up from its slot, following the finger, the preview of the
/// drop spot under it, and the release that drops it or sends it back.
class ShapeDrag {
  public:
    explicit ShapeDrag(BlockGameManager& game) : game_(game) {}
    ShapeDrag(const ShapeDrag&) = delete;
    ShapeDrag& operator=(const ShapeDrag&) = delete;

    void SelectShape(ShapeInfo* shape, engine::Vec2 eventPos);
    void OnDrag(engine::Vec2 inputPos);
    void OnDragEnd();
    void HandleShapeBack();
    void OnPointerDown(const engine::PointerEventData& eventData);
    /// The held shape follows the pointer; the pointer's move and release drive the drag.
    void Update(float deltaTime);

    bool CanDropShape(Block* hitBlock);
    void SetHighLightImage();
    void StopHighlighting();
    void FindBreakingBlocksInHighlighting(const std::vector<BoardLine>& breakingBlocks,
                                          BoardLine& breaking) const;
    void ResetOriginalSprite(const BoardLine& blocks);

    float DragYOffsetCanvas() const;

  private:
    BlockGameManager& game_;
    /// The shape picked up by a touch: only it follows the pointer (code may hold a shape without one).
    engine::Ref<ShapeInfo> pointerShape_;
};

}  // namespace Tavrin
