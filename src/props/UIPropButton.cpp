/*
 * Draws one prop's state and decides what a click on it means, without touching the stored counts.
 * SetOwnCount, SetEnabled and SetGuideMe push state in from outside; OnClick sends it out as
 * onEnabledChange or onAdClick.
 */
#include "props/UIPropButton.h"

#include <string>

#include "engine/Image.h"
#include "game/core/GameGloble.h"

namespace Tavrin {

engine::Image* UIPropButton::ButtonImage() const {
    engine::Button* b = button.Get();
    return b ? b->GetNode()->GetComponent<engine::Image>() : nullptr;
}

void UIPropButton::Awake() {
    if (!button.Get()) button = GetNode()->GetComponent<engine::Button>();
    // The off picture is taken only once, so a later pass cannot store the on picture in its
    // place.
    if (engine::Image* image = ButtonImage(); image && !spNormalTaken_) {
        spNormal = image->sprite;
        spNormalTaken_ = true;
    }
}

void UIPropButton::Start() {
    ShowBadges();
}

void UIPropButton::OnEnable() {
    if (engine::Button* b = button.Get()) click_ = b->onClick.Connect([this] { OnClick(); });
}

void UIPropButton::OnDisable() {
    click_.Disconnect();
}

void UIPropButton::SetOwnCount(int count) {
    ownCount = count;
    if (engine::Text* text = txtNum.Get()) text->text = std::to_string(count);
    ShowBadges();
}

void UIPropButton::ShowBadges() {
    engine::Node* ad = objAd.Get();
    engine::Node* num = objNum.Get();
    // Zero shows the video badge and a positive count the number; a negative count would show
    // neither.
    if (ad) ad->SetActive(ownCount == 0);
    if (num) num->SetActive(ownCount > 0);
    // A guided button is switched on for free: neither a count nor a video offer belongs on it.
    if (engine::Node* group = objNumGroup.Get()) {
        group->SetActive(!isGuideMe_);
    } else if (isGuideMe_) {
        if (ad) ad->SetActive(false);
        if (num) num->SetActive(false);
    }
}

void UIPropButton::SetEnabled(bool enabled) {
    isEnabled = enabled;
    if (engine::Image* image = ButtonImage()) image->sprite = enabled ? spEnabled : spNormal;
}

void UIPropButton::SetGuideMe(bool guideMe) {
    isGuideMe_ = guideMe;
    ShowBadges();
}

engine::Vec2 UIPropButton::centerPos() const {
    if (engine::Node* center = objCenter.Get()) return center->WorldPosition();
    return GetNode()->WorldPosition();
}

void UIPropButton::OnClick() {
    const bool guiding = isGuiding ? isGuiding() : GameGloble::IsGuiding();
    // During the guide only the button it points at responds.
    if (guiding && !isGuideMe_) return;
    // These checks guard switching on only. A prop that is on can be switched off even with a
    // count of 0.
    if (!isEnabled) {
        if (isOtherPropActive && isOtherPropActive(propType)) return;
        if (ownCount == 0 && !isGuideMe_) {
            onAdClick.Raise();
            return;
        }
    }
    // The state changes before the event, so listeners see the button as it now is.
    SetEnabled(!isEnabled);
    onEnabledChange.Raise(isEnabled);
}

}  // namespace Tavrin
