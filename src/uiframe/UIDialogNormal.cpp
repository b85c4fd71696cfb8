#include "uiframe/UIDialogNormal.h"

#include <utility>

namespace UIFrame {

void UIDialogNormal::Show(std::function<void()> onClosed) {
    Show();
    callback = std::move(onClosed);
}

void UIDialogNormal::Close() {
    Hide();
    // Taken out first: the callback may show this dialog again with a new one.
    if (auto done = std::exchange(callback, nullptr)) done();
}

}  // namespace UIFrame
