#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Tween.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// The star dialog: the player picks one of the stars. Four or more send the player to the store page
/// (and the return from it shows no ad); fewer open the feedback form, unless feedback was sent before.
/// While the dialog is open no return to the app shows an ad.
class UIGiveStar : public UIFrame::UIDialog {
  public:
    /// One star of the row: the node carries its Button; its child "Light" is the lit star.
    struct Star {
        engine::Ref<engine::Button> button;
        engine::NodeRef light;
    };

    engine::Ref<engine::Button> btnClose;
    /// Star k (counting from 1) has id k.
    std::vector<Star> stars;
    float starAnimTime = 0.15f;
    float starDelayTime = 0.1f;
    engine::Ease starEase = engine::Ease::OutQuad;
    float keepTime = 0.5f;
    /// Where the dialog was opened from: "popup" (the prompt) or "settings".
    std::string showOrigin;

    static constexpr const char* kOriginPopup = "popup";
    static constexpr const char* kOriginSettings = "settings";

    /// Loads the dialog into the scene's UI system and shows it from `origin`; null without a UI system
    /// or a template.
    static UIGiveStar* Open(const std::string& origin);

    void Show() override;
    void Hide() override;
    void OnStarClick(int id);
    /// Seconds from a star's click to the dialog's hand-over (store page or feedback form).
    float HandOverDelay(int id) const { return keepTime + starAnimTime + starDelayTime * float(id); }

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void ResetStars();
    void HandOver(int id);

    engine::ConnectionSet buttons_;
    std::vector<engine::TweenHandle> lighting_;
    engine::TimerHandle handOver_;
};

}  // namespace Tavrin
