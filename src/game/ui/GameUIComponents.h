#pragma once

namespace Tavrin {

/// Makes the play screen's bar known to templates: "GameTopUI", "UIItem_TargetItem", "UISlider" and
/// "AnimatorVisuals". Call at start-up, before the play scene's template is built; later calls do
/// nothing.
void RegisterGameUIComponents();

}  // namespace Tavrin
