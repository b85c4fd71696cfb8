#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"

namespace Tavrin {

/// The monthly trophies: pictures (sprite names) and animations (skeleton data names), entry m − 1 for
/// month m. The "2" lists serve the year 2024, the others every other year.
class TrophyConfig : public ScriptableSingleton<TrophyConfig> {
  public:
    std::vector<std::string> Sprites;
    std::vector<std::string> Sprites2;
    std::vector<std::string> SkeletonDatas;
    std::vector<std::string> SkeletonDatas2;
    /// Where the authoring tool found the pictures; nothing reads it.
    std::string Folder;

    /// Entry `month` − 1 when in range, else entry 0, else "" (an empty list).
    std::string GetTrophy(int year, int month) const;
    std::string GetTrophySkeletonData(int year, int month) const;

    bool FromJson(const nlohmann::json& j);
};

}  // namespace Tavrin
