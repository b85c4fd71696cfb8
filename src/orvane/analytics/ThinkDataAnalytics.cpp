/*
 * Pairs argument lists into properties, logs the journey's call points and forwards a finished
 * daily challenge to an installed recorder. ParamsToDict keeps no state, and OnDailyEnd depends on
 * dailyEndRecorder having been set beforehand.
 */
#include "orvane/analytics/ThinkDataAnalytics.h"

#include <set>
#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace Orvane::Toolkits {

AnalyticsProperties ThinkDataAnalytics::ParamsToDict(const AnalyticsArgs& args) {
    // Checked before pairing, so a list of 3 items throws even when its first pair is good.
    if (args.size() % 2 != 0)
        throw std::invalid_argument("the list of " + std::to_string(args.size()) +
                                    " items does not pair names with values");
    AnalyticsProperties properties;
    std::set<std::string> seen;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (!args[i].IsText()) continue;
        // Only text names reach this check; a pair with another kind of name was skipped above and
        // cannot clash.
        if (!seen.insert(args[i].AsText()).second)
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        args[i].AsText());
        properties.emplace_back(args[i].AsText(), args[i + 1]);
    }
    return properties;
}

void ThinkDataInGame::OnThemeLevelStart(int journeyId) {
    engine::Log::Info("[ThinkData] OnThemeLevelStart:" + std::to_string(journeyId));
}

void ThinkDataInGame::OnThemeLevelComplete(int journeyId) {
    engine::Log::Info("[ThinkData] OnThemeLevelComplete:" + std::to_string(journeyId));
}

void ThinkDataInGame::OnThemeComplete(int themeId) {
    engine::Log::Info("[ThinkData] OnThemeComplete:" + std::to_string(themeId));
}

void ThinkDataInGame::OnThemeEnd(int themeId) {
    engine::Log::Info("[ThinkData] OnThemeEnd:" + std::to_string(themeId));
}

void ThinkDataInGame::OnDailyEnd(bool isWin, float progress, bool isRevive, int afterReviveStep) {
    // Without a recorder the report is dropped, not kept for later, since calling an empty
    // std::function would throw.
    if (dailyEndRecorder) dailyEndRecorder(isWin, progress, isRevive, afterReviveStep);
}

}  // namespace Orvane::Toolkits
