/*
 * Ties a shape's cell list to its node tree and moves the shape through selection, return,
 * rotation and landing. The list is read from the cells' names when the shape comes alive, and
 * rewritten from rotation data when an orientation is applied; both ways also rebuild the bit
 * shape used by the rules. The anchor is a pointer into that list, so it has to be taken again
 * after each rebuild. Tween callbacks hold refs and look their targets up again on completion,
 * since a shape or board cell can be gone by then.
 */
#include "game/board/ShapeInfo.h"

#include <memory>

#include "common/Extentions.h"
#include "engine/Task.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/board/Block.h"
#include "game/board/ShapesConfig.h"

namespace Tavrin {

namespace {

// Parents come before their children, and the search goes on below a node that is itself a cell.
// This order is what pairs cell i with entry i of the rotation data.
void CollectCells(const engine::Node& node, std::vector<engine::Node*>& out) {
    for (const auto& child : node.Children()) {
        int row = 0;
        int column = 0;
        if (ShapeInfo::ParseCellName(child->Name(), row, column)) out.push_back(child.get());
        CollectCells(*child, out);
    }
}

// Polls once a frame, as the landing's cells finish at the tweens' pace.
engine::Task FinishLanding(engine::NodeRef shape, std::shared_ptr<int> landing, std::function<void()> done) {
    while (*landing > 0) co_await engine::NextFrame{};
    // With no cell in flight the count starts at 0, so the wait is skipped and the shape is
    // destroyed at once.
    if (engine::Node* n = shape.Get(); n && !n->IsDestroying()) {
        n->Destroy();
        if (done) done();
    }
}

}  // namespace

// Besides the cell list, the anchor pointer, the rules shape and the landing timer start at their
// defaults. Until Awake runs, firstBlockPos therefore answers with the root's position.
ShapeInfo::ShapeInfo(const ShapeInfo& other)
    : engine::ComponentOf<ShapeInfo>(other),
      ShapeID(other.ShapeID),
      blockImage(other.blockImage),
      startOffsetX(other.startOffsetX),
      startOffsetY(other.startOffsetY),
      blockImageIndex(other.blockImageIndex),
      rotateDatas(other.rotateDatas),
      NowRotateType(other.NowRotateType) {
    // The cell list points at the original's cell objects; the copy builds its own when it comes alive.
}

// "Block-0-1" has its dashes at 5 and 7, giving row 0 and column 1. A third dash rejects the name,
// so a negative number can't be written in one. On false, row and column are left as they were.
bool ShapeInfo::ParseCellName(const std::string& name, int& row, int& column) {
    const size_t first = name.find('-');
    if (first == std::string::npos) return false;
    const size_t second = name.find('-', first + 1);
    if (second == std::string::npos || name.find('-', second + 1) != std::string::npos) return false;
    row = Extentions::TryParseInt(std::string_view(name).substr(first + 1, second - first - 1), 0);
    column = Extentions::TryParseInt(std::string_view(name).substr(second + 1), 0);
    return true;
}

std::vector<engine::Node*> ShapeInfo::CellObjects() const {
    std::vector<engine::Node*> cells;
    if (GetNode()) CollectCells(*GetNode(), cells);
    return cells;
}

void ShapeInfo::Awake() {
    CreateBlockList();
    TakeAnchor();
    if (firstBlock && firstBlock->image) blockImage = firstBlock->image->sprite;
}

// Call it only once ShapeBlocks is complete: a later push_back or clear would leave firstBlock
// dangling. With an empty list the start offsets keep their previous values.
void ShapeInfo::TakeAnchor() {
    firstBlock = ShapeBlocks.empty() ? nullptr : &ShapeBlocks.front();
    if (firstBlock) {
        startOffsetX = firstBlock->rowID;
        startOffsetY = firstBlock->columnID;
    }
}

engine::Vec2 ShapeInfo::firstBlockPos() const {
    if (firstBlock)
        if (engine::Node* n = firstBlock->block.Get()) return n->WorldPosition();
    return GetNode() ? GetNode()->WorldPosition() : engine::Vec2{};
}

// Leaves firstBlock null, so a caller that needs the anchor follows with TakeAnchor. The current
// positions become the rest positions, so the cells must not be spread by a selection when this
// runs.
void ShapeInfo::CreateBlockList() {
    ShapeBlocks.clear();
    firstBlock = nullptr;
    for (engine::Node* cell : CellObjects()) {
        ShapeBlock b;
        ParseCellName(cell->Name(), b.rowID, b.columnID);
        b.block = cell->Ref();
        b.basicPos = cell->AnchoredPosition();
        b.image = cell->GetComponent<engine::Image>();
        ShapeBlocks.push_back(std::move(b));
    }
    rulesShape_ = rules::Shape(Footprint());
}

// Builds the list on demand, so it also works on a template that has not come alive.
// blockImageIndex is left to the caller, who has to keep it matching the picture.
void ShapeInfo::SetImage(const std::string& picture) {
    if (ShapeBlocks.empty()) {
        CreateBlockList();
        TakeAnchor();
    }
    for (auto& b : ShapeBlocks)
        if (b.image) b.image->sprite = picture;
    blockImage = picture;
}

// Offsets start from basicPos, not the current position, so repeated calls don't add up. A cell at
// row 1, column 2 moves by (16, -8); y is negative because rows grow downwards.
void ShapeInfo::RefreshBlocksPosWhenSelected() {
    for (auto& b : ShapeBlocks)
        b.SetPos(b.basicPos + engine::Vec2{float(b.columnID) * 8.0f, -float(b.rowID) * 8.0f});
}

void ShapeInfo::ResetBlocksPos() {
    for (auto& b : ShapeBlocks) b.ResetPos();
}

void ShapeInfo::ResetBlocksScale() {
    for (auto& b : ShapeBlocks)
        if (engine::Node* n = b.block.Get()) n->SetLocalScale(1.0f);
}

void ShapeInfo::HandleNoSpace() {
    for (auto& b : ShapeBlocks)
        if (b.image) b.image->SetAlpha(0.5f);
}

void ShapeInfo::HandleHasSpace() {
    for (auto& b : ShapeBlocks)
        if (b.image) b.image->SetAlpha(1.0f);
}

void ShapeInfo::PlayBackAnim(float backTime, engine::Ease backEase) {
    engine::World* world = GetWorld();
    engine::Node* node = GetNode();
    ResetBlocksPos();
    if (!world || !node) return;
    world->Tweens().MoveAnchored(*node, {0.0f, 0.0f}, backTime).SetEase(backEase);
    world->Tweens().Scale(*node, ShapesConfig::ShapeNormalScale, backTime).SetEase(backEase);
}

// Cells without a previewed board cell are skipped and not counted. Without a world or node
// nothing starts and the callback does not run.
void ShapeInfo::PlayDropAnim(float dropTime, engine::Ease dropEase, std::function<void()> callback) {
    engine::World* world = GetWorld();
    engine::Node* node = GetNode();
    if (!world || !node) return;
    auto landing = std::make_shared<int>(0);
    const std::string picture = blockImage;
    // Picture 0 becomes colour 1, picture 1 colour 2, and so on.
    const int colourId = blockImageIndex + 1;
    for (auto& b : ShapeBlocks) {
        Block* target = b.highLightingBlock.Get();
        engine::Node* cell = b.block.Get();
        if (!target || !cell) continue;
        ++*landing;
        // Marked at once, though the picture only arrives on landing, so a check made during the
        // flight already sees the cell as filled.
        target->isFilled = true;
        engine::Ref<Block> targetRef = target;
        world->Tweens().Move(*cell, target->GetNode()->WorldPosition(), dropTime).SetEase(dropEase);
        world->Tweens()
            .Scale(*cell, kLandedCellScale, dropTime)
            .SetEase(dropEase)
            .OnComplete([landing, targetRef, picture, colourId] {
                // The count drops even when the board cell is gone; otherwise FinishLanding would
                // wait for ever.
                if (Block* t = targetRef.Get()) t->SetBlockImage(picture, colourId);
                --*landing;
            });
    }
    // Owned by the shape: if it is destroyed before every cell has landed, nothing more happens.
    landing_ = world->Timers().Start(*node, FinishLanding(node->Ref(), landing, std::move(callback)));
}

// The cycle length is the number of entries: with two, 0 goes to 1 and back to 0. NowRotateType
// changes here, ahead of the cells, which follow when the turn ends.
void ShapeInfo::HandleRotate(std::function<void()> callBack) {
    if (rotateDatas.size() <= 1) return;
    int next = static_cast<int>(NowRotateType) + 1;
    if (next >= static_cast<int>(rotateDatas.size())) next = 0;
    NowRotateType = static_cast<ShapeRotateType>(next);
    FindDataAndDoRotate(std::move(callBack));
}

void ShapeInfo::FindDataAndDoRotate(std::function<void()> callBack) {
    const ShapeRotateData* entry = nullptr;
    for (const auto& d : rotateDatas)
        if (d.rotateType == NowRotateType) {
            entry = &d;
            break;
        }
    // The callback is not run here, and the cells keep their layout although NowRotateType has
    // already changed.
    if (!entry) return;
    engine::World* world = GetWorld();
    engine::Node* node = GetNode();
    if (!world || !node) {
        HandleShapeRotateData(*entry);
        if (callBack) callBack();
        return;
    }
    // Kept by value because another rotation may move NowRotateType on before this turn ends. The
    // entry is searched for again on completion instead of holding a pointer into rotateDatas.
    const ShapeRotateType wanted = NowRotateType;
    engine::Ref<ShapeInfo> self = this;
    world->Tweens().Rotate(*node, -90.0f, kRotateTime).OnComplete([self, wanted, callBack] {
        ShapeInfo* me = self.Get();
        if (!me) return;
        for (const auto& d : me->rotateDatas)
            if (d.rotateType == wanted) {
                me->HandleShapeRotateData(d);
                break;
            }
        // The new layout already contains the turn, so the root's rotation goes back to zero in
        // the same step; leaving it would turn the shape twice.
        me->GetNode()->SetLocalRotation(0.0f);
        if (callBack) callBack();
    });
}

void ShapeInfo::RecoveryRotateInfo(ShapeRotateType rotateType) {
    NowRotateType = rotateType;
    for (const auto& d : rotateDatas)
        if (d.rotateType == rotateType) {
            HandleShapeRotateData(d);
            return;
        }
}

void ShapeInfo::HandleRotateCancel() {
    if (NowRotateType == ShapeRotateType::Up) return;
    NowRotateType = ShapeRotateType::Up;
    FindDataAndDoRotate(nullptr);
}

// Entry i moves cell object i, and surplus cells on either side are ignored. Renaming the cells
// keeps a later CreateBlockList, on this shape or on a clone of its node, in agreement with the
// orientation.
void ShapeInfo::HandleShapeRotateData(const ShapeRotateData& rotateData) {
    const std::vector<engine::Node*> cells = CellObjects();
    ShapeBlocks.clear();
    firstBlock = nullptr;
    for (size_t i = 0; i < rotateData.childDatas.size() && i < cells.size(); ++i) {
        const ShapeChildData& d = rotateData.childDatas[i];
        engine::Node* cell = cells[i];
        cell->SetName("Block-" + std::to_string(d.rowID) + "-" + std::to_string(d.columnID));
        cell->SetAnchoredPosition(d.localPos);
        ShapeBlock b;
        b.block = cell->Ref();
        b.rowID = d.rowID;
        b.columnID = d.columnID;
        b.basicPos = d.localPos;
        b.image = cell->GetComponent<engine::Image>();
        ShapeBlocks.push_back(std::move(b));
    }
    TakeAnchor();
    rulesShape_ = rules::Shape(Footprint());
}

ShapeFootprint ShapeInfo::Footprint() const {
    ShapeFootprint f;
    f.cells.reserve(ShapeBlocks.size());
    for (const auto& b : ShapeBlocks) f.cells.push_back({b.rowID, b.columnID});
    return f;
}

}  // namespace Tavrin
