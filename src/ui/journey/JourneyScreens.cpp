/*
 * Registers the components and panels the journey templates need, then builds the journey page
 * from its template. Installation happens once per process, and building a page triggers it, so a
 * caller may go straight to BuildJourneyPage. The scene builder finds or creates the UI system,
 * places the page on its main layer and shows it, whereas BuildJourneyPage alone leaves showing to
 * its caller.
 */
#include "ui/journey/JourneyScreens.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/ui/GameUIComponents.h"
#include "ui/journey/DlgGetBadge.h"
#include "ui/journey/DlgJourneyNew.h"
#include "ui/journey/DlgJourneyTheme.h"
#include "ui/journey/DlgOpenBox.h"
#include "ui/journey/UIItem_LevelNode.h"
#include "ui/journey/UIItem_TreeNode.h"
#include "ui/journey/UIItem_TreeNodePicture.h"
#include "ui/journey/UIPage_Collection.h"
#include "ui/journey/UIPage_Levels.h"
#include "ui/journey/UIPage_Theme.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {
constexpr const char* kPageTemplate = "UIPage_Theme";
}

void InstallJourneyScreens() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, so that a repeated call returns without registering anything
    // twice.
    done = true;
    UIFrame::RegisterUIFrameComponents();
    RegisterGameUIComponents();
    using engine::ComponentRegistry;
    // Plain components are registered under a name with a Load function that fills their fields;
    // the dialogs and pages below go through RegisterPanel instead.
    ComponentRegistry::Register<UIItem_TreeNodePicture>("UIItem_TreeNodePicture",
                                                        &UIItem_TreeNodePicture::Load);
    ComponentRegistry::Register<UIItem_TreeNode>("UIItem_TreeNode", &UIItem_TreeNode::Load);
    ComponentRegistry::Register<UIItem_LevelNode>("UIItem_LevelNode", &UIItem_LevelNode::Load);
    ComponentRegistry::Register<UIItem_Badge>("UIItem_Badge", &UIItem_Badge::Load);
    ComponentRegistry::Register<UIItem_Collection>("UIItem_Collection", &UIItem_Collection::Load);
    UIFrame::RegisterPanel<UIPage_Levels>();
    UIFrame::RegisterPanel<UIPage_Collection>();
    UIFrame::RegisterPanel<UIPage_Theme>();
    UIFrame::RegisterPanel<DlgJourneyNew>();
    UIFrame::RegisterPanel<DlgJourneyEnd>();
    UIFrame::RegisterPanel<DlgJourneyCompleted>();
    UIFrame::RegisterPanel<DlgGetBadge>();
    UIFrame::RegisterPanel<DlgOpenBox>();
}

UIPage_Theme* BuildJourneyPage(engine::Node& parent) {
    // Has to come before Instantiate, which needs the page's types registered to build them from
    // the template.
    InstallJourneyScreens();
    engine::Node* built = engine::Template::Instantiate(kPageTemplate, &parent);
    UIPage_Theme* page = built ? built->GetComponent<UIPage_Theme>() : nullptr;
    if (!page) {
        // The template may have produced a node without a UIPage_Theme on it; that node is
        // destroyed so it doesn't stay behind under the parent.
        if (built) built->Destroy();
        engine::Log::Error("[Journey] the journey page could not be built");
        return nullptr;
    }
    // The template is built hidden, so that nothing of the page runs (or reports) before its tab shows it;
    // it is created all the same, for whoever looks for it meanwhile.
    page->EnsureCreated();
    return page;
}

void BuildJourneyScene(engine::Node& sceneRoot) {
    // An existing UI system is reused, and one is created under the scene root only when there is
    // none.
    UIFrame::UISystem* ui = UIFrame::UISystem::Existing();
    if (!ui) ui = UIFrame::UISystem::Create(sceneRoot);
    engine::Node* layer = ui ? ui->MainLayer() : nullptr;
    // If the system, its layer or the page is missing, the chain ends in null and nothing is
    // shown.
    if (UIPage_Theme* page = layer ? BuildJourneyPage(*layer) : nullptr) page->Show();
}

}  // namespace Tavrin
