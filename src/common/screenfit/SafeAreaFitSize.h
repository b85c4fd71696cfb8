#pragma once
#include "engine/Component.h"

namespace Tavrin {

/// Keeps a full-screen box clear of notches and system bars: each time it is shown it is inset from the
/// top and bottom by the parts of the screen outside the safe area, plus its own extra margins.
class SafeAreaFitSize : public engine::ComponentOf<SafeAreaFitSize> {
  public:
    const char* TypeName() const override { return "SafeAreaFitSize"; }
    /// Extra margins in layout units.
    float _originTop = 0.0f;
    float _originBottom = 0.0f;

    void OnEnable() override;
};

}  // namespace Tavrin
