#pragma once
#include <memory>
#include <string>

#include "engine/Node.h"

namespace Tavrin {

class ShapeInfo;

/// A shape catalogue entry.
struct ShapeBlockData {
    /// The shape identifier.
    int blockID = 0;
    /// Name of the shape's template (assets/ui/<name>.json).
    std::string shapeBlockName;
    /// The template built once: a detached shape whose root carries a ShapeInfo with ShapeID ==
    /// blockID. Colours are dealt onto it, and every shape of this kind is a copy of it. Null when the
    /// template could not be built.
    std::shared_ptr<engine::Node> shapeBlock;
    /// Classic play offers the shape at random once the score has reached this; negative: never.
    int joinScore = 0;

    /// The template's ShapeInfo, or null.
    ShapeInfo* Info() const;
    /// A copy of the template placed under `parent` at child position `index` (−1: last). Null (logged)
    /// without a template.
    ShapeInfo* Instantiate(engine::Node& parent, int index = -1) const;
};

}  // namespace Tavrin
