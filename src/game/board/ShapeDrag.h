#pragma once
#include <optional>
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/PointerEvents.h"
#include "game/board/BoardLine.h"

namespace Tavrin {

class BlockGameManager;
class ShapeInfo;

/// The player's drag of a shape: picking it up from its slot, following the finger, the preview of the
/// drop spot under it, and the release that drops it or sends it back.
///
/// Keys and gamepads hold a shape the same way without a finger: picked up by the same call, its anchor
/// cell sits on a chosen board cell instead of following a pointer, and the same preview and snap run
/// whenever that cell changes; the release (OnDragEnd) and the way back are the drag's own.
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
    /// The held shape follows the pointer (or sits on its cell when held by keys); the pointer's move and
    /// release drive the drag.
    void Update(float deltaTime);

    /// Picks `shape` up for the keys with its anchor on `cell`; false when the pick-up was refused.
    bool HoldAtCell(ShapeInfo* shape, Block* cell);
    /// Moves the shape held by keys so that its anchor sits on `cell`; the preview follows next frame.
    void MoveHeldToCell(Block* cell);
    /// The shape held by keys goes back to its slot, its preview gone.
    void PutBack();
    /// The held shape is held by keys (not by a pointer).
    bool HeldByKeys() const;
    /// A recorded game played back: `shape` picked up as the keys pick up, with no preview yet; then the
    /// preview for each cell (none: off the board) the player's came over, at once.
    bool HoldForReplay(ShapeInfo* shape);
    void PreviewForReplay(Block* cell);

    bool CanDropShape(Block* hitBlock);
    void SetHighLightImage();
    void StopHighlighting();
    void FindBreakingBlocksInHighlighting(const std::vector<BoardLine>& breakingBlocks,
                                          BoardLine& breaking) const;
    void ResetOriginalSprite(const BoardLine& blocks);

    float DragYOffsetCanvas() const;
    /// A new game begins: no shape is held and no preview stands; the old board's cells are not touched.
    void Forget();

  private:
    /// The hit test and preview at the anchor cell's place now.
    void PreviewWhereTheShapeIs(ShapeInfo& shape);
    /// The preview for the anchor's cell `hit` (none: off the board), as a move of the drag makes it.
    void PreviewUnder(Block* hit);
    /// Places the key-held shape with its anchor on its cell, previewing when the cell changed.
    void FollowHeldCell();

    BlockGameManager& game_;
    /// The shape picked up by a touch: only it follows the pointer (code may hold a shape without one).
    engine::Ref<ShapeInfo> pointerShape_;
    /// The shape held by keys, the cell its anchor sits on, and whether that cell still needs its
    /// preview.
    engine::Ref<ShapeInfo> keyShape_;
    engine::Ref<Block> keyCell_;
    bool keyPreviewDue_ = false;
    /// The last preview told to the recorder: its cell and what it showed.
    struct PreviewMark {
        const Block* hit = nullptr;
        const Block* anchor = nullptr;
        size_t cells = 0;
        bool operator==(const PreviewMark&) const = default;
    };
    std::optional<PreviewMark> toldPreview_;
};

}  // namespace Tavrin
