/*
 * Plays a randomly chosen transition animation and, when given an action, runs it after the
 * waiting time.
 */
#include "ui/home/UILoading.h"

#include <string>

#include <nlohmann/json.hpp>

#include "common/Extentions.h"
#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Template.h"

namespace Tavrin {

void UILoading::Show() {
    UIFullPanel::Show();
    // The upper bound is exclusive, so the result is 1, 2 or 3; a 2 sets the trigger "Play2".
    variant_ = engine::Random::Range(1, 4);
    if (engine::Animator* anim = playAnimator.Get()) anim->SetTrigger("Play" + std::to_string(variant_));
}

void UILoading::Show(std::function<void()> action) {
    Show();
    // Showing the panel again during the wait replaces the earlier action, so two quick calls
    // cannot both start a game.
    pending_.Cancel();
    pending_ = Extentions::DelayDoAction(*this, waitingTime, std::move(action));
}

void UILoading::LoadFields(const nlohmann::json& fields, engine::TemplateContext& context) {
    UIFullPanel::LoadFields(fields, context);
    engine::ReadField(fields, "waitingTime", waitingTime);
    context.Link(fields, "playAnimator", playAnimator);
}

}  // namespace Tavrin
