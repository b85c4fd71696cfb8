#include "orvane/ads/AdSettingInfo.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "orvane/platform/JsonRead.h"

namespace Orvane::Toolkits {

nlohmann::ordered_json AdSettingInfo::ToJson() const {
    nlohmann::ordered_json j;
    j["enableBanner"] = enableBanner;
    j["bannerAutoRefresh"] = bannerAutoRefresh;
    j["enableInterstitial"] = enableInterstitial;
    j["enableRewardVideo"] = enableRewardVideo;
    j["enableFocusInterstitial"] = enableFocusInterstitial;
    j["focusInterstitialTime"] = FloatToJson(focusInterstitialTime);
    j["protectionValue"] = protectionValue;
    j["adsFrequency"] = adsFrequency;
    j["adsCoolDownTime"] = FloatToJson(adsCoolDownTime);
    return j;
}

namespace {
template <class T>
void Read(const nlohmann::json& j, const char* name, T& field) {
    auto it = j.find(name);
    if (it == j.end()) return;
    std::string error;
    T value{};
    if (JsonTo(*it, value, error))
        field = value;
    else
        engine::Log::Warning(std::string("[AdSettingInfo] ") + name + ": " + error +
                             ", the default is kept.");
}
}  // namespace

AdSettingInfo AdSettingInfo::FromJson(const nlohmann::json& json) {
    AdSettingInfo info;
    if (!json.is_object()) {
        engine::Log::Warning(std::string("[AdSettingInfo] expected an object, found ") + json.type_name() +
                             ", the defaults are kept.");
        return info;
    }
    Read(json, "enableBanner", info.enableBanner);
    Read(json, "bannerAutoRefresh", info.bannerAutoRefresh);
    Read(json, "enableInterstitial", info.enableInterstitial);
    Read(json, "enableRewardVideo", info.enableRewardVideo);
    Read(json, "enableFocusInterstitial", info.enableFocusInterstitial);
    Read(json, "focusInterstitialTime", info.focusInterstitialTime);
    Read(json, "protectionValue", info.protectionValue);
    Read(json, "adsFrequency", info.adsFrequency);
    Read(json, "adsCoolDownTime", info.adsCoolDownTime);
    return info;
}

}  // namespace Orvane::Toolkits
