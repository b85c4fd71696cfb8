#pragma once
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Event.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The privacy-rule dialog: links to the privacy policy and the terms of service, and an agree button
/// that records the rule as accepted. The callback given to Show runs once, when the dialog hides.
class UIPrivacy : public UIFrame::UIDialog {
  public:
    engine::Ref<engine::Button> btnPrivacyPolicy;
    engine::Ref<engine::Button> btnTeamsOfService;
    engine::Ref<engine::Button> btnAeree;

    using UIDialog::Show;
    void Show(std::function<void()> callback);
    void Hide() override;

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    std::function<void()> onHidden_;
    engine::ConnectionSet buttons_;
};

}  // namespace Tavrin
