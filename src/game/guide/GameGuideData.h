#pragma once
#include <utility>
#include <vector>

#include "game/levels/GameLevelSystem.h"

namespace Tavrin {

/// A pair of board coordinates. Which of row and column comes first depends on the field that holds it.
struct GuidePos {
    int x = 0;
    int y = 0;
    bool operator==(const GuidePos&) const = default;
};

/// One scripted step of the first-play guide.
struct GameGuideData {
    /// The prepared board cells.
    std::vector<BlockRecordData> blockDatas;
    /// The prepared slot shapes.
    std::vector<BoardBlockShapeData> shapeDatas;
    /// The slot where the hand's drag hint starts.
    int guideAnimBeginShapeIndex = 0;
    /// (row, column) of the cell where the drag hint ends; (0, 0) = no drag hint.
    GuidePos guideAnimEndBlockData;
    /// (column, row) of each cell the dropped shape must cover. Note: the other way round from the drag end.
    std::vector<GuidePos> guideTargetDatas;
    /// 0: no prop; 1: the rotate prop must be switched on first; 2: the one-block prop.
    int itemGuide = 0;

    bool HasDragHint() const { return !(guideAnimEndBlockData == GuidePos{}); }
};

}  // namespace Tavrin
