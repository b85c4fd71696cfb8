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

AdSettingInfo AdSettingInfo::FromJson(const nlohmann::json& json) {
    AdSettingInfo info;
    if (!json.is_object()) {
        engine::Log::Warning(std::string("[AdSettingInfo] expected an object, found ") + json.type_name() +
                             ", the defaults are kept.");
        return info;
    }
    ReadSetting(json, "enableBanner", info.enableBanner, "AdSettingInfo");
    ReadSetting(json, "bannerAutoRefresh", info.bannerAutoRefresh, "AdSettingInfo");
    ReadSetting(json, "enableInterstitial", info.enableInterstitial, "AdSettingInfo");
    ReadSetting(json, "enableRewardVideo", info.enableRewardVideo, "AdSettingInfo");
    ReadSetting(json, "enableFocusInterstitial", info.enableFocusInterstitial, "AdSettingInfo");
    ReadSetting(json, "focusInterstitialTime", info.focusInterstitialTime, "AdSettingInfo");
    ReadSetting(json, "protectionValue", info.protectionValue, "AdSettingInfo");
    ReadSetting(json, "adsFrequency", info.adsFrequency, "AdSettingInfo");
    ReadSetting(json, "adsCoolDownTime", info.adsCoolDownTime, "AdSettingInfo");
    return info;
}

}  // namespace Orvane::Toolkits
