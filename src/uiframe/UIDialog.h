#pragma once
#include "engine/Event.h"
#include "uiframe/UIPanel.h"

namespace UIFrame {

/// A dialog: a panel on the UI system's dialog layer, always created hidden, drawn above its siblings
/// when shown. A companion UIDialogAnim on the same node animates its box (`transDlg`) in and out.
class UIDialog : public UIPanel {
  public:
    void Show() override;
    /// Hides at once, unless the dialog's UIDialogAnim plays a hide animation (that makes the node
    /// inactive when it ends); `onHide` is raised at once either way.
    void Hide() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

    /// The dialog's box: the part that animates.
    engine::NodeRef transDlg;
    engine::Event<> onShow;
    engine::Event<> onHide;

  protected:
    void OnCreate() override;
};

}  // namespace UIFrame
