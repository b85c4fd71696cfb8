#pragma once
#include <functional>

#include "engine/PointerEvents.h"
#include "uiframe/UIBase.h"

namespace UIFrame {

/// A full-screen catcher of one touch: shown with an action, the next touch that goes down on it runs the
/// action and hides the panel. Hidden when created. Its node needs a hit target (an Image or a HitTarget);
/// one is added when it has none.
class UIClickPanel : public UIBase, public engine::IPointerDownHandler {
  public:
    using UIBase::Show;
    /// Shows the panel and remembers the action for the next touch.
    void Show(std::function<void()> clickEvent);
    /// Hides the panel and forgets the action.
    void Hide() override;

    void OnPointerDown(const engine::PointerEventData& e) override;

  protected:
    void OnCreate() override;

  private:
    std::function<void()> clickEvent_;
};

}  // namespace UIFrame
