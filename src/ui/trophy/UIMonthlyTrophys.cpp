/*
 * Fills a year page by joining the player's finished months with the configured picture of each
 * month and handing both to the page's items.
 */
#include "ui/trophy/UIMonthlyTrophys.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "configs/TrophyConfig.h"
#include "engine/Template.h"
#include "game/core/GameGloble.h"
#include "game/data/DailyTaskData.h"

namespace Tavrin {

void UIMonthlyTrophys::UpdateTrophys(int year) {
    const std::vector<int> owned = GameGloble::dailyTaskData().GetFinishedMonths(year);
    const TrophyConfig& config = TrophyConfig::Instance();
    // Months count from 1 and list entries from 0, so March (3) fills entry 2. A shorter list ends
    // the loop early, and entries after the twelfth are left alone.
    for (int month = 1; month <= 12 && month <= int(lstTrophies.size()); ++month) {
        UITrophyItem* item = lstTrophies[size_t(month - 1)].Get();
        if (!item) continue;
        const bool isOwned = std::find(owned.begin(), owned.end(), month) != owned.end();
        item->SetData(year, month, config.GetTrophy(year, month), isOwned);
    }
}

void UIMonthlyTrophys::Load(UIMonthlyTrophys& page, const nlohmann::json& f,
                            engine::TemplateContext& context) {
    context.LinkList(f, "lstTrophies", page.lstTrophies);
}

}  // namespace Tavrin
