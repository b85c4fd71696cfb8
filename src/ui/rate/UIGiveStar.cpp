/*
 * Lights the stars up to the one clicked, then hands the player on after a short delay.
 * OnStarClick locks the row, starts the tweens and sets the timer that runs HandOver, which hides
 * the dialog before it opens the store page or the feedback form. Show cancels a waiting timer and
 * resets the row, so each showing starts unlit and clickable. The ad manager's count is shared
 * with the feedback form, which makes the order of hiding and opening matter.
 */
#include "ui/rate/UIGiveStar.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/TweenRunner.h"
#include "engine/World.h"
#include "game/core/Game.h"
#include "game/ui/ScreenAnalytics.h"
#include "orvane/ads/AdManager.h"
#include "orvane/device/SystemOpener.h"
#include "orvane/share/SDKConst.h"
#include "ui/rate/UIDlgFeedback.h"
#include "uiframe/UIFieldReaders.h"
#include "uiframe/UISystem.h"

namespace Tavrin {

namespace {

using Orvane::Toolkits::AdManager;

}  // namespace

UIGiveStar* UIGiveStar::Open(const std::string& origin) {
    UIFrame::UISystem* system = UIFrame::UISystem::Existing();
    UIGiveStar* dialog = system ? system->LoadUI<UIGiveStar>() : nullptr;
    if (!dialog) return nullptr;
    // Set before showing; HandOver reads it later for the "rating_end" event.
    dialog->showOrigin = origin;
    dialog->Show();
    return dialog;
}

void UIGiveStar::OnCreate() {
    UIDialog::OnCreate();
    if (engine::Button* close = btnClose.Get()) buttons_ += close->onClick.Connect([this] { Hide(); });
    for (size_t i = 0; i < stars.size(); ++i) {
        // Ids count from 1 while the vector counts from 0, so stars[3] reports id 4.
        const int id = static_cast<int>(i) + 1;
        if (engine::Button* star = stars[i].button.Get())
            buttons_ += star->onClick.Connect([this, id] { OnStarClick(id); });
    }
    ResetStars();
}

void UIGiveStar::ResetStars() {
    // Running tweens are stopped first, as they would go on scaling lights that are being switched
    // off here.
    for (engine::TweenHandle& t : lighting_) t.Kill();
    lighting_.clear();
    for (Star& star : stars) {
        if (engine::Button* b = star.button.Get()) b->interactable = true;
        if (engine::Node* light = star.light.Get()) light->SetActive(false);
    }
}

void UIGiveStar::Show() {
    // A hand-over left from an earlier showing would otherwise hide the dialog just opened.
    handOver_.Cancel();
    UIDialog::Show();
    ResetStars();
    AdManager::focusAdIgoneNum = kNoAdWhileRating;
}

void UIGiveStar::Hide() {
    UIDialog::Hide();
    AdManager::focusAdIgoneNum = 0;
}

void UIGiveStar::OnStarClick(int id) {
    if (id < 1 || id > static_cast<int>(stars.size())) return;
    // All the stars are locked, so a second click cannot start another rating before the
    // hand-over.
    for (Star& star : stars)
        if (engine::Button* b = star.button.Get()) b->interactable = false;
    engine::World* world = GetWorld();
    for (int k = 1; k <= id; ++k) {
        engine::Node* light = stars[size_t(k - 1)].light.Get();
        if (!light) continue;
        light->SetActive(true);
        light->SetLocalScale(0.0f);
        // Without a world there is no tween runner, so the light goes to full size at once instead
        // of staying at scale 0.
        if (!world) {
            light->SetLocalScale(1.0f);
            continue;
        }
        // The delay grows with the star's place: with the default times star 1 starts at once, and
        // star 3 starts after 0.2 s and is full at 0.35 s.
        lighting_.push_back(world->Tweens()
                                .Scale(*light, 1.0f, starAnimTime)
                                .SetEase(starEase)
                                .SetDelay(starDelayTime * float(k - 1)));
    }
    // Reported at the click, not at the hand-over, so the rating counts even if the delay never
    // runs out.
    Game::Instance().Rate().OnRated();
    // With the default times four stars hand over after 0.5 + 0.15 + 0.4 = 1.05 s; the fourth
    // light is full at 0.45 s.
    handOver_ = Extentions::DelayDoAction(*this, HandOverDelay(id), [this, id] { HandOver(id); });
}

void UIGiveStar::HandOver(int id) {
    // Hide sets the ad count to 0, so it has to come before the branches below, which set it
    // again: to 1 for the store, or through the feedback form's Show.
    Hide();
    const bool toStore = id > 3;
    if (toStore) {
        // Coming back from the store page is not an occasion for an ad.
        AdManager::focusAdIgoneNum = 1;
        SystemOpener::OpenURL(SDKConst::GetGameUrl());
    } else if (!Game::Instance().Rate().feedbacked()) {
        UIDlgFeedback::Open();
    }
    ScreenAnalytics::UserSet("rate_star_num", id);
    ScreenAnalytics::LogEvent("rating_end",
                              {{"origin", showOrigin}, {"star_count", id}, {"is_goto_store", toStore}});
}

void UIGiveStar::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "btnClose", btnClose);
    // References are resolved once the whole template is built.
    auto starNodes = std::make_shared<std::vector<engine::NodeRef>>();
    // The shared pointer keeps the node list alive until the build is over, when this function has
    // long returned.
    if (context.LinkList(f, "stars", *starNodes))
        context.AfterBuild([this, starNodes] {
            stars.clear();
            for (const engine::NodeRef& ref : *starNodes) {
                Star star;
                if (engine::Node* node = ref.Get()) {
                    star.button = node->GetComponent<engine::Button>();
                    if (engine::Node* light = node->FindChild("Light")) star.light = light->Ref();
                }
                // A missing node still adds an empty star, so the stars after it keep their ids.
                stars.push_back(star);
            }
        });
    engine::ReadField(f, "starAnimTime", starAnimTime);
    engine::ReadField(f, "starDelayTime", starDelayTime);
    UIFrame::ReadEaseField(f, "starEase", starEase);
    engine::ReadField(f, "keepTime", keepTime);
}

}  // namespace Tavrin
