#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "uiframe/UIDialog.h"

namespace engine {
class TemplateContext;
}

namespace Tavrin {

/// A badge won on the map: it flies out of its node to the middle of the screen, turning light rays
/// behind it, and after a second a tap sends it back onto the node. Hiding it after the last badge of a
/// finished theme opens the theme-completed dialog.
class DlgGetBadge : public UIFrame::UIDialog {
  public:
    engine::Ref<engine::Image> imgBlendBg;
    /// The badge's frame; it is what flies.
    engine::Ref<engine::Image> imgBg;
    engine::Ref<engine::Image> imgIcon;
    /// Where the badge flies from and back to; the map puts it on the node.
    engine::NodeRef objTarget;
    /// Turns while the dialog's own animation plays (the rays behind the badge).
    engine::NodeRef animShine;
    /// Covers the screen: the tap that sends the badge back.
    engine::Ref<engine::Button> btnTap;
    float showTime = 1.0f;
    float flyOutTime = 0.5f;
    engine::Ease flyOutEase = engine::Ease::OutQuart;
    float flyTime = 0.5f;
    engine::Ease flyEase = engine::Ease::OutQuart;
    float scaleTime = 0.5f;
    float scaleDelay = 0.2f;
    engine::Ease scaleEase = engine::Ease::OutQuad;
    /// The badge's size in the middle of the screen, against its size on the node (1).
    float showScale = 2.2f;
    /// Degrees a second of the rays.
    float shineSpeed = 40.0f;

    /// Frame and picture of badge `badgeId`; nothing when its theme is missing.
    void SetData(int badgeId);
    void Show() override;
    void Hide() override;
    /// The badge jumps onto the target and moves to the middle.
    void FlyOut();
    /// Sends the badge back (ignored before `showTime` or while it flies back).
    void OnTap();
    bool IsFlyingBack() const { return flyingBack_; }

    void Update(float deltaTime) override;
    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) override;

  protected:
    void OnCreate() override;

  private:
    void StopMotion();

    engine::Vec2 centre_;
    double shownAt_ = 0.0;
    bool animating_ = false;
    bool flyingBack_ = false;
    engine::TweenHandle flight_;
    engine::TweenHandle scale_;
    engine::TweenHandle fade_;
    engine::Connection tap_;
};

}  // namespace Tavrin
