#pragma once
#include "engine/PointerTarget.h"

namespace engine {

/// An invisible hit-test target: makes its node's box catch pointers without drawing anything
/// (catch panels, touch areas larger than their picture).
class HitTarget : public ComponentOf<HitTarget, PointerTarget> {
  public:
    const char* TypeName() const override { return "HitTarget"; }
};

}  // namespace engine
