#pragma once
#include "engine/Component.h"

namespace engine {

/// An invisible hit-test target: makes its node's box catch pointers without drawing anything
/// (catch panels, touch areas larger than their picture).
class HitTarget : public ComponentOf<HitTarget> {
  public:
    const char* TypeName() const override { return "HitTarget"; }
    bool raycastTarget = true;
};

}  // namespace engine
