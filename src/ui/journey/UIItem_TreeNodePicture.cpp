#include "ui/journey/UIItem_TreeNodePicture.h"

#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"

namespace Tavrin {

namespace {
void Activate(const engine::NodeRef& ref, bool active) {
    if (engine::Node* n = ref.Get()) n->SetActive(active);
}
void Activate(engine::Image* image, bool active) {
    if (image) image->GetNode()->SetActive(active);
}
}  // namespace

void UIItem_TreeNodePicture::StopReveal() {
    scale_.Kill();
    fade_.Kill();
    Activate(objRevealEffect, false);
}

void UIItem_TreeNodePicture::SetNone() {
    StopReveal();
    sprite_.clear();
    Activate(objNone, true);
    Activate(imgPicture.Get(), false);
    Activate(imgAnimPicture.Get(), false);
}

void UIItem_TreeNodePicture::SetPicture(const std::string& sprite, bool show) {
    StopReveal();
    sprite_ = sprite;
    Activate(objNone, false);
    if (engine::Image* img = imgPicture.Get()) {
        img->sprite = sprite;
        img->GetNode()->SetActive(show);
    }
    Activate(imgAnimPicture.Get(), false);
}

void UIItem_TreeNodePicture::PlayAnim() {
    StopReveal();
    Activate(objNone, false);
    Activate(imgPicture.Get(), false);
    engine::Image* copy = imgAnimPicture.Get();
    if (!copy) {
        // Without an animated copy the picture simply appears.
        Activate(imgPicture.Get(), true);
        return;
    }
    copy->sprite = sprite_;
    engine::Node* node = copy->GetNode();
    node->SetActive(true);
    Activate(objRevealEffect, true);
    engine::World* world = GetWorld();
    if (!world) return;
    node->SetLocalScale(0.2f);
    copy->SetAlpha(0.0f);
    scale_ = world->Tweens().Scale(*node, 1.0f, revealTime).SetEase(engine::Ease::OutElastic);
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
