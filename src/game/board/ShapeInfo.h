#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Scheduler.h"
#include "game/board/ShapeBlock.h"
#include "game/board/ShapeRotateData.h"
#include "game/board/ShapeRotateType.h"
#include "game/rules/Shape.h"

namespace Tavrin {

/// A shape instance, on the root of each shape object. The root's cell objects are the descendants named
/// in three '-'-separated parts whose second and third parts are the cell's row and column
/// ("Block-0-1"); rows grow downwards. The first cell object is the anchor.
///
/// Copies (a shape dealt into a slot is a copy of its catalogue template) carry the identifier, colour
/// and orientations, and build their own cell list when they come alive.
class ShapeInfo : public engine::ComponentOf<ShapeInfo> {
  public:
    ShapeInfo() = default;
    ShapeInfo(const ShapeInfo& other);
    const char* TypeName() const override { return "ShapeInfo"; }

    int ShapeID = 0;
    /// The anchor cell: the first entry of ShapeBlocks (null before the list is built).
    ShapeBlock* firstBlock = nullptr;
    /// The shape's colour picture, taken from the anchor cell.
    std::string blockImage;
    /// Row and column of the anchor cell.
    int startOffsetX = 0;
    int startOffsetY = 0;
    std::vector<ShapeBlock> ShapeBlocks;
    /// Index of the colour in the catalogue's pictures; placed cells get blockID = this + 1.
    int blockImageIndex = 0;
    std::vector<ShapeRotateData> rotateDatas;
    ShapeRotateType NowRotateType = ShapeRotateType::Up;

    bool CanRotate() const { return rotateDatas.size() > 1; }
    /// Canvas position of the anchor cell.
    engine::Vec2 firstBlockPos() const;

    /// Seconds of the quarter turn shown when the shape is rotated.
    static constexpr float kRotateTime = 0.1f;
    /// Cell scale at the end of the landing (1 / ShapeNormalScale).
    static constexpr float kLandedCellScale = 1.1111112f;

    /// Splits a cell object's name; false for names that are not in three parts. A part that is not a
    /// number reads as 0.
    static bool ParseCellName(const std::string& name, int& row, int& column);
    /// The cell objects of the shape, depth first, the root excluded.
    std::vector<engine::Node*> CellObjects() const;

    void CreateBlockList();
    void SetImage(const std::string& picture);
    /// Opens the 8-unit gaps the enlarged shape needs to line up with the board's cells.
    void RefreshBlocksPosWhenSelected();
    void ResetBlocksPos();
    void ResetBlocksScale();
    /// The shape fits nowhere: its cells at half opacity; HandleHasSpace puts them back.
    void HandleNoSpace();
    void HandleHasSpace();
    void PlayBackAnim(float backTime, engine::Ease backEase);
    /// Flies each previewed cell onto its board cell; when all have landed the shape is destroyed and
    /// `callback` runs (not when the shape was destroyed meanwhile).
    void PlayDropAnim(float dropTime, engine::Ease dropEase, std::function<void()> callback);

    void HandleRotate(std::function<void()> callBack);
    void HandleRotateCancel();
    void FindDataAndDoRotate(std::function<void()> callBack);
    /// Takes orientation `rotateType` at once, without the turn (restoring saved shapes).
    void RecoveryRotateInfo(ShapeRotateType rotateType);
    void HandleShapeRotateData(const ShapeRotateData& rotateData);

    /// The cells in the current orientation, anchor first, as the placement search takes them.
    ShapeFootprint Footprint() const;
    /// The same cells ready for the rules' bit tests; rebuilt whenever the cell list is.
    const rules::Shape& RulesShape() const { return rulesShape_; }

    void Awake() override;

  private:
    void TakeAnchor();
    engine::TimerHandle landing_;
    rules::Shape rulesShape_;
};

}  // namespace Tavrin
