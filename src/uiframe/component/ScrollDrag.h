#pragma once
#include "engine/Node.h"
#include "engine/PointerEvents.h"

namespace UIFrame {

/// A drag's horizontal movement in the layout units of the strip's parent (the units its x is in).
float StripDeltaX(const engine::Node& strip, const engine::PointerEventData& e);

}  // namespace UIFrame
