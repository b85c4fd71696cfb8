#include "ui/InGameScreens.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/play/PlayHooks.h"
#include "game/ui/GameUIComponents.h"
#include "ui/UIDlgRevive.h"
#include "ui/UIGameOver.h"
#include "ui/daily/DailyScreens.h"
#include "ui/rate/RateScreens.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

void InstallInGameScreens() {
    RegisterGameUIComponents();
    UIFrame::EnsurePanelRegistered<UIGameOver>();
    UIFrame::EnsurePanelRegistered<UIDlgRevive>();
    InstallDailyScreens();
    InstallRateScreens();

    PlayHooks::reviveOffer = [](std::function<void(bool)> onClose) {
        UIFrame::UISystem* system = UIFrame::UISystem::Instance();
        UIDlgRevive* dialog = system ? system->LoadUI<UIDlgRevive>() : nullptr;
        if (!dialog) {
            // No dialog to ask with: the offer counts as declined, so the game still ends.
            if (onClose) onClose(false);
            return;
        }
        dialog->Show(std::move(onClose));
    };
    PlayHooks::showGameOverPanel = [](double delay) {
        if (UIFrame::UISystem* system = UIFrame::UISystem::Instance()) system->ShowPanel<UIGameOver>(delay);
    };
}

}  // namespace Tavrin
