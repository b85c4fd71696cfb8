#pragma once
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace Tavrin {

class Block;

/// One cell of a shape.
struct ShapeBlock {
    engine::NodeRef block;
    int rowID = 0;
    int columnID = 0;
    /// The cell's layout position when the cell list was built.
    engine::Vec2 basicPos;
    engine::Ref<engine::Image> image;
    /// The board cell under this cell in the current drop preview, set by the fit test.
    engine::Ref<Block> highLightingBlock;

    void SetPos(engine::Vec2 pos) const {
        if (engine::Node* n = block.Get()) n->SetAnchoredPosition(pos);
    }
    void ResetPos() const { SetPos(basicPos); }
};

}  // namespace Tavrin
