#pragma once
#include <vector>

#include "engine/Math.h"
#include "game/board/ShapeRotateType.h"

namespace Tavrin {

/// Where one cell of a shape sits in one orientation.
struct ShapeChildData {
    int rowID = 0;
    int columnID = 0;
    /// Position of the cell object inside the shape (layout units; z is carried, not used).
    engine::Vec2 localPos;
    float localZ = 0.0f;
};

/// One orientation of a shape, kept on its template: the cells in the order of the template's cell
/// objects, so that entry i moves cell object i.
struct ShapeRotateData {
    ShapeRotateType rotateType = ShapeRotateType::Up;
    std::vector<ShapeChildData> childDatas;
};

}  // namespace Tavrin
