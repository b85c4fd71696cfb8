#pragma once
#include <functional>
#include <memory>

#include "uiframe/UIBase.h"

namespace UIFrame {

/// A page of a tabbed screen, shown and hidden by its UITabButton.
class UITabPage : public UIBase {
  public:
    UITabPage() = default;
    /// Copies the settings; `onShow` stays with the original.
    UITabPage(const UITabPage& other) : UIBase(other) {}
    std::shared_ptr<engine::Component> CloneComponent() const override {
        return std::make_shared<UITabPage>(*this);
    }

    /// The UIBase show, then `onShow`.
    void Show() override;

    /// One action, replaced by whoever sets it (its tab button sets its HideRedPoint).
    std::function<void()> onShow;
};

}  // namespace UIFrame
