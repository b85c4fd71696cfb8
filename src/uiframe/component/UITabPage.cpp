#include "uiframe/component/UITabPage.h"

namespace UIFrame {

void UITabPage::Show() {
    UIBase::Show();
    if (onShow) {
        auto action = onShow;  // it may replace itself
        action();
    }
}

}  // namespace UIFrame
