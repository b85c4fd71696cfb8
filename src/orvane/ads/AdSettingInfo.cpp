/*
 * Writes the ad settings to JSON and reads them back. The two methods share nine key names and
 * list the fields by hand, so a new field must be added to both or it is lost on one side. Reading
 * starts from a default record and lets each member found replace its own default.
 */
#include "orvane/ads/AdSettingInfo.h"

#include <nlohmann/json.hpp>

#include "engine/JsonField.h"
#include "engine/Log.h"
#include "orvane/platform/JsonNumbers.h"

namespace Orvane::Toolkits {

nlohmann::ordered_json AdSettingInfo::ToJson() const {
    // ordered_json keeps insertion order, so the order of these lines is the key order of the
    // output.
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
    // Checked before any field is read: an array, for instance, logs "found array" and yields a
    // whole default record.
    if (!json.is_object()) {
        engine::Log::Warning(std::string("[AdSettingInfo] expected an object, found ") + json.type_name() +
                             ", the defaults are kept.");
        return info;
    }
    const engine::KeepDefault report("AdSettingInfo");
    engine::ReadField(json, "enableBanner", info.enableBanner, report);
    engine::ReadField(json, "bannerAutoRefresh", info.bannerAutoRefresh, report);
    engine::ReadField(json, "enableInterstitial", info.enableInterstitial, report);
    engine::ReadField(json, "enableRewardVideo", info.enableRewardVideo, report);
    engine::ReadField(json, "enableFocusInterstitial", info.enableFocusInterstitial, report);
    engine::ReadField(json, "focusInterstitialTime", info.focusInterstitialTime, report);
    engine::ReadField(json, "protectionValue", info.protectionValue, report);
    engine::ReadField(json, "adsFrequency", info.adsFrequency, report);
    engine::ReadField(json, "adsCoolDownTime", info.adsCoolDownTime, report);
    return info;
}

}  // namespace Orvane::Toolkits
