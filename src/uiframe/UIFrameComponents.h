#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "uiframe/UITypeName.h"

namespace UIFrame {

/// Makes a panel or widget class usable in templates under its class name without namespaces:
///
///     UIFrame::RegisterPanel<UIHome>();   // templates then say { "type": "UIHome", ... }
///
/// T reads its fields in `LoadFields(const nlohmann::json&, engine::TemplateContext&)` (every UIBase has
/// one). Registering again replaces the loader. Main thread, before the templates that use T are built;
/// UISystem::LoadUI<T> registers T itself when nothing of that name is registered yet.
template <class T>
void RegisterPanel() {
    engine::ComponentRegistry::Register<T>(
        ShortTypeName<T>(), [](T& component, const nlohmann::json& fields, engine::TemplateContext& context) {
            component.LoadFields(fields, context);
        });
}

/// RegisterPanel, unless the name is taken already.
template <class T>
void EnsurePanelRegistered() {
    if (!engine::ComponentRegistry::Has(ShortTypeName<T>())) RegisterPanel<T>();
}

/// Registers every component of the UI framework (panels, dialogs, widgets, the UI system, the demo
/// screen). Call once at start-up, before the first template is built; later calls do nothing.
void RegisterUIFrameComponents();

}  // namespace UIFrame
