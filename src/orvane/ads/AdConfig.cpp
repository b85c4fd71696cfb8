/*
 * Fills the mediation unit identifiers from parsed JSON through the shared field table, refusing
 * anything but an object.
 */
#include "orvane/ads/AdConfig.h"

#include "engine/JsonField.h"

namespace Orvane::Toolkits {

bool AdConfig_Max::FromJson(const nlohmann::json& json) {
    const engine::KeepDefault report("AdConfig_Max");
    if (!report.IsObject(json)) return false;
    engine::ReadFields(json, *this, Fields(), report);
    return true;
}

}  // namespace Orvane::Toolkits
