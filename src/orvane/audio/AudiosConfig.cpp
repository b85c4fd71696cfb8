/*
 * Fills the sound catalogue from JSON, rejecting a root that is not an object before any member is
 * touched.
 */
#include "orvane/audio/AudiosConfig.h"

#include "engine/JsonField.h"

namespace Tavrin {

bool AudiosConfig::FromJson(const nlohmann::json& json) {
    const engine::KeepDefault report("AudiosConfig");
    if (!report.IsObject(json)) return false;
    engine::ReadFields(json, *this, Fields(), report);
    return true;
}

}  // namespace Tavrin
