#pragma once
#include "engine/Component.h"

namespace Tavrin {

/// On tablets the canvas matches the screen's height, on phones its width.
class ScreenFitPad : public engine::ComponentOf<ScreenFitPad> {
  public:
    const char* TypeName() const override { return "ScreenFitPad"; }
    void Awake() override;
};

}  // namespace Tavrin
