/*
 * Opens the star dialog for the rating prompt and registers the rating and settings components, so
 * that templates can name them.
 */
#include "ui/rate/RateScreens.h"

#include "engine/ComponentRegistry.h"
#include "ui/rate/UIDlgFeedback.h"
#include "ui/rate/UIFeedbackOption.h"
#include "ui/rate/UIGiveStar.h"
#include "ui/rate/UIPrivacy.h"
#include "ui/settings/UIPage_Settings.h"
#include "uiframe/UIFrameComponents.h"

namespace Tavrin {

void RatePrompt::ShowRatePrompt() {
    UIGiveStar::Open(UIGiveStar::kOriginPopup);
}

void InstallRateScreens() {
    UIFrame::EnsurePanelRegistered<UIGiveStar>();
    UIFrame::EnsurePanelRegistered<UIDlgFeedback>();
    UIFrame::EnsurePanelRegistered<UIPrivacy>();
    UIFrame::EnsurePanelRegistered<UIPage_Settings>();
    // The option is a plain component, not a panel, so it is registered directly; the check keeps
    // a later call from registering it again.
    if (!engine::ComponentRegistry::Has("UIFeedbackOption"))
        engine::ComponentRegistry::Register<UIFeedbackOption>("UIFeedbackOption", &UIFeedbackOption::Load);
}

}  // namespace Tavrin
