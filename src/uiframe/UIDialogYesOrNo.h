#pragma once
#include <functional>

#include "uiframe/UIDialog.h"

namespace UIFrame {

/// A dialog that reports a yes or a no.
class UIDialogYesOrNo : public UIDialog {
  public:
    using UIDialog::Show;
    /// Shows the dialog and remembers `onClosed` for the next Close.
    virtual void Show(std::function<void(bool)> onClosed);
    /// Hides the dialog, then runs the remembered callback once with `yes`.
    virtual void Close(bool yes);

    std::function<void(bool)> callback;
};

}  // namespace UIFrame
