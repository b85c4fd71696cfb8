#pragma once
#include <functional>

#include "uiframe/UIDialog.h"

namespace UIFrame {

/// A dialog that reports which of its choices was taken.
class UIDialogSelect : public UIDialog {
  public:
    using UIDialog::Show;
    /// Shows the dialog and remembers `onClosed` for the next Close.
    virtual void Show(std::function<void(int)> onClosed);
    /// Hides the dialog, then runs the remembered callback once with `selected`.
    virtual void Close(int selected);

    std::function<void(int)> callback;
};

}  // namespace UIFrame
