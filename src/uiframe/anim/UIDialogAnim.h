#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace engine {
class TemplateContext;
}

namespace UIFrame {

enum class AnimType { Scale = 0, Blend = 1 };

/// Animates a dialog's opening and closing. Put it on the dialog's node and set the dialog's `transDlg`:
/// it then plays its show step on the dialog's `onShow` and its hide step on `onHide`. Without a dialog or
/// a `transDlg` it animates its own node and only when ShowAnim / HideAnim are called.
///
/// Scale grows the box from nothing (and shrinks it back); Blend fades the background `imgBG` in and out.
/// The optional dimming image `imgBlendMask` fades to `maskFade` behind the dialog. With `hasHideAnim`
/// the dialog's node stays active until the hide tween ends and is made inactive then.
class UIDialogAnim : public engine::Component {
  public:
    const char* TypeName() const override { return "UIDialogAnim"; }

    engine::Ref<engine::Image> imgBlendMask;
    float maskFade = 0.5f;
    engine::Ref<engine::Image> imgBG;
    bool hasShowAnim = true;
    bool hasHideAnim = false;
    float showAnimTime = 0.2f;
    float hideAnimTime = 0.2f;
    engine::Ease showAnimEase = engine::Ease::OutBack;
    engine::Ease hideAnimEase = engine::Ease::OutQuint;
    AnimType showAnimType = AnimType::Scale;
    AnimType hideAnimType = AnimType::Scale;

    /// The node that scales: the dialog's `transDlg`, or this node.
    engine::Node* AnimatedBox() const;
    void ShowAnim();
    void HideAnim();

    void LoadFields(const nlohmann::json& fields, engine::TemplateContext& context);
    void Awake() override;

  private:
    void KillRunning();

    engine::NodeRef box_;
    engine::ConnectionSet dialogEvents_;
    engine::TweenHandle boxTween_;
    engine::TweenHandle bgTween_;
    engine::TweenHandle maskTween_;
};

}  // namespace UIFrame
