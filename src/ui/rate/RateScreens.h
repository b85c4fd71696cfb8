#pragma once
#include "game/core/GameModules.h"

namespace Tavrin {

/// The rating prompt of a game start: the star dialog in the scene's UI system, from "popup".
class RatePrompt final : public IRatePrompt {
  public:
    void ShowRatePrompt() override;
};

/// Makes the rating, feedback and privacy dialogs and the settings page usable in templates
/// ("UIGiveStar", "UIDlgFeedback", "UIFeedbackOption", "UIPrivacy", "UIPage_Settings"). Call at
/// start-up, before the first of them is built; later calls do nothing.
void InstallRateScreens();

}  // namespace Tavrin
