#include "orvane/notifications/NotificationConfig.h"

#include "engine/DataDirectory.h"
#include "engine/Resources.h"
#include "orvane/device/RecordAsset.h"

namespace Orvane {

std::string NotificationConfig::ImageFullPath() const {
    return engine::Resources::Root().value_or("") + "/" + imagePath;
}

std::string NotificationConfig::CacheFullPath() const {
    return engine::DataDirectory::Get() + "/" + cachePath;
}

bool NotificationConfig::FromJson(const nlohmann::json& json) {
    return Tavrin::ReadRecordAsset(json, *this, "NotificationConfig");
}

}  // namespace Orvane
