/*
 * Runs one slot's shape from dealing to pick-up and sorts touches into taps and drags. While the
 * rotate icon is active, OnPointerDown only notes the touch; Update then turns it into a drag once
 * it lasts or moves too far, and an earlier OnPointerUp turns the shape instead. Without the icon
 * the touch picks the shape up at once. The flag pointerDown links these steps, while rotated and
 * notCancelRotate decide whether a turn is undone when the prop switches.
 */
#include "game/play/ShapeContainer.h"

#include "engine/InputSystem.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/board/BlockGameManager.h"
#include "game/board/ShapesConfig.h"
#include "game/core/Game.h"
#include "game/core/GameGloble.h"
#include "game/levels/GameLevelSystem.h"
#include "game/play/BlockShapeManager.h"
#include "game/play/PropSwitches.h"

namespace Tavrin {

void ShapeContainer::Awake() {
    // A reference that is already set wins; the child is looked up by name only when there is
    // none.
    if (!objRotateImage)
        if (engine::Node* icon = GetNode()->FindChild("objRotateImage")) objRotateImage = icon->Ref();
    if (engine::Node* icon = objRotateImage.Get()) icon->SetActive(false);
}

void ShapeContainer::OnEnable() {
    rotateChanged_ =
        PropSwitches::onRotateChanged.Connect([this](bool enabled) { OnRotateChanged(enabled); });
}

void ShapeContainer::OnDisable() {
    rotateChanged_.Disconnect();
    // A touch still being judged is forgotten, so Update does not go on timing it once the slot is
    // enabled again.
    pointerDown = false;
    timingTouch_.Release();
}

// On a null entry or a failed copy it returns before writing any field, so shapeData and shapeInfo
// keep their old values. It does not destroy a shape already held; Clear does that.
ShapeInfo* ShapeContainer::MakeShape(const ShapeBlockData* data) {
    if (!data) return nullptr;
    ShapeInfo* shape = data->Instantiate(*GetNode(), 0);
    if (!shape) return nullptr;
    shapeData = data;
    shapeInfo = shape;
    engine::Node* node = shape->GetNode();
    node->SetAnchoredPosition({0.0f, 0.0f});
    rotated = false;
    notCancelRotate = false;
    if (PropSwitches::rotateEnabled) ShowRotateIcon(true);
    return shape;
}

void ShapeContainer::CreateShape(const ShapeBlockData* data) {
    ShapeInfo* shape = MakeShape(data);
    if (!shape) return;
    engine::Node* node = shape->GetNode();
    node->SetLocalScale(0.0f);
    if (engine::World* world = GetWorld()) {
        world->Tweens().Scale(*node, kGrowScale, kGrowTime);
        // Both tweens are queued now; the delay makes this one start at 0.2 s, when the growth
        // ends, so the pop is over at 0.32 s.
        world->Tweens().Scale(*node, ShapesConfig::ShapeNormalScale, kSettleTime).SetDelay(kGrowTime);
    } else {
        node->SetLocalScale(ShapesConfig::ShapeNormalScale);
    }
}

void ShapeContainer::CreateShapeAtOnce(const ShapeBlockData* data) {
    if (ShapeInfo* shape = MakeShape(data)) shape->GetNode()->SetLocalScale(ShapesConfig::ShapeNormalScale);
}

void ShapeContainer::Clear() {
    // The node is destroyed while the reference still leads to it. shapeData is left alone and
    // goes on naming the last entry.
    if (ShapeInfo* shape = shapeInfo.Get()) shape->GetNode()->Destroy();
    shapeInfo = nullptr;
    rotated = false;
    ShowRotateIcon(false);
}

void ShapeContainer::ShowRotateIcon(bool shown) {
    if (engine::Node* icon = objRotateImage.Get()) icon->SetActive(shown);
}

bool ShapeContainer::IsFirstTouch(int pointerId) const {
    engine::World* world = GetWorld();
    if (!world) return false;
    const engine::Touch first = world->Input().GetTouch(0);
    return first.fingerId == pointerId;
}

void ShapeContainer::OnPointerDown(const engine::PointerEventData& e) {
    if (!IsFirstTouch(e.pointerId)) return;
    if (GameGloble::gameState == GameState::End) return;
    engine::Node* icon = objRotateImage.Get();
    if (icon && icon->ActiveSelf()) {
        pointerDown = true;
        pointerDownTime = 0.0f;
        pointerDownPos = e.position;
        if (engine::World* world = GetWorld()) {
            // Update compares against this frame, so the delta of the frame in which the touch
            // began is not counted as holding time.
            pointerDownFrame_ = world->FrameCount();
            timingTouch_ = world->RequestFrames();
        }
        return;
    }
    if (BlockGameManager* game = BlockGameManager::Instance()) game->SelectShape(shapeInfo.Get(), e.position);
    // From here on the shape counts as picked up: OnRotateChanged will not turn it back until
    // OnBack resets this.
    notCancelRotate = true;
}

void ShapeContainer::OnPointerUp(const engine::PointerEventData& e) {
    // Once a drag has begun pointerDown is false, so its release does not also turn the shape.
    if (!pointerDown || !IsFirstTouch(e.pointerId)) return;
    pointerDown = false;
    if (pointerDownTime < kTapTime) DoRotateShape();
}

void ShapeContainer::Update(float deltaTime) {
    if (!pointerDown) {
        timingTouch_.Release();
        return;
    }
    engine::World* world = GetWorld();
    const engine::Touch first = world ? world->Input().GetTouch(0) : engine::Touch{};
    if (first.phase == engine::TouchPhase::Canceled) {
        // The touch went away without a release this slot heard of.
        pointerDown = false;
        return;
    }
    if (world && world->FrameCount() != pointerDownFrame_) pointerDownTime += deltaTime;
    if (pointerDownTime > kTapTime) {
        DoBeginDrag();
        return;
    }
    // The limit itself still counts as resting: a move of (3, 4) pixels is exactly 5 and waits,
    // (4, 4) is about 5.7 and begins the drag.
    if (engine::Vec2::Distance(first.position, pointerDownPos) > kTapMoveLimit) DoBeginDrag();
}

void ShapeContainer::DoBeginDrag() {
    if (GameGloble::gameState == GameState::End) return;
    pointerDown = false;
    ShowRotateIcon(false);
    engine::Vec2 position = pointerDownPos;
    // The drag starts where the pointer is now, which may be some pixels from where the touch
    // began; that older spot serves only without a world.
    if (engine::World* world = GetWorld()) position = world->Input().PointerPosition();
    if (BlockGameManager* game = BlockGameManager::Instance()) game->SelectShape(shapeInfo.Get(), position);
    notCancelRotate = true;
}

bool ShapeContainer::DoBeginKeyHold(Block* cell) {
    if (GameGloble::gameState == GameState::End) return false;
    BlockGameManager* game = BlockGameManager::Instance();
    // The controller is asked first, so a refusal leaves the icon and any touch being judged as
    // they were.
    if (!game || !game->HoldAtCell(shapeInfo.Get(), cell)) return false;
    pointerDown = false;
    ShowRotateIcon(false);
    notCancelRotate = true;
    return true;
}

void ShapeContainer::DoRotateShape() {
    engine::Node* icon = objRotateImage.Get();
    ShapeInfo* shape = shapeInfo.Get();
    if (!PropSwitches::rotateEnabled || !icon || !icon->ActiveSelf() || !shape) return;
    rotated = true;
    if (IPlayRecorder* recorder = BlockGameManager::SceneRecorder()) recorder->ShapeTurned(shapeIndex);
    // The callback gets its own copy of the reference instead of this slot, and checks it again
    // when it runs.
    engine::Ref<BlockShapeManager> manager = shapeManager;
    shape->HandleRotate([manager] {
        if (auto* levels = Game::Instance().GetSystem<GameLevelSystem>();
            levels && levels->CheckGuideLastOne())
            levels->HandlePauseGuideLastOne();
        if (BlockShapeManager* m = manager.Get()) m->CheckOnBoardShapeStatusWhenRotate();
    });
}

void ShapeContainer::OnBack() {
    if (PropSwitches::rotateEnabled) ShowRotateIcon(true);
    notCancelRotate = false;
}

void ShapeContainer::OnRotateChanged(bool enabled) {
    ShapeInfo* shape = shapeInfo.Get();
    if (!shape) return;
    ShowRotateIcon(enabled);
    // A turn is undone only for a shape that was turned here, is not picked up and does not
    // already face Up. The flag is cleared afterwards in every case, so the test has to come
    // first.
    if (rotated && !notCancelRotate && shape->NowRotateType != ShapeRotateType::Up)
        shape->HandleRotateCancel();
    rotated = false;
}

}  // namespace Tavrin
