#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"

namespace Tavrin {

/// A picture slot on a journey map's trunk and the picture revealed there.
struct InsetMap {
    int index = 0;
    std::string sprite;
};

/// The pictures of one journey theme (sprite names).
struct ThemesJourney {
    std::string badgeBg;
    /// Entry n − 1: the picture of badge number n.
    std::vector<std::string> badgeImages;
    /// Entry 0 doubles as the theme's title picture.
    std::vector<InsetMap> insertMaps;

    /// The picture of badge `id` mod 10; "" (logged "BadgeId Error. ID:{0}") when there is none.
    std::string GetBadgeIcon(int id) const;
};

/// The journey themes: entry t − 1 for theme t.
class ThemesJourneyConfig : public ScriptableSingleton<ThemesJourneyConfig> {
  public:
    std::vector<ThemesJourney> themes;

    /// Theme `themeId` (1 … count); any other id logs "ThemeId Error. ID:{0}" and gives the first theme
    /// (an empty one when the list itself is empty).
    const ThemesJourney& GetTheme(int themeId) const;

    bool FromJson(const nlohmann::json& j);
};

}  // namespace Tavrin
