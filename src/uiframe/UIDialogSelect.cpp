/*
 * Closing hides the dialog, then empties the stored callback before running it, so the callback
 * may show the dialog again.
 */
#include "uiframe/UIDialogSelect.h"

#include <utility>

namespace UIFrame {

void UIDialogSelect::Show(std::function<void(int)> onClosed) {
    Show();
    callback = std::move(onClosed);
}

void UIDialogSelect::Close(int selected) {
    Hide();
    if (auto done = std::exchange(callback, nullptr)) done(selected);
}

}  // namespace UIFrame
