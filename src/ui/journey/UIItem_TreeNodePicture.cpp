/*
 * Switches a trunk slot between its placeholder, a still picture and an animated reveal. Each
 * change first stops a running reveal, then sets which nodes are active. SetPicture keeps the
 * sprite name that PlayAnim later copies, so it has to come before the reveal.
 */
#include "ui/journey/UIItem_TreeNodePicture.h"

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "ui/ScreenHelpers.h"

namespace Tavrin {

namespace {
void SetShown(engine::Image* image, bool active) {
    if (image) image->GetNode()->SetActive(active);
}
}  // namespace

// A reveal cut short here does not spoil the next one, as PlayAnim sets scale and alpha afresh
// before it animates.
void UIItem_TreeNodePicture::StopReveal() {
    scale_.Kill();
    fade_.Kill();
    SetShown(objRevealEffect, false);
}

void UIItem_TreeNodePicture::SetNone() {
    StopReveal();
    sprite_.clear();
    SetShown(objNone, true);
    SetShown(imgPicture.Get(), false);
    SetShown(imgAnimPicture.Get(), false);
}

// With `show` false the slot looks empty: the placeholder is gone too, and the picture waits for
// PlayAnim.
void UIItem_TreeNodePicture::SetPicture(const std::string& sprite, bool show) {
    StopReveal();
    sprite_ = sprite;
    SetShown(objNone, false);
    if (engine::Image* img = imgPicture.Get()) {
        img->sprite = sprite;
        img->GetNode()->SetActive(show);
    }
    SetShown(imgAnimPicture.Get(), false);
}

void UIItem_TreeNodePicture::PlayAnim() {
    StopReveal();
    SetShown(objNone, false);
    SetShown(imgPicture.Get(), false);
    engine::Image* copy = imgAnimPicture.Get();
    if (!copy) {
        // Without an animated copy the picture simply appears.
        SetShown(imgPicture.Get(), true);
        return;
    }
    copy->sprite = sprite_;
    engine::Node* node = copy->GetNode();
    node->SetActive(true);
    SetShown(objRevealEffect, true);
    engine::World* world = GetWorld();
    // Leaves before scale and alpha are lowered, since without tweens nothing would bring the copy
    // back to full size.
    if (!world) return;
    node->SetLocalScale(0.2f);
    copy->SetAlpha(0.0f);
    scale_ = world->Tweens().Scale(*node, 1.0f, revealTime).SetEase(engine::Ease::OutElastic);
    // The fade is done well before the growth: with a revealTime of 1.2 the copy is opaque after
    // 0.48 seconds while its scale still swings around 1.
    fade_ = world->Tweens().Fade(*copy, 1.0f, revealTime * 0.4f).SetEase(engine::Ease::OutQuad);
}

bool UIItem_TreeNodePicture::IsShown() const {
    auto shown = [](engine::Image* img) { return img && img->GetNode()->ActiveSelf(); };
    return shown(imgPicture.Get()) || shown(imgAnimPicture.Get());
}

void UIItem_TreeNodePicture::Load(UIItem_TreeNodePicture& item, const nlohmann::json& f,
                                  engine::TemplateContext& context) {
    context.Link(f, "objNone", item.objNone);
    context.Link(f, "imgPicture", item.imgPicture);
    context.Link(f, "imgAnimPicture", item.imgAnimPicture);
    context.Link(f, "objRevealEffect", item.objRevealEffect);
    engine::ReadField(f, "revealTime", item.revealTime);
}

}  // namespace Tavrin
