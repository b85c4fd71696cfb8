/*
 * Resolves a notification's image and cache paths against the resource and data folders, and fills
 * the config from JSON.
 */
#include "orvane/notifications/NotificationConfig.h"

#include "engine/DataDirectory.h"
#include "engine/JsonField.h"
#include "engine/Resources.h"

namespace Orvane {

std::string NotificationConfig::ImageFullPath() const {
    return engine::Resources::Root().value_or("") + "/" + imagePath;
}

std::string NotificationConfig::CacheFullPath() const {
    return engine::DataDirectory::Get() + "/" + cachePath;
}

bool NotificationConfig::FromJson(const nlohmann::json& json) {
    const engine::KeepDefault report("NotificationConfig");
    // Only a value that is not an object gives false; the outcome of reading single fields does
    // not change the result.
    if (!report.IsObject(json)) return false;
    engine::ReadFields(json, *this, Fields(), report);
    return true;
}

}  // namespace Orvane
