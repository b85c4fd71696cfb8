/*
 * Creates panels from configured templates, keeps them in a list sorted by order, and runs the
 * stack of full screens. A load looks in the list first, then builds the template under the main
 * layer, and Adopt moves dialogs to their own layer and registers the panel. Full screens call
 * back from their Show and Hide, and the stack in turn shows or hides the screen below. Both lists
 * hold Refs, which read as null once a panel is destroyed, so each walk has to expect empty
 * entries.
 */
#include "uiframe/UISystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "uiframe/UIDialog.h"

namespace UIFrame {

UISystem* UISystem::Existing() {
    if (IsQuiting()) return nullptr;
    if (IsInited()) return Instance();
    engine::World* world = engine::World::Current();
    // Instance() makes a system when there is none, so it is called only after the tree is known
    // to hold one.
    if (world && world->Root().GetComponentInChildren<UISystem>()) return Instance();
    return nullptr;
}

UISystem* UISystem::Create(engine::Node& parent, bool withDialogLayer) {
    RegisterUIFrameComponents();
    auto root = engine::Node::Make("UISystem");
    auto layer = [&root](const char* name) {
        engine::Node* node = root->CreateChild(name);
        node->Layout().anchorMin = {0.0f, 0.0f};
        node->Layout().anchorMax = {1.0f, 1.0f};
        node->AddComponent<engine::CanvasGroup>();
        return node;
    };
    root->Layout().anchorMin = {0.0f, 0.0f};
    root->Layout().anchorMax = {1.0f, 1.0f};
    engine::Node* main = layer("MainCanvas");
    // Created after the main layer, so it is the later sibling and draws above it.
    engine::Node* dialogs = withDialogLayer ? layer("DlgCanvas") : nullptr;
    auto* system = root->AddComponent<UISystem>();
    system->mainCanvas = main->Ref();
    if (dialogs) system->dlgCanvas = dialogs->Ref();
    // Attached last, when both layers are linked, so the parent does not receive a half-built
    // system.
    parent.AddChild(root);
    return system;
}

void UISystem::HandleAwake() {
    // A system that comes from a template or a scene does not pass through Create, so the
    // components are registered here too.
    RegisterUIFrameComponents();
}

void UISystem::Start() {
    // Moving the node while the tree is still waking it would upset the walk over its siblings.
    if (dontDestroy) {
        if (engine::World* world = GetWorld()) world->DontDestroyOnLoad(*GetNode());
    }
}

// Loaded on first use and kept by UIConfig itself; asking it each time follows a record replaced meanwhile.
UIConfig& UISystem::Config() {
    return UIConfig::Instance();
}

engine::Node* UISystem::MainLayer() const {
    // Without a main canvas the panels go directly under the system's own node.
    if (engine::Node* main = mainCanvas.Get()) return main;
    return GetNode();
}

engine::CanvasGroup* UISystem::InputOf(engine::Node* layer) {
    if (!layer) return nullptr;
    if (auto* group = layer->GetComponent<engine::CanvasGroup>()) return group;
    return layer->AddComponent<engine::CanvasGroup>();
}

UIPanel* UISystem::FindExact(const std::type_info& type) const {
    for (const auto& ref : uiList) {
        UIPanel* panel = ref.Get();
        // typeid on the dereferenced pointer gives the object's real class. This exact match is
        // what makes the static_cast in FindUI valid.
        if (panel && typeid(*panel) == type) return panel;
    }
    return nullptr;
}

bool UISystem::Contains(std::string_view typeName) const {
    for (const auto& ref : uiList) {
        UIPanel* panel = ref.Get();
        if (panel && panel->FullTypeName() == typeName) return true;
    }
    return false;
}

// Two failures are told apart by `row`: null means the table has no such class, while a set row
// with a null result means the template gave no node.
engine::Node* UISystem::Instantiate(const std::string& className, const UIInfo*& row) {
    row = Config().Find(className);
    if (!row) {
        engine::Log::Warning("找不到UI：" + className);
        return nullptr;
    }
    return engine::Template::Instantiate(row->templateName, MainLayer());
}

void UISystem::Adopt(UIPanel& panel, int order) {
    if (dynamic_cast<UIDialog*>(&panel)) {
        if (engine::Node* dialogs = dlgCanvas.Get()) panel.GetNode()->SetParent(dialogs);
    }
    // A template whose top node is built inactive has not woken its panel yet: it must still start hidden.
    panel.EnsureCreated();
    // The order from the table replaces any SortOrder the template set, unless waking the panel
    // has already registered it.
    AddUI(&panel, order);
}

bool UISystem::LoadUI(const std::string& typeName, std::function<void()> onFinish) {
    // Game screens live in a namespace, so their full names never equal a row's class name: a panel
    // registered under the short name counts too, or every call would build another copy.
    bool registered = Contains(typeName);
    for (UIPanel* panel : Panels())
        if (ShortTypeName(typeid(*panel)) == typeName) registered = true;
    if (!registered) {
        const UIInfo* row = Config().Find(typeName);
        if (!row) {
            engine::Log::Warning("找不到UI：" + typeName);
            return false;
        }
        engine::Node* copy = engine::Template::Instantiate(row->templateName, MainLayer());
        if (UIPanel* panel = copy ? copy->GetComponent<UIPanel>() : nullptr)
            Adopt(*panel, row->order);
        else
            engine::Log::Error(row->templateName + "(" + row->ClassName + ")不是继承自UIPanel!!!");
    }
    // Also reached when the panel was registered before; only a missing row returns early.
    if (onFinish) onFinish();
    return true;
}

void UISystem::Later(double delay, UIBase* panel, void (*action)(UIBase&)) {
    if (!panel) return;
    // Held as a Ref because the panel may be destroyed during the delay; the action is then
    // skipped.
    engine::Ref<UIBase> ref(panel);
    Tavrin::Extentions::DelayDoAction(*GetNode(), delay, [ref, action] {
        if (UIBase* p = ref.Get()) action(*p);
    });
}

void UISystem::RemovePanel(UIPanel* panel) {
    if (!panel) return;
    // Sweeps out entries of panels already destroyed along with this one.
    std::erase_if(uiList, [panel](const engine::Ref<UIPanel>& r) { return r.Get() == panel || !r.Get(); });
    if (auto* full = dynamic_cast<UIFullPanel*>(panel); full && full->IsShowing()) {
        // Hide calls back into OnFullPanelHide, which pops the stack and shows the screen below.
        // It has to run while the panel still exists, so before Destroy.
        full->Hide();
        engine::Log::Warning(
            fmt::format("[UISystem] FullPanel IsShowing On RemovePanel. {0}", ShortTypeName(typeid(*panel))));
    }
    // A covered full screen is still on the stack; left there it would be shown again once destroyed.
    std::erase_if(uiFullPanels, [panel](const engine::Ref<UIFullPanel>& r) {
        // The cast brings both sides to UIPanel pointers, so they compare as the same object.
        return !r.Get() || static_cast<UIPanel*>(r.Get()) == panel;
    });
    panel->GetNode()->Destroy();
}

void UISystem::SortAll() {
    // A negative SortOrder means that no position was given; such a panel stays where it is.
    for (UIPanel* panel : Panels())
        if (panel->SortOrder >= 0) panel->GetNode()->SetSiblingIndex(panel->SortOrder);
}

void UISystem::AddUI(UIPanel* ui, int sortOrder) {
    if (!ui) return;
    for (const auto& ref : uiList)
        if (ref.Get() == ui) return;
    ui->SortOrder = sortOrder;
    // Stops at the first strictly greater order, so equals keep their order of arrival: adding 20
    // to 10, 20, 30 puts it just before 30. Entries of destroyed panels are passed over.
    auto at = std::find_if(uiList.begin(), uiList.end(), [sortOrder](const engine::Ref<UIPanel>& r) {
        const UIPanel* p = r.Get();
        return p && p->SortOrder > sortOrder;
    });
    uiList.insert(at, engine::Ref<UIPanel>(ui));
}

void UISystem::PruneStack() {
    // Runs before either stack handler touches back(), which both dereference without a null
    // check.
    std::erase_if(uiFullPanels, [](const engine::Ref<UIFullPanel>& r) { return !r.Get(); });
}

bool UISystem::haveFullPanel() const {
    return std::any_of(uiFullPanels.begin(), uiFullPanels.end(),
                       [](const engine::Ref<UIFullPanel>& r) { return r.Get() != nullptr; });
}

void UISystem::OnFullPanelShow(UIFullPanel* panel) {
    if (!panel) return;
    PruneStack();
    for (const auto& ref : uiFullPanels)
        if (ref.Get() == panel) return;
    // OnlyHide, not Hide: Hide would report back and pop the covered screen off the stack.
    if (!uiFullPanels.empty()) uiFullPanels.back()->OnlyHide();
    uiFullPanels.emplace_back(panel);
}

void UISystem::OnFullPanelHide(UIFullPanel* panel) {
    PruneStack();
    if (uiFullPanels.empty()) return;
    UIFullPanel* popped = uiFullPanels.back().Get();
    uiFullPanels.pop_back();
    if (popped != panel)
        engine::Log::Warning(fmt::format("[UISystem] Pop FullPanel Type Error. {0}",
                                         panel ? ShortTypeName(typeid(*panel)) : std::string()));
    // With Home below Shop, hiding Shop pops it and shows Home, whose own report then finds Home
    // on the stack and changes nothing.
    if (!uiFullPanels.empty()) uiFullPanels.back()->Show();
}

void UISystem::SetRaycasterEnabled(bool enabled) {
    if (UISystem* system = Existing()) {
        // Only the main canvas is switched; the dialog layer keeps taking input. The event below
        // is raised even when there is no system.
        if (engine::Node* main = system->mainCanvas.Get()) InputOf(main)->blocksRaycasts = enabled;
    }
    onRaycasterEnabledChanged.Raise(enabled);
}

// Returns a copy without empty entries, so a caller may add or remove panels while walking it.
std::vector<UIPanel*> UISystem::Panels() const {
    std::vector<UIPanel*> out;
    for (const auto& ref : uiList)
        if (UIPanel* panel = ref.Get()) out.push_back(panel);
    return out;
}

std::vector<UIFullPanel*> UISystem::FullPanels() const {
    std::vector<UIFullPanel*> out;
    for (const auto& ref : uiFullPanels)
        if (UIFullPanel* panel = ref.Get()) out.push_back(panel);
    return out;
}

void UISystem::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    engine::ReadField(fields, "dontDestroy", dontDestroy);
    context.Link(fields, "uiCamera", uiCamera);
    context.Link(fields, "mainCanvas", mainCanvas);
    context.Link(fields, "dlgCanvas", dlgCanvas);
}

}  // namespace UIFrame
