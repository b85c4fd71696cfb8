#pragma once
#include "engine/Component.h"

namespace engine {

/// Clips hit testing (and drawing, for the platform) of its node's descendants to its node's box:
/// the viewport of a scroll view, so that list items scrolled out of sight cannot be touched.
class RectMask : public ComponentOf<RectMask> {
  public:
    const char* TypeName() const override { return "RectMask"; }
};

}  // namespace engine
