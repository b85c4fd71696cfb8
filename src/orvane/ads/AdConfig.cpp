#include "orvane/ads/AdConfig.h"

#include "orvane/device/RecordAsset.h"

namespace Orvane::Toolkits {

bool AdConfig_Max::FromJson(const nlohmann::json& json) {
    return Tavrin::ReadRecordAsset(json, *this, "AdConfig_Max");
}

}  // namespace Orvane::Toolkits
