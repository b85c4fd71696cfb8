#pragma once
#include "engine/Component.h"

namespace Tavrin {

/// Plays its popup's "Show" animation each time its node is shown.
class AutoShowPopup : public engine::ComponentOf<AutoShowPopup> {
  public:
    const char* TypeName() const override { return "AutoShowPopup"; }
    void OnEnable() override;
};

}  // namespace Tavrin
