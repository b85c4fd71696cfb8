/*
 * Plays a dialog's opening and closing as tweens of a box, a background and a mask. Awake picks
 * the box and subscribes to the dialog's events, which then lead to ShowAnim or HideAnim. Both
 * stop the three shared tween handles before starting new tweens through the world's tween runner.
 * A hide ends in a completion callback that deactivates the node, which is why a show has to kill
 * that tween first.
 */
#include "uiframe/anim/UIDialogAnim.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "uiframe/UIDialog.h"
#include "uiframe/UIFieldReaders.h"

namespace UIFrame {

void UIDialogAnim::Awake() {
    box_ = GetNode()->Ref();
    auto* dialog = GetNode()->GetComponent<UIDialog>();
    if (!dialog || !dialog->transDlg) return;
    box_ = dialog->transDlg;
    // The handlers hold a Ref to this component and look it up at each event, so an event raised
    // after the component is gone does nothing.
    engine::Ref<UIDialogAnim> self(this);
    dialogEvents_ += dialog->onShow.Connect([self] {
        if (UIDialogAnim* anim = self.Get()) anim->ShowAnim();
    });
    dialogEvents_ += dialog->onHide.Connect([self] {
        if (UIDialogAnim* anim = self.Get()) anim->HideAnim();
    });
}

// The box reference may be unset or have gone empty since Awake; this component's own node then
// stands in.
engine::Node* UIDialogAnim::AnimatedBox() const {
    if (engine::Node* box = box_.Get()) return box;
    return GetNode();
}

// A show that interrupts a hide (or the other way round) must not be undone by the older tween's end.
void UIDialogAnim::KillRunning() {
    boxTween_.Kill();
    bgTween_.Kill();
    maskTween_.Kill();
}

void UIDialogAnim::ShowAnim() {
    engine::World* world = GetWorld();
    if (!hasShowAnim || !world) return;
    KillRunning();
    auto& tweens = world->Tweens();
    engine::Node* box = AnimatedBox();
    if (showAnimType == AnimType::Blend) {
        if (engine::Image* bg = imgBG.Get()) {
            // Starts from transparent, so that the fade covers the full range even when it
            // interrupts a hide that was half done.
            bg->SetAlpha(0.0f);
            bgTween_ = tweens.Fade(*bg, 1.0f, showAnimTime).SetEase(showAnimEase);
        }
    } else {
        box->SetLocalScale(0.0f);
        boxTween_ = tweens.Scale(*box, 1.0f, showAnimTime).SetEase(showAnimEase);
        // A Blend hide leaves the background at alpha 0 and a Scale show has no fade to bring it
        // back, so without this reset the reopened dialog would lack its background.
        if (hideAnimType == AnimType::Blend) {
            if (engine::Image* bg = imgBG.Get()) bg->SetAlpha(1.0f);
        }
    }
    if (engine::Image* mask = imgBlendMask.Get()) {
        mask->SetAlpha(0.0f);
        maskTween_ = tweens.Fade(*mask, maskFade, showAnimTime);
    }
}

void UIDialogAnim::HideAnim() {
    engine::World* world = GetWorld();
    if (!hasHideAnim || !world) return;
    KillRunning();
    engine::Node* node = GetNode();
    // The node may be inactive already when the hide starts; it is switched on again so that the
    // closing can be seen.
    if (!node->ActiveSelf()) node->SetActive(true);
    auto& tweens = world->Tweens();
    engine::NodeRef nodeRef = node->Ref();
    // Captures the node's reference instead of this component, so the callback copes with a node
    // that is gone by the time the tween ends.
    auto deactivate = [nodeRef] {
        if (engine::Node* n = nodeRef.Get()) n->SetActive(false);
    };
    if (hideAnimType == AnimType::Blend) {
        if (engine::Image* bg = imgBG.Get()) {
            bgTween_ = tweens.Fade(*bg, 0.0f, hideAnimTime).SetEase(hideAnimEase).OnComplete(deactivate);
        } else {
            // Nothing to fade: still close when the fade would have ended.
            bgTween_ = tweens.Value(*node, 0.0f, 1.0f, hideAnimTime, [](float) {}).OnComplete(deactivate);
        }
    } else {
        boxTween_ =
            tweens.Scale(*AnimatedBox(), 0.0f, hideAnimTime).SetEase(hideAnimEase).OnComplete(deactivate);
    }
    // The mask's fade carries no callback: closing hangs on the box tween or the background tween
    // alone, so a dialog without a mask closes all the same.
    if (engine::Image* mask = imgBlendMask.Get()) maskTween_ = tweens.Fade(*mask, 0.0f, hideAnimTime);
}

void UIDialogAnim::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    context.Link(fields, "imgBlendMask", imgBlendMask);
    engine::ReadField(fields, "maskFade", maskFade);
    context.Link(fields, "imgBG", imgBG);
    engine::ReadField(fields, "hasShowAnim", hasShowAnim);
    engine::ReadField(fields, "hasHideAnim", hasHideAnim);
    engine::ReadField(fields, "showAnimTime", showAnimTime);
    engine::ReadField(fields, "hideAnimTime", hideAnimTime);
    ReadEaseField(fields, "showAnimEase", showAnimEase);
    ReadEaseField(fields, "hideAnimEase", hideAnimEase);
    // The names stand in the order of AnimType's values; a new type needs the same place in both
    // lists here and in the enum.
    engine::ReadEnumField(fields, "showAnimType", {"Scale", "Blend"}, showAnimType);
    engine::ReadEnumField(fields, "hideAnimType", {"Scale", "Blend"}, hideAnimType);
}

}  // namespace UIFrame
