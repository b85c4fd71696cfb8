#pragma once
#include <optional>
#include <vector>

namespace Tavrin {

/// What the level system and the level records need of a board cell. The board's cell (`Block`)
/// implements it; the board hands its cell list over as the level system's `nowLevelAllBlocks`.
class IBoardCell {
  public:
    virtual ~IBoardCell() = default;

    virtual int CellRowId() const = 0;
    virtual int CellColumnId() const = 0;
    /// The content identifier (colour block 1 … 10, item block 11 and up).
    virtual int CellBlockId() const = 0;
    /// The only flag the placement tests read.
    virtual bool CellIsFilled() const = 0;
    /// Obstacle kind; meaningful while CellIceLevel() > 0.
    virtual int CellIceTheme() const = 0;
    /// Remaining obstacle layers, 0 = none.
    virtual int CellIceLevel() const = 0;

    /// The pulsing hint frame of the last-move hint, animated or steady.
    virtual void ShowCellGuide(bool anim) = 0;
    virtual void HideCellGuide() = 0;
};

/// A shape waiting in a slot, as records keep it.
struct SlotShapeInfo {
    int shapeId = 0;
    /// Index of the shape's colour in the catalogue's colour list.
    int imageIndex = 0;
    /// `ShapeRotateType` as int (0 = Up).
    int rotateType = 0;
};

/// The slots' shapes in slot order; none for an empty slot.
using SlotShapeInfos = std::vector<std::optional<SlotShapeInfo>>;

}  // namespace Tavrin
