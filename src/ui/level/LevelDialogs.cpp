/*
 * Opens the goal and result dialogs through the UI system for a running journey level. The
 * constructor registers their types first, so they are known before either dialog is loaded.
 */
#include "ui/level/LevelDialogs.h"

#include "engine/ComponentRegistry.h"
#include "ui/level/DlgLevelDone.h"
#include "ui/level/DlgLevelTarget.h"
#include "ui/level/UIItem_LevelTarget.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

LevelDialogs::LevelDialogs(IScreenNavigation& navigation) : navigation_(navigation) {
    Register();
}

void LevelDialogs::Register() {
    // The registry is global while several LevelDialogs may be made, so the goal line is
    // registered only if its name is still free.
    if (!engine::ComponentRegistry::Has("UIItem_LevelTarget"))
        engine::ComponentRegistry::Register<UIItem_LevelTarget>("UIItem_LevelTarget",
                                                                &UIItem_LevelTarget::Load);
    UIFrame::EnsurePanelRegistered<DlgLevelTarget>();
    UIFrame::EnsurePanelRegistered<DlgLevelDone>();
}

void LevelDialogs::ShowLevelTarget(const GameTarget& target) {
    UIFrame::UISystem* ui = UIFrame::UISystem::Instance();
    if (DlgLevelTarget* dialog = ui ? ui->LoadUI<DlgLevelTarget>() : nullptr)
        dialog->Show(target);
    else
        // Without the dialog nothing would hand the icons over: input must not stay blocked.
        UIFrame::UISystem::SetRaycasterEnabled(true);
}

void LevelDialogs::ShowLevelDone(const GameTarget& target, bool isWin, std::function<void()> settle) {
    UIFrame::UISystem* ui = UIFrame::UISystem::Instance();
    DlgLevelDone* dialog = ui ? ui->LoadUI<DlgLevelDone>() : nullptr;
    if (!dialog) return;
    // Must come before the player can tap a button: the dialog starts with no navigation, and
    // BackHome refuses to leave without one.
    dialog->Wire(navigation_);
    dialog->Show(target, isWin, std::move(settle));
}

}  // namespace Tavrin
