#pragma once

namespace Tavrin {

/// Makes the rating, feedback and privacy dialogs and the settings page usable in templates
/// ("UIGiveStar", "UIDlgFeedback", "UIFeedbackOption", "UIPrivacy", "UIPage_Settings"). Call at
/// start-up, before the first of them is built; later calls do nothing.
void InstallRateScreens();

}  // namespace Tavrin
