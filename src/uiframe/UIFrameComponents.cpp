/*
 * Enters the framework's own component classes in the component registry, so that templates can
 * name them by their short class names. UISystem runs it both when it is built in code and when it
 * wakes, so whichever comes first does the work.
 */
#include "uiframe/UIFrameComponents.h"

#include <nlohmann/json.hpp>

#include "uiframe/UIClickPanel.h"
#include "uiframe/UIDialog.h"
#include "uiframe/UIDialogNormal.h"
#include "uiframe/UIDialogSelect.h"
#include "uiframe/UIDialogYesOrNo.h"
#include "uiframe/UIDlgAsk.h"
#include "uiframe/UIFullPanel.h"
#include "uiframe/UIPanel.h"
#include "uiframe/UISystem.h"
#include "uiframe/anim/UIDialogAnim.h"
#include "uiframe/component/UICheckButton.h"
#include "uiframe/component/UIHorizontalLayout.h"
#include "uiframe/component/UIOnOffButton.h"
#include "uiframe/component/UIProgressBar.h"
#include "uiframe/component/UIScrollLoop.h"
#include "uiframe/component/UIScrollPages.h"
#include "uiframe/component/UIScrollRect.h"
#include "uiframe/component/UITabBtnGroup.h"
#include "uiframe/component/UITabButton.h"
#include "uiframe/component/UITabPage.h"
#include "uiframe/component/UIToggle.h"
#include "uiframe/component/UIUrlObject.h"
#include "uiframe/demo/UIDemoScreen.h"

namespace UIFrame {

void RegisterUIFrameComponents() {
    // Running the list again would replace the loaders, including one registered since then under
    // one of these names; the flag prevents that.
    static bool done = false;
    if (done) return;
    done = true;
    // Panels and dialogs.
    RegisterPanel<UIBase>();
    RegisterPanel<UIPanel>();
    RegisterPanel<UIFullPanel>();
    RegisterPanel<UIDialog>();
    RegisterPanel<UIDialogNormal>();
    RegisterPanel<UIDialogYesOrNo>();
    RegisterPanel<UIDialogSelect>();
    RegisterPanel<UIDlgAsk>();
    RegisterPanel<UIClickPanel>();
    RegisterPanel<UITabPage>();
    RegisterPanel<UIProgressBar>();
    RegisterPanel<UIDemoScreen>();
    // Companions, widgets and the system; they read their fields the same way.
    RegisterPanel<UIDialogAnim>();
    // RegisterPanel asks only for a LoadFields member, not for a UIPanel base, so the system
    // itself can go through it and be placed by a template.
    RegisterPanel<UISystem>();
    RegisterPanel<UITabButton>();
    RegisterPanel<UITabBtnGroup>();
    RegisterPanel<UIHorizontalLayout>();
    RegisterPanel<UIScrollPages>();
    RegisterPanel<UIScrollLoop>();
    RegisterPanel<UIScrollRect>();
    RegisterPanel<UICheckButton>();
    RegisterPanel<UIOnOffButton>();
    RegisterPanel<UIToggle>();
    // The group needs a line of its own: registering UIToggle covers that one class only.
    RegisterPanel<UIToggleGroup>();
    RegisterPanel<UIUrlObject>();
}

}  // namespace UIFrame
