#pragma once
#include "game/core/GameModules.h"

namespace Tavrin {

/// The props as the game sees them: an active prop mode ends with the game, and a dropped shape counts
/// a prop's use. Making one makes the prop components known to templates (UIPropButton, PropManager,
/// DlgGetProps).
class PropModule final : public IPropsModule {
  public:
    PropModule();

    void EndPropMode() override;
    void OnShapeDrop(bool shapeRotated) override;
};

}  // namespace Tavrin
