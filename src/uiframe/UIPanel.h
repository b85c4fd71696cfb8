#pragma once
#include "uiframe/UIBase.h"

namespace UIFrame {

/// A screen or dialog managed by the UI system.
///
/// Created panels start shown or hidden according to `defaultShow`. A panel placed in a scene from the
/// start (rather than loaded by UISystem::LoadUI) joins the UI system's list the first time it is shown,
/// when its `defaultShow` is set.
class UIPanel : public UIBase {
  public:
    /// Template value: whether the panel starts visible.
    bool defaultShow = false;
    /// The drawing position the UI system gives it; −1 until it is registered (or set in the template).
    int SortOrder = -1;

    bool IsDefaultShow() const { return defaultShow; }

    void Show() override;
    /// Asks the UI system, when there is one, to unregister and destroy this panel.
    void Remove();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;
};

}  // namespace UIFrame
