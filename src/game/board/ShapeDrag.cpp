/*
 * Carries a shape from its slot over the board to its release. The controller has one current
 * shape, held in one of two ways: by a touch, where Update smooths the shape towards a target set
 * from the pointer, or by keys, where Update pins its anchor to a chosen cell. Both ways lead to
 * PreviewUnder, which runs the fit test, paints the cells and tells the recorder what changed. The
 * highlighted cells are the link to the drop: with a preview standing OnDragEnd places the shape,
 * otherwise it sends it back. SelectShape has to accept a shape before the other steps have
 * anything to work on.
 */
#include "game/board/ShapeDrag.h"

#include <algorithm>

#include "engine/BoxHitArea.h"
#include "engine/InputSystem.h"
#include "engine/Screen.h"
#include "engine/TweenRunner.h"
#include "engine/Units.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/BlockBoardManager.h"
#include "game/board/BlockGameManager.h"
#include "game/board/BoardFeedback.h"
#include "game/board/BoardLine.h"
#include "game/board/ShapeInfo.h"
#include "game/board/ShapesConfig.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/ShapeContainer.h"

namespace Tavrin {

namespace {

// About 1.11: the held shape's cells that lie in a line the drop would complete are drawn this
// much larger.
constexpr float kVanishingCellScale = 1.0f / 0.9f;

/// Critically damped smoothing towards `target` (no speed limit).
engine::Vec2 SmoothDamp(engine::Vec2 current, engine::Vec2 target, engine::Vec2& velocity, float smoothTime,
                        float deltaTime) {
    // A frame without time leaves position and velocity as they were.
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec2 change = current - target;
    const engine::Vec2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    engine::Vec2 output = target + (change + temp) * decay;
    // Never past the target.
    const engine::Vec2 toTarget = target - current;
    const engine::Vec2 past = output - target;
    // A positive dot product means the result lies beyond the target as seen from the start: from
    // 0 towards 10, a result of 11 gives 10 * 1 and is pulled back to 10. The velocity is zeroed
    // too, or the next frame would set off with the leftover speed.
    if (toTarget.x * past.x + toTarget.y * past.y > 0.0f) {
        output = target;
        velocity = {};
    }
    return output;
}

}  // namespace

// --- the drop spot and its preview ---

bool ShapeDrag::CanDropShape(Block* hitBlock) {
    // The old preview goes before any test, so whichever way this returns false, no cell stays
    // highlighted.
    StopHighlighting();
    ShapeInfo* shape = game_.currentShape.Get();
    BlockBoardManager* board = game_.Board();
    if (!shape || !board || !hitBlock) return false;
    BoardLine& highlighting = game_.highlightingBlocks;
    if (board->CheckCanDropShape(hitBlock, *shape, highlighting)) {
        SetHighLightImage();
        return true;
    }
    // The cell under the anchor does not fit, so the cells touched by a box around the anchor are
    // tried instead. This lets a shape held slightly off snap to a spot beside it. The cell
    // already tried and cells of other boards are left out.
    BoardLine& hitBlocks = game_.hitBlocks;
    hitBlocks.clear();
    const engine::Vec2 anchor = shape->firstBlockPos();
    const float side = float(board->blockSize) * ShapesConfig::ShapeNormalScale;
    if (engine::World* world = game_.GetWorld()) {
        for (engine::Node* node : engine::BoxHitArea::OverlapBox(*world, anchor, {side, side})) {
            Block* cell = node->GetComponent<Block>();
            if (cell && cell != hitBlock && node->GetComponentInParent<BlockBoardManager>() == board)
                hitBlocks.push_back(cell);
        }
    }
    // Nearest first, because the first candidate that fits is taken. The stable sort keeps cells
    // at equal distance in the order the hit test gave them.
    std::stable_sort(hitBlocks.begin(), hitBlocks.end(), [anchor](const Block* a, const Block* b) {
        return engine::Vec2::Distance(a->GetNode()->WorldPosition(), anchor) <
               engine::Vec2::Distance(b->GetNode()->WorldPosition(), anchor);
    });
    for (Block* candidate : hitBlocks) {
        // Emptied before each try, so that nothing from a refused candidate ends up in the next
        // one's preview.
        highlighting.clear();
        if (board->CheckCanDropShape(candidate, *shape, highlighting)) {
            SetHighLightImage();
            return true;
        }
    }
    // The shape's cells may still be enlarged from an earlier preview that completed a line.
    shape->ResetBlocksScale();
    highlighting.clear();
    return false;
}

void ShapeDrag::SetHighLightImage() {
    ShapeInfo* shape = game_.currentShape.Get();
    if (!shape) return;
    // The picture has to be set before the line check: CheckCanBreakLine reads the picture shown
    // by the first highlighted cell and paints the completing lines with it.
    for (Block* b : game_.highlightingBlocks) b->SetHighlightImage(shape->blockImage);
    std::vector<BoardLine> rows;
    std::vector<BoardLine> columns;
    BoardLine placed;
    game_.CheckCanBreakLine(rows, columns, placed);
    std::vector<BoardLine> lines = rows;
    lines.insert(lines.end(), columns.begin(), columns.end());
    BoardLine vanishing;
    FindBreakingBlocksInHighlighting(lines, vanishing);
    // All cells go back to normal size first, so that those no longer in a completing line shrink
    // again. The fit test has stored in each shape cell the board cell under it, which tells the
    // two kinds apart.
    shape->ResetBlocksScale();
    for (auto& cell : shape->ShapeBlocks) {
        Block* under = cell.highLightingBlock.Get();
        if (under && LineHas(vanishing, under))
            if (engine::Node* n = cell.block.Get()) n->SetLocalScale(kVanishingCellScale);
    }
}

void ShapeDrag::StopHighlighting() {
    for (Block* b : game_.highlightingBlocks) b->StopHighlighting();
    game_.highlightingBlocks.clear();
    game_.hittingBlock = nullptr;
    // The whole board is reset and not just the highlighted cells, because a preview that
    // completes a line also repaints that line's other cells.
    ResetOriginalSprite(game_.GetAllBlocks());
}

// A highlighted cell where a completing row and column cross is in both lines; the second test
// adds it once.
void ShapeDrag::FindBreakingBlocksInHighlighting(const std::vector<BoardLine>& breakingBlocks,
                                                 BoardLine& breaking) const {
    for (const BoardLine& line : breakingBlocks)
        for (Block* b : line)
            if (LineHas(game_.highlightingBlocks, b) && !LineHas(breaking, b)) breaking.push_back(b);
}

void ShapeDrag::ResetOriginalSprite(const BoardLine& blocks) {
    for (Block* b : blocks) b->ResetBlockImage();
}

// --- the drag ---

void ShapeDrag::SelectShape(ShapeInfo* shape, engine::Vec2 eventPos) {
    if (!shape) return;
    // A touch on another slot while keys hold a shape: one shape is held at a time.
    if (ShapeInfo* held = keyShape_.Get(); held && held != shape && game_.currentShape.Get() == held)
        PutBack();
    // A plain pick-up belongs to the pointer. The key and replay holds set this again after the
    // call.
    keyShape_ = nullptr;
    // From here to the state test the pick-up can be refused, with no return value to say so. The
    // callers that need to know compare currentShape with their shape afterwards.
    if (BlockShapeManager* shapes = game_.Shapes(); shapes && shapes->IsOnlyOneAndCanNotPlace()) return;
    // Picking up a shape resumes a paused game; in any state other than Playing it is refused.
    if (GameGloble::gameState == GameState::Pause) GameGloble::EnterGameState(GameState::Playing);
    if (GameGloble::gameState != GameState::Playing) return;
    engine::World* world = game_.GetWorld();
    engine::Node* node = shape->GetNode();
    game_.currentShape = shape;
    // With no mark stored, the first preview of this hold differs from whatever comes and is told,
    // even if it matches the last one of the previous hold.
    toldPreview_.reset();
    if (game_.recorder) game_.recorder->ShapePicked(game_.SlotOf(shape));
    pointerShape_ = shape;
    // Drawn above the other slots while it is held.
    if (engine::Node* slot = node->Parent()) slot->SetSiblingIndex(3);
    // Equal begin and drag positions stand for "not moved yet", which OnDragEnd tests.
    game_._shapeBeginPos = game_._shapeDragPos = eventPos;
    game_.velocity = {};
    if (world) {
        world->Tweens().KillTweens(*node);
        const float scale = ShapesConfig::DragScale(game_.Board() ? game_.Board()->blockSize : 116);
        world->Tweens().Scale(*node, scale, game_.selectedTime).SetEase(game_.selectedEase);
        game_.shapeMoveTarget =
            world->Input().GetScreen().ScreenToCanvas(eventPos) + engine::Vec2{0.0f, DragYOffsetCanvas()};
    }
    shape->RefreshBlocksPosWhenSelected();
    BoardFeedback::Get().PlaySound("shapeSelect");
    if (GameGloble::IsGuiding()) {
        game_.Wiring().guide.OnShapeSelected(game_);
    } else {
        game_.NewPlayerStep(11);
    }
    if (GameLevelSystem* levels = BlockGameManager::Levels(); levels && levels->CheckGuideLastOne())
        levels->HandlePauseGuideLastOne();
}

float ShapeDrag::DragYOffsetCanvas() const {
    return game_.dragYOffset * engine::kCanvasUnitsPerWorldUnit;
}

void ShapeDrag::OnDrag(engine::Vec2 inputPos) {
    const engine::Vec2 moved = inputPos - game_._shapeDragPos;
    // Moves shorter than 0.00001 are dropped without storing the position. The finger then still
    // counts as unmoved, and tiny steps add up against the last stored position until they pass
    // the limit.
    if (moved.x * moved.x + moved.y * moved.y < 1e-10f) return;
    game_._shapeDragPos = inputPos;
    engine::World* world = game_.GetWorld();
    ShapeInfo* shape = game_.currentShape.Get();
    if (!world || !shape) return;
    // The factor is applied to the whole way from the pick-up point, not to each step, so it does
    // not compound. If it were 1.5, a finger 100 from its start would ask for 150.
    const engine::Vec2 p =
        game_._shapeBeginPos + (inputPos - game_._shapeBeginPos) * BlockGameManager::kDragFactor;
    game_.shapeMoveTarget =
        world->Input().GetScreen().ScreenToCanvas(p) + engine::Vec2{0.0f, DragYOffsetCanvas()};
    // The last drop's cells stay in the highlighted list until CheckBoardStatus has read them, and
    // a preview would clear them. The shape itself goes on following the finger.
    if (game_.checkBreaking) return;
    PreviewWhereTheShapeIs(*shape);
}

void ShapeDrag::PreviewWhereTheShapeIs(ShapeInfo& shape) {
    engine::World* world = game_.GetWorld();
    if (!world) return;
    Block* hit = nullptr;
    BlockBoardManager* board = game_.Board();
    // The first hit that is a cell of this board wins and other nodes under the anchor are passed
    // over. With no such cell the preview is made for "off the board".
    for (engine::Node* node : engine::BoxHitArea::HitTestAll(*world, shape.firstBlockPos())) {
        Block* cell = node->GetComponent<Block>();
        if (cell && (!board || node->GetComponentInParent<BlockBoardManager>() == board)) {
            hit = cell;
            break;
        }
    }
    PreviewUnder(hit);
}

void ShapeDrag::PreviewUnder(Block* hit) {
    ShapeInfo* shape = game_.currentShape.Get();
    if (!shape) return;
    if (hit) {
        // Set after the search: starting a new preview forgets the old one's cell.
        CanDropShape(hit);
        // Stored even when nothing fits there; whether a preview stands is told by the highlighted
        // cells, not by this.
        game_.hittingBlock = hit;
    } else {
        // StopHighlighting empties the list tested here, so the scale has to be reset before it.
        if (!game_.highlightingBlocks.empty()) shape->ResetBlocksScale();
        StopHighlighting();
    }
    // Told only when it changed: the same preview made again shows the same.
    const PreviewMark mark{hit, game_.highlightingBlocks.empty() ? nullptr : game_.highlightingBlocks.front(),
                           game_.highlightingBlocks.size()};
    if (game_.recorder && toldPreview_ != mark)
        game_.recorder->PreviewMoved(hit ? hit->rowID : -1, hit ? hit->columnID : -1);
    toldPreview_ = mark;
}

bool ShapeDrag::HoldForReplay(ShapeInfo* shape) {
    if (!shape) return false;
    engine::World* world = game_.GetWorld();
    // Picked up at the shape's own place on the screen, as there is no finger to give a position.
    const engine::Vec2 at =
        world ? world->Input().GetScreen().CanvasToScreen(shape->GetNode()->WorldPosition()) : engine::Vec2{};
    SelectShape(shape, at);
    if (game_.currentShape.Get() != shape) return false;
    pointerShape_ = nullptr;
    keyShape_ = shape;
    // Without a cell FollowHeldCell does nothing, so the shape stays put until a preview names
    // one.
    keyCell_ = nullptr;
    keyPreviewDue_ = false;
    return true;
}

void ShapeDrag::PreviewForReplay(Block* cell) {
    if (!HeldByKeys()) return;
    keyCell_ = cell;
    // The preview is made right here, so the next Update need not make it again. A null cell
    // previews "off the board" and also stops the shape from following.
    keyPreviewDue_ = false;
    PreviewUnder(cell);
}

bool ShapeDrag::HoldAtCell(ShapeInfo* shape, Block* cell) {
    if (!shape || !cell) return false;
    engine::World* world = game_.GetWorld();
    const engine::Vec2 at =
        world ? world->Input().GetScreen().CanvasToScreen(cell->GetNode()->WorldPosition()) : engine::Vec2{};
    SelectShape(shape, at);
    if (game_.currentShape.Get() != shape) return false;
    // SelectShape marked the shape as held by a touch. It changes hands here, so that the absence
    // of a touch is not taken for a release.
    pointerShape_ = nullptr;
    keyShape_ = shape;
    MoveHeldToCell(cell);
    return true;
}

void ShapeDrag::MoveHeldToCell(Block* cell) {
    if (!HeldByKeys() || !cell) return;
    keyCell_ = cell;
    // The preview waits for Update, which first moves the shape onto the cell.
    keyPreviewDue_ = true;
}

void ShapeDrag::PutBack() {
    ShapeInfo* shape = keyShape_.Get();
    keyShape_ = nullptr;
    // The shape may have been dropped or replaced since the keys took it; then there is nothing to
    // put back.
    if (!shape || game_.currentShape.Get() != shape) return;
    if (!game_.highlightingBlocks.empty()) shape->ResetBlocksScale();
    StopHighlighting();
    HandleShapeBack();
}

bool ShapeDrag::HeldByKeys() const {
    const ShapeInfo* shape = keyShape_.Get();
    // A drop leaves keyShape_ set, so it counts only while it is also the current shape.
    return shape && shape == game_.currentShape.Get();
}

void ShapeDrag::FollowHeldCell() {
    ShapeInfo* shape = keyShape_.Get();
    Block* cell = keyCell_.Get();
    if (!shape || !cell) return;
    // The anchor moves with the pick-up's growth, so the shape is placed anew every frame.
    engine::Node* node = shape->GetNode();
    // Shifts the shape by the gap between cell and anchor: with the shape at 100, its anchor at 80
    // and the cell at 200, it goes to 220 and the anchor lands on 200.
    node->SetWorldPosition(node->WorldPosition() + cell->GetNode()->WorldPosition() - shape->firstBlockPos());
    // While the last drop is being checked the preview stays due, and it is made in the first
    // frame after that.
    if (!keyPreviewDue_ || game_.checkBreaking) return;
    keyPreviewDue_ = false;
    PreviewUnder(cell);
}

void ShapeDrag::OnDragEnd() {
    game_.ResetScanLightTimer();
    // The last preview was taken at the last move, where the shape was then: a shape that was moved drops
    // where it is now. One picked up and let go without a move goes back, wherever the lift put it.
    const bool moved = game_._shapeDragPos != game_._shapeBeginPos;
    if (ShapeInfo* shape = game_.currentShape.Get(); shape && moved && !HeldByKeys() && !game_.checkBreaking)
        PreviewWhereTheShapeIs(*shape);
    if (!game_.HasPreview()) {
        HandleShapeBack();
    } else if (GameGloble::IsGuiding()) {
        IPlayGuide& guide = game_.Wiring().guide;
        // During the guide a fitting spot is not enough: the highlighted cells must be the guide's
        // target. They are read here, before either branch can clear them.
        if (guide.CheckPlaceTargePos(game_.highlightingBlocks)) {
            guide.FinishNowGuideAnim();
            game_.HideTargetBlocks();
            game_.HandleShapePlace();
            guide.OnGuidePlaced(game_);
        } else {
            guide.ContinueGuideAnim();
            // HandleShapeBack does not remove a preview, and here one is standing, so it has to go
            // first.
            StopHighlighting();
            HandleShapeBack();
        }
    } else {
        game_.HandleShapePlace();
    }
    BoardFeedback::Get().PlaySound("shapeDrop");
}

void ShapeDrag::Forget() {
    // The lists are emptied without StopHighlighting, which would call into the cells of the old
    // board. The last told preview can stay, since the next pick-up resets it.
    game_.highlightingBlocks.clear();
    game_.hitBlocks.clear();
    game_.hittingBlock = nullptr;
    game_.currentShape = nullptr;
    pointerShape_ = nullptr;
    keyShape_ = nullptr;
    keyCell_ = nullptr;
    keyPreviewDue_ = false;
}

void ShapeDrag::HandleShapeBack() {
    ShapeInfo* shape = game_.currentShape.Get();
    if (shape && game_.recorder) game_.recorder->ShapeReturned(game_.SlotOf(shape));
    // Let go before the animation starts, so that Update no longer moves the shape and the way
    // back has it to itself.
    game_.currentShape = nullptr;
    if (shape) {
        if (engine::Node* slotNode = shape->GetNode()->Parent())
            if (ShapeContainer* slot = slotNode->GetComponent<ShapeContainer>()) slot->OnBack();
        shape->PlayBackAnim(game_.backTime, game_.backEase);
    }
    if (GameLevelSystem* levels = BlockGameManager::Levels(); levels && levels->CheckGuideLastOne())
        levels->HandleContinueGuideLastOne();
}

void ShapeDrag::OnPointerDown(const engine::PointerEventData& eventData) {
    engine::World* world = game_.GetWorld();
    // Presses other than the first touch are ignored, as the drag follows that touch alone.
    if (!world || world->Input().GetTouch(0).fingerId != eventData.pointerId) return;
    game_.ResetScanLightTimer();
    // A press while a full panel is open must not resume the paused game behind it.
    if (game_.Wiring().screens.IsFullPanelOpen()) return;
    if (GameGloble::gameState == GameState::Pause) GameGloble::EnterGameState(GameState::Playing);
}

void ShapeDrag::Update(float deltaTime) {
    ShapeInfo* shape = game_.currentShape.Get();
    engine::World* world = game_.GetWorld();
    if (shape && shape == keyShape_.Get()) {
        FollowHeldCell();
        return;
    }
    if (!shape || !world || shape != pointerShape_.Get()) return;
    engine::Node* node = shape->GetNode();
    // Moves towards the target left by the last drag event; a move read below takes effect from
    // the next frame.
    node->SetWorldPosition(SmoothDamp(node->WorldPosition(), game_.shapeMoveTarget, game_.velocity,
                                      game_.smoothTime, deltaTime));
    const engine::InputSystem& input = world->Input();
    const engine::Touch first = input.GetTouch(0);
    // A touch that has vanished counts as released, like one that ended or was cancelled, so a
    // shape cannot stay in the hand without a finger.
    const bool down = input.TouchCount() > 0 && first.phase != engine::TouchPhase::Ended &&
                      first.phase != engine::TouchPhase::Canceled;
    if (down && first.phase == engine::TouchPhase::Moved) OnDrag(first.position);
    if (!down) OnDragEnd();
}

}  // namespace Tavrin
