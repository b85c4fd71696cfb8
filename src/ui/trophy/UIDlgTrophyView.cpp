/*
 * Shows one month's skeleton figure in a dialog that its button hides; OnCreate connects the
 * button, and SetTrophy swaps the figure's data.
 */
#include "ui/trophy/UIDlgTrophyView.h"

#include <nlohmann/json.hpp>

#include "configs/TrophyConfig.h"
#include "engine/Template.h"

namespace Tavrin {

void UIDlgTrophyView::OnCreate() {
    UIDialog::OnCreate();
    if (engine::Button* b = btnClose.Get()) close_ = b->onClick.Connect([this] { Hide(); });
}

void UIDlgTrophyView::SetTrophy(int year, int month) {
    engine::SkeletonAnimation* figure = trophySkeleton.Get();
    if (!figure) return;
    const std::string data = TrophyConfig::Instance().GetTrophySkeletonData(year, month);
    // Asking for the figure already shown ends here, so its running animation is not restarted.
    if (figure->skeletonData == data) return;
    figure->skeletonData = data;
    // Asked after the new data is set; a figure without "Idle" gets no SetAnimation call.
    if (figure->HasAnimation("Idle")) figure->SetAnimation(0, "Idle", true);
}

void UIDlgTrophyView::LoadFields(const nlohmann::json& f, engine::TemplateContext& context) {
    UIDialog::LoadFields(f, context);
    context.Link(f, "trophySkeleton", trophySkeleton);
    context.Link(f, "btnClose", btnClose);
}

}  // namespace Tavrin
