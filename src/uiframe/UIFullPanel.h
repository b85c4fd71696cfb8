#pragma once
#include "uiframe/UIPanel.h"

namespace UIFrame {

/// A full screen. The UI system keeps the shown full screens on a stack: showing one hides the one below
/// (without taking it off the stack), hiding the top one shows the one below again.
class UIFullPanel : public UIPanel {
  public:
    /// Shows the panel on top of its siblings and pushes it (once) on the full-screen stack.
    void Show() override;
    /// Hides the panel and pops the stack, showing the screen below.
    void Hide() override;
    /// Hides the panel without touching the stack (used when another full screen covers it).
    virtual void OnlyHide();
};

}  // namespace UIFrame
