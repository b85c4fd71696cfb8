/*
 * Closing takes the callback out of its field before running it, so the callback may reopen the
 * dialog.
 */
#include "uiframe/UIDialogYesOrNo.h"

#include <utility>

namespace UIFrame {

void UIDialogYesOrNo::Show(std::function<void(bool)> onClosed) {
    Show();
    callback = std::move(onClosed);
}

void UIDialogYesOrNo::Close(bool yes) {
    Hide();
    if (auto done = std::exchange(callback, nullptr)) done(yes);
}

}  // namespace UIFrame
