#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/Extentions.h"
#include "common/MonoSingleton.h"
#include "engine/CanvasGroup.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/OwnedEvent.h"
#include "uiframe/UIConfig.h"
#include "uiframe/UIFrameComponents.h"
#include "uiframe/UIFullPanel.h"
#include "uiframe/UIPanel.h"
#include "uiframe/UITypeName.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

/// The scene's screens and dialogs: one per scene (a MonoSingleton).
///
/// Panels are created on demand from the templates UIConfig lists by class name, under the main UI layer
/// (`mainCanvas`); dialogs go to the dialog layer above it (`dlgCanvas`) when there is one. Registered
/// panels are kept in `SortOrder` order (equal orders in the order they came) and drawn in that order
/// within their layer. Full screens form a stack (UIFullPanel). Each layer carries a CanvasGroup: its
/// input switch.
///
///     auto* screen = UIFrame::UISystem::Instance()->ShowPanel<UIDemoScreen>();
///     if (screen) screen->...;
///
/// Lookups by type match the exact class only: FindUI<UIDialog> does not find a UIDlgAsk.
class UISystem : public Tavrin::MonoSingleton<UISystem> {
  public:
    const char* TypeName() const override { return "UISystem"; }

    /// Template value: the UI system's node survives scene changes.
    bool dontDestroy = false;
    /// Kept for templates that name one; this engine draws the canvas without a camera.
    engine::NodeRef uiCamera;
    engine::NodeRef mainCanvas;
    /// May be absent: dialogs then stay on the main layer.
    engine::NodeRef dlgCanvas;

    /// Raised by SetRaycasterEnabled with the new state.
    static inline engine::OwnedEvent<UISystem, bool> onRaycasterEnabledChanged;

    /// The registered UI system, or the one in the loaded scenes; never makes one (unlike Instance).
    static UISystem* Existing();

    /// Builds a UI system under `parent`: a node "UISystem" with the layers "MainCanvas" and, when asked,
    /// "DlgCanvas" above it, each filling the canvas and carrying its input switch.
    static UISystem* Create(engine::Node& parent, bool withDialogLayer = true);

    // --- lookups ---
    template <class T>
    T* FindUI() const {
        return static_cast<T*>(FindExact(typeid(T)));
    }
    template <class T>
    bool CheckUIShow() const {
        T* panel = FindUI<T>();
        return panel && panel->IsShowing();
    }
    bool Contains(const std::type_info& type) const { return FindExact(type) != nullptr; }
    template <class T>
    bool Contains() const {
        return Contains(typeid(T));
    }
    /// Compares the full class name with namespaces ("UIFrame.UIDlgAsk").
    bool Contains(std::string_view typeName) const;

    // --- creating, showing, hiding ---
    /// The registered T, or a new one built from its UIConfig row and registered, still hidden. Null
    /// (with a warning) when there is no row or the template carries no T.
    template <class T>
    T* LoadUI() {
        if (T* found = FindUI<T>()) return found;
        EnsurePanelRegistered<T>();
        const std::string& className = ShortTypeName<T>();
        const UIInfo* row = nullptr;
        engine::Node* copy = Instantiate(className, row);
        if (!row) return nullptr;
        T* panel = copy ? copy->GetComponent<T>() : nullptr;
        if (!panel) {
            engine::Log::Warning("加载后找不到对应的脚本：" + className);
            return nullptr;
        }
        Adopt(*panel, row->order);
        return panel;
    }
    /// By class name: builds and registers the panel unless one of that full name is registered, then
    /// calls `onFinish`. False (and no call) when the class has no UIConfig row.
    bool LoadUI(const std::string& typeName, std::function<void()> onFinish = {});

    template <class T>
    T* ShowPanel() {
        T* panel = LoadUI<T>();
        if (panel) panel->Show();
        return panel;
    }
    /// Loads (or finds) the panel now and shows it after `delay` seconds; answers the panel.
    template <class T>
    T* ShowPanel(double delay) {
        T* panel = LoadUI<T>();
        Later(delay, panel, [](UIBase& p) { p.Show(); });
        return panel;
    }
    template <class T>
    void HidePanel() {
        if (T* panel = FindUI<T>()) panel->Hide();
    }
    /// Finds the panel now and hides it after `delay` seconds.
    template <class T>
    void HidePanel(double delay) {
        Later(delay, FindUI<T>(), [](UIBase& p) { p.Hide(); });
    }
    template <class T>
    void RemovePanel() {
        RemovePanel(FindUI<T>());
    }
    /// Unregisters and destroys a panel; a full screen still showing is hidden first (with a warning).
    void RemovePanel(UIPanel* panel);

    /// Gives every registered panel with a SortOrder of 0 or more that position among its siblings.
    void SortAll();
    bool haveFullPanel() const;

    /// Switches touch input of the main UI layer (when there is a UI system with one), then raises
    /// onRaycasterEnabledChanged.
    static void SetRaycasterEnabled(bool enabled);

    // --- within the framework ---
    /// Registers `ui` with `sortOrder` before the first panel of a greater order; nothing when `ui` is null
    /// or registered already.
    void AddUI(UIPanel* ui, int sortOrder);
    void OnFullPanelShow(UIFullPanel* panel);
    void OnFullPanelHide(UIFullPanel* panel);

    // --- state, for screens and tests ---
    /// The registered panels in list order.
    std::vector<UIPanel*> Panels() const;
    /// The full-screen stack, bottom first.
    std::vector<UIFullPanel*> FullPanels() const;
    /// The screen table, loaded on first use.
    UIConfig& Config();
    engine::Node* MainLayer() const;
    engine::Node* DialogLayer() const { return dlgCanvas.Get(); }
    /// A layer's input switch (added when the layer has none); null without that layer.
    engine::CanvasGroup* MainLayerInput() const { return InputOf(mainCanvas.Get()); }
    engine::CanvasGroup* DialogLayerInput() const { return InputOf(dlgCanvas.Get()); }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);

    void Start() override;

  protected:
    void HandleAwake() override;

  private:
    UIPanel* FindExact(const std::type_info& type) const;
    // Builds the row's template under the main layer; `row` is null (logged) when there is no row.
    engine::Node* Instantiate(const std::string& className, const UIInfo*& row);
    // Moves a freshly built panel to its layer and registers it.
    void Adopt(UIPanel& panel, int order);
    void Later(double delay, UIBase* panel, void (*action)(UIBase&));
    void PruneStack();
    static engine::CanvasGroup* InputOf(engine::Node* layer);

    std::vector<engine::Ref<UIPanel>> uiList;
    std::vector<engine::Ref<UIFullPanel>> uiFullPanels;
};

}  // namespace UIFrame
