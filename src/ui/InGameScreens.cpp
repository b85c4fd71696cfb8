/*
 * Opens the revive offer and the game over panel through the UI system, and copes with that system
 * being absent. The constructor registers the panels first, since both are later loaded by type.
 */
#include "ui/InGameScreens.h"

#include <nlohmann/json.hpp>

#include "game/ui/GameUIComponents.h"
#include "ui/UIDlgRevive.h"
#include "ui/UIGameOver.h"
#include "ui/rate/RateScreens.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

InGameScreens::InGameScreens(IScreenNavigation& navigation, IGameReplays& replays)
    : navigation_(navigation), replays_(replays) {
    RegisterGameUIComponents();
    UIFrame::EnsurePanelRegistered<UIGameOver>();
    UIFrame::EnsurePanelRegistered<UIDlgRevive>();
    InstallRateScreens();
}

void InGameScreens::OfferRevive(std::function<void(bool revived)> onClose) {
    UIFrame::UISystem* system = UIFrame::UISystem::Instance();
    UIDlgRevive* dialog = system ? system->LoadUI<UIDlgRevive>() : nullptr;
    if (!dialog) {
        // No dialog to ask with: the offer counts as declined, so the game still ends.
        if (onClose) onClose(false);
        return;
    }
    // The callback is moved only once a dialog is there to take it, so the branch above can still
    // call it.
    dialog->Show(std::move(onClose));
}

void InGameScreens::ShowGameOverPanel(double delay) {
    UIFrame::UISystem* system = UIFrame::UISystem::Instance();
    if (!system) return;
    // The panel gets its navigation and replays before it is shown, on each call.
    if (UIGameOver* panel = system->LoadUI<UIGameOver>()) panel->Wire(navigation_, replays_);
    system->ShowPanel<UIGameOver>(delay);
}

bool InGameScreens::IsFullPanelOpen() const {
    // Without a UI system the answer is false.
    const UIFrame::UISystem* ui = UIFrame::UISystem::Existing();
    return ui && ui->haveFullPanel();
}

}  // namespace Tavrin
