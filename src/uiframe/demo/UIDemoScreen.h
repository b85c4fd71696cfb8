#pragma once
#include <vector>

#include "engine/Button.h"
#include "engine/Text.h"
#include "uiframe/UIFullPanel.h"
#include "uiframe/component/UIProgressBar.h"
#include "uiframe/component/UIScrollLoop.h"
#include "uiframe/component/UIScrollPages.h"
#include "uiframe/component/UITabButton.h"

namespace UIFrame {

class UISystem;

/// The framework's show-room (template "DemoScreen"): tabs over a pager with a nested list, the
/// switches and links, a carousel, and a button that asks a question in the UIDlgAsk dialog.
class UIDemoScreen : public UIFullPanel {
  public:
    std::vector<engine::Ref<UITabButton>> tabs;
    engine::Ref<UIScrollPages> pager;
    engine::Ref<UIProgressBar> pagerProgress;
    engine::Ref<UIScrollLoop> carousel;
    /// The carousel's three item labels, in the carousel's item order.
    std::vector<engine::Ref<engine::Text>> carouselLabels;
    engine::Ref<engine::Button> btnAsk;
    engine::Ref<engine::Text> txtAnswer;

    /// The month-like number the carousel's middle item shows.
    int carouselValue = 0;

    /// Builds a UI system under `sceneRoot` and shows the demo screen on it (for a look in the window).
    static UIDemoScreen* Open(engine::Node& sceneRoot);

    /// Opens the question dialog and writes the answer under the button.
    void Ask();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void RefreshPagerProgress();
    void RefreshCarousel();

    engine::ConnectionSet connections_;
};

}  // namespace UIFrame
