#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"

namespace Tavrin {

/// The look of one obstacle kind. Pictures are sprite names, effects template names; "" is none.
struct ThemeCfg {
    /// Entry n − 1: the picture for n remaining layers.
    std::vector<std::string> lockImages;
    /// Layer-removal effect when `clearEffects` has no entry for the count.
    std::string clearEffect;
    /// Entry n − 1: the effect of removing a layer while n layers were left before it.
    std::vector<std::string> clearEffects;
    /// Played when the last layer goes.
    std::string crushAnim;

    std::string GetClearEffect(int lv) const;
    /// `lockImages[lv − 1]`, or "" (logged) when the list has no such entry.
    std::string GetLockImage(int lv) const;
};

/// The obstacle themes, one per kind (Ice = 0 … Leaf = 5), in that order.
class ThemesConfig : public ScriptableSingleton<ThemesConfig> {
  public:
    ThemeCfg iceTheme;
    ThemeCfg timboTheme;
    ThemeCfg chainTheme;
    ThemeCfg bubbleTheme;
    ThemeCfg netTheme;
    ThemeCfg leafTheme;

    /// Kinds 1 … 5 give their own theme; any other value (0 included) the ice theme.
    const ThemeCfg& GetTheme(int kind) const;
    /// From an obstacle code (kind × 10 + layers).
    std::string GetIceImage(int code) const;
    std::string GetIceImage(int kind, int lv) const;
    std::string GetClearEffect(int kind, int lv) const;
    std::string GetCrushAnim(int kind) const;

    bool FromJson(const nlohmann::json& j);
};

}  // namespace Tavrin
