/*
 * Looks up journey pictures by one-based theme and badge numbers, and loads them from JSON.
 * Position in `themes` is the theme's identity, so loading keeps a place for every entry of the
 * array. Lookups with a bad number log a warning and fall back instead of failing.
 */
#include "configs/ThemesJourneyConfig.h"

#include <fmt/format.h>

#include "configs/ConfigJson.h"
#include "engine/Log.h"

namespace Tavrin {

namespace {
constexpr const char* kThemesJourneyRecord = "ThemesJourneyConfig";
}

std::string ThemesJourney::GetBadgeIcon(int id) const {
    // Only the last digit selects the picture: id 23 gives entry 2, while id 20 gives 0 and ends
    // in the warning.
    const int n = id % 10;
    if (n >= 1 && static_cast<size_t>(n) <= badgeImages.size()) return badgeImages[size_t(n - 1)];
    engine::Log::Warning(fmt::format("BadgeId Error. ID:{}", id));
    return {};
}

const ThemesJourney& ThemesJourneyConfig::GetTheme(int themeId) const {
    if (themeId >= 1 && static_cast<size_t>(themeId) <= themes.size()) return themes[size_t(themeId - 1)];
    engine::Log::Warning(fmt::format("ThemeId Error. ID:{}", themeId));
    if (!themes.empty()) return themes.front();
    // The function returns a reference, so the empty theme has to be static to outlive the call.
    static const ThemesJourney empty;
    return empty;
}

bool ThemesJourneyConfig::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return false;
    const auto* list = ConfigJson::Array(j, kThemesJourneyRecord, "themes");
    // No usable list still counts as success and leaves `themes` untouched.
    if (!list) return true;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        ThemesJourney t;
        // A broken theme still takes its place: themes are addressed by position.
        if (!e.is_object()) {
            ConfigJson::Warn(kThemesJourneyRecord, fmt::format("themes entry {} is not an object", i));
            themes.push_back(std::move(t));
            continue;
        }
        ConfigJson::Read(e, kThemesJourneyRecord, "badgeBg", t.badgeBg);
        ConfigJson::Read(e, kThemesJourneyRecord, "badgeImages", t.badgeImages);
        if (const auto* maps = ConfigJson::Array(e, kThemesJourneyRecord, "insertMaps")) {
            for (const auto& m : *maps) {
                InsetMap inset;
                if (!m.is_object()) {
                    ConfigJson::Warn(kThemesJourneyRecord,
                                     fmt::format("an insertMaps entry of theme {} is not an object", i + 1));
                    // Unlike a broken theme, a broken map entry is dropped, so the ones after it
                    // move up a place. The warning names the theme by its one-based number,
                    // whereas the warning for a broken theme gives the zero-based position.
                    continue;
                }
                ConfigJson::Read(m, kThemesJourneyRecord, "index", inset.index);
                ConfigJson::Read(m, kThemesJourneyRecord, "sprite", inset.sprite);
                t.insertMaps.push_back(std::move(inset));
            }
        }
        themes.push_back(std::move(t));
    }
    return true;
}

}  // namespace Tavrin
