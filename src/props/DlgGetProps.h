#pragma once
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "uiframe/UIDialog.h"

namespace Tavrin {

/// The gift at the end of the first-play guide: both prop counts become the remote defaults, and the
/// button sends the two icons flying into the prop buttons. Its closing is the start of the first real
/// game (whoever shows it listens to onHide).
class DlgGetProps : public UIFrame::UIDialog {
  public:
    engine::Ref<engine::Image> imgRotate;
    engine::Ref<engine::Image> imgOneBlock;
    engine::Ref<engine::Text> txtRotateNum;
    engine::Ref<engine::Text> txtOneBlockNum;
    engine::Ref<engine::Button> btnGet;

    /// The counts are replaced, not added to.
    void Show() override;
    void OnGetClick();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    engine::Connection getClick_;
};

}  // namespace Tavrin
