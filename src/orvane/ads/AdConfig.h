#pragma once
#include <string>
#include <tuple>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"
#include "orvane/localdata/JsonRecord.h"

namespace Orvane::Toolkits {

/// What every ad channel's configuration carries.
struct AdConfig {
    /// Verbose channel logging.
    bool enabledDebug = false;
    /// Not read by the channel.
    std::string AppKey;
};

/// The mediation channel's unit identifiers, loaded by name ("AdConfig_Max", assets/config/). Every value
/// comes from the asset. The channel uses the four Android units; the iOS and new-user ("_NU") units are
/// carried only. An empty app-open unit switches app-open ads off.
struct AdConfig_Max : AdConfig, Tavrin::ScriptableSingleton<AdConfig_Max> {
    std::string Id_Reward_IOS;
    std::string Id_Interstitial_IOS;
    std::string Id_Banner_IOS;
    std::string Id_AppOpen_IOS;
    std::string Id_Reward_IOS_NU;
    std::string Id_Interstitial_IOS_NU;
    std::string Id_Reward_Android;
    std::string Id_Interstitial_Android;
    std::string Id_Banner_Android;
    std::string Id_AppOpen_Android;
    std::string Id_Reward_Android_NU;
    std::string Id_Interstitial_Android_NU;

    const std::string& Id_Reward() const { return Id_Reward_Android; }
    const std::string& Id_Interstitial() const { return Id_Interstitial_Android; }
    const std::string& Id_Banner() const { return Id_Banner_Android; }
    const std::string& Id_AppOpen() const { return Id_AppOpen_Android; }
    const std::string& Id_Reward_NU() const { return Id_Reward_Android_NU; }
    const std::string& Id_Interstitial_NU() const { return Id_Interstitial_Android_NU; }

    static constexpr auto Fields() {
        return std::tuple{Field{"enabledDebug", &AdConfig::enabledDebug},
                          Field{"AppKey", &AdConfig::AppKey},
                          Field{"Id_Reward_IOS", &AdConfig_Max::Id_Reward_IOS},
                          Field{"Id_Interstitial_IOS", &AdConfig_Max::Id_Interstitial_IOS},
                          Field{"Id_Banner_IOS", &AdConfig_Max::Id_Banner_IOS},
                          Field{"Id_AppOpen_IOS", &AdConfig_Max::Id_AppOpen_IOS},
                          Field{"Id_Reward_IOS_NU", &AdConfig_Max::Id_Reward_IOS_NU},
                          Field{"Id_Interstitial_IOS_NU", &AdConfig_Max::Id_Interstitial_IOS_NU},
                          Field{"Id_Reward_Android", &AdConfig_Max::Id_Reward_Android},
                          Field{"Id_Interstitial_Android", &AdConfig_Max::Id_Interstitial_Android},
                          Field{"Id_Banner_Android", &AdConfig_Max::Id_Banner_Android},
                          Field{"Id_AppOpen_Android", &AdConfig_Max::Id_AppOpen_Android},
                          Field{"Id_Reward_Android_NU", &AdConfig_Max::Id_Reward_Android_NU},
                          Field{"Id_Interstitial_Android_NU", &AdConfig_Max::Id_Interstitial_Android_NU}};
    }

    /// Reads the asset (ScriptableSingleton's loader).
    bool FromJson(const nlohmann::json& json);
};

}  // namespace Orvane::Toolkits
