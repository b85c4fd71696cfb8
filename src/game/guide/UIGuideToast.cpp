/*
 * Slides one of two hint panels in and out by tweening its anchored y between 0 and the shown
 * position. Showing a panel first sends a different one away. Both directions kill the panel's
 * running tweens before starting their own, so the latest request decides where it ends up.
 */
#include "game/guide/UIGuideToast.h"

#include "engine/TweenRunner.h"
#include "engine/World.h"

namespace Tavrin {

void UIGuideToast::Awake() {
    instance_ = this;
    // Both panels start out of sight, above the top edge.
    for (engine::Node* panel : {guideRotate.Get(), guideConvert.Get()}) {
        if (!panel) continue;
        panel->SetActive(false);
        panel->SetAnchoredPosition({panel->AnchoredPosition().x, 0.0f});
    }
}

void UIGuideToast::OnDestroy() {
    // A newer toast may have taken the slot in its own Awake, and it must stay registered.
    if (instance_.Get() == this) instance_ = nullptr;
}

void UIGuideToast::ShowRotateGuide() {
    SetNowShowGuide(guideRotate.Get());
}
void UIGuideToast::ShowConvertGuide() {
    SetNowShowGuide(guideConvert.Get());
}

void UIGuideToast::SetNowShowGuide(engine::Node* showGuide) {
    if (!showGuide) return;
    if (nowShowGuide.Get() && nowShowGuide.Get() != showGuide) HideGuide();
    engine::World* world = GetWorld();
    if (!world) return;
    // A slide-out still running on this panel would hide it again when it ends.
    world->Tweens().KillTweens(*showGuide);
    showGuide->SetActive(true);
    nowShowGuide = showGuide->Ref();
    world->Tweens().MoveAnchoredY(*showGuide, shownPosition, showTime).SetEase(showEase);
}

void UIGuideToast::HideGuide() {
    engine::Node* shown = nowShowGuide.Get();
    if (!shown) return;
    // Cleared before the slide ends, so a second call meanwhile finds nothing to hide.
    nowShowGuide = {};
    engine::World* world = GetWorld();
    if (!world) {
        shown->SetActive(false);
        return;
    }
    world->Tweens().KillTweens(*shown);
    // The callback looks the panel up again through this reference, as the node may be gone by
    // then.
    engine::NodeRef panel = shown->Ref();
    world->Tweens().MoveAnchoredY(*shown, 0.0f, hideTime).SetEase(hideEase).OnComplete([panel] {
        if (engine::Node* p = panel.Get()) p->SetActive(false);
    });
}

}  // namespace Tavrin
