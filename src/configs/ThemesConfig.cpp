/*
 * Answers which picture, effect or animation an obstacle shows, given its kind and layer count.
 * Every kind-based lookup goes through `GetTheme`, which maps unknown kinds to the ice theme, and
 * then asks that theme for its entry. `FromJson` fills the six themes from one object.
 */
#include "configs/ThemesConfig.h"

#include <fmt/format.h>

#include "configs/ConfigJson.h"

namespace Tavrin {

namespace {

constexpr const char* kThemesRecord = "ThemesConfig";

void ReadTheme(const nlohmann::json& j, const char* key, ThemeCfg& theme) {
    const auto* t = ConfigJson::Object(j, kThemesRecord, key);
    // Without an object under `key` the theme keeps the values it already had.
    if (!t) return;
    ConfigJson::Read(*t, kThemesRecord, "lockImages", theme.lockImages);
    ConfigJson::Read(*t, kThemesRecord, "clearEffect", theme.clearEffect);
    ConfigJson::Read(*t, kThemesRecord, "clearEffects", theme.clearEffects);
    ConfigJson::Read(*t, kThemesRecord, "crushAnim", theme.crushAnim);
}

}  // namespace

std::string ThemeCfg::GetClearEffect(int lv) const {
    // Layer counts start at 1; a zero or negative count has no entry of its own.
    if (lv >= 1 && static_cast<size_t>(lv) <= clearEffects.size()) return clearEffects[size_t(lv - 1)];
    // This fallback is silent, unlike the one for lock pictures, since a theme may rely on its
    // single effect for every count.
    return clearEffect;
}

std::string ThemeCfg::GetLockImage(int lv) const {
    if (lv >= 1 && static_cast<size_t>(lv) <= lockImages.size()) return lockImages[size_t(lv - 1)];
    ConfigJson::Warn(kThemesRecord, fmt::format("no lock picture for {} layers", lv));
    return {};
}

const ThemeCfg& ThemesConfig::GetTheme(int kind) const {
    switch (kind) {
        case 1:
            return timboTheme;
        case 2:
            return chainTheme;
        case 3:
            return bubbleTheme;
        case 4:
            return netTheme;
        case 5:
            return leafTheme;
        default:
            return iceTheme;
    }
}

std::string ThemesConfig::GetIceImage(int code) const {
    // Code 23 splits into kind 2 and 3 layers, giving entry 2 of the chain theme. The last digit
    // holds the layers, so a code can express at most 9, and code 20 asks for layer 0, which logs
    // a warning and gives "".
    return GetIceImage(code / 10, code % 10);
}

std::string ThemesConfig::GetIceImage(int kind, int lv) const {
    return GetTheme(kind).GetLockImage(lv);
}

std::string ThemesConfig::GetClearEffect(int kind, int lv) const {
    return GetTheme(kind).GetClearEffect(lv);
}

std::string ThemesConfig::GetCrushAnim(int kind) const {
    return GetTheme(kind).crushAnim;
}

bool ThemesConfig::FromJson(const nlohmann::json& j) {
    // Only a root that isn't an object counts as failure; absent themes still give true.
    if (!j.is_object()) return false;
    ReadTheme(j, "iceTheme", iceTheme);
    ReadTheme(j, "timboTheme", timboTheme);
    ReadTheme(j, "chainTheme", chainTheme);
    ReadTheme(j, "bubbleTheme", bubbleTheme);
    ReadTheme(j, "netTheme", netTheme);
    ReadTheme(j, "leafTheme", leafTheme);
    return true;
}

}  // namespace Tavrin
