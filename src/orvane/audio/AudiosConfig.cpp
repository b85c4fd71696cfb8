#include "orvane/audio/AudiosConfig.h"

#include "orvane/device/RecordAsset.h"

namespace Tavrin {

bool AudiosConfig::FromJson(const nlohmann::json& json) {
    return ReadRecordAsset(json, *this, "AudiosConfig");
}

}  // namespace Tavrin
