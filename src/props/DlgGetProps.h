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
    /// Sets both prop counts to the gift (replacing them) and stores them at once.
    static void GrantGift();
    void OnGetClick();
    /// However the dialog closes (the back key too), the prop buttons end up showing the stored counts:
    /// after "Get" when the flying icons arrive, otherwise at once.
    void Hide() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    engine::Connection getClick_;
    bool iconsFlying_ = false;
};

}  // namespace Tavrin
