#pragma once
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/ScriptableSingleton.h"
#include "orvane/localdata/JsonRecord.h"

namespace Orvane {

/// The notification component's settings, loaded by name ("NotificationConfig", assets/config/) on
/// first use.
struct NotificationConfig : Tavrin::ScriptableSingleton<NotificationConfig> {
    /// Folder of the built-in pictures inside the read-only assets folder.
    std::string imagePath;
    /// Built-in picture file names.
    std::vector<std::string> images;
    /// Cache folder inside the writable data folder.
    std::string cachePath;
    /// The notification channel.
    std::string channelId = "Normal";

    /// Assets folder + "/" + imagePath.
    std::string ImageFullPath() const;
    /// Data folder + "/" + cachePath.
    std::string CacheFullPath() const;

    static constexpr auto Fields() {
        return std::tuple{Toolkits::Field{"imagePath", &NotificationConfig::imagePath},
                          Toolkits::Field{"images", &NotificationConfig::images},
                          Toolkits::Field{"cachePath", &NotificationConfig::cachePath},
                          Toolkits::Field{"channelId", &NotificationConfig::channelId}};
    }
    bool FromJson(const nlohmann::json& json);
};

}  // namespace Orvane
