#pragma once
#include <functional>

#include "uiframe/UIDialog.h"

namespace UIFrame {

/// A dialog that reports that it was closed.
class UIDialogNormal : public UIDialog {
  public:
    using UIDialog::Show;
    /// Shows the dialog and remembers `onClosed` for the next Close.
    virtual void Show(std::function<void()> onClosed);
    /// Hides the dialog, then runs the remembered callback once.
    virtual void Close();

    std::function<void()> callback;
};

}  // namespace UIFrame
