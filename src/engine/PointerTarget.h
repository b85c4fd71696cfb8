#pragma once
#include "engine/Component.h"

namespace engine {

/// A component that can make its node's box catch pointers (Image, Text, HitTarget): it takes part in
/// hit testing while it is enabled and `raycastTarget` is set. The world keeps the nodes carrying a live
/// one in drawing order (HitTargetList), which is where hit testing looks.
class PointerTarget : public Component {
  public:
    /// Takes part in hit testing.
    bool raycastTarget = true;

  protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = default;
};

}  // namespace engine
