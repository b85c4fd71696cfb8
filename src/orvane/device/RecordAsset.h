#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "orvane/localdata/JsonRecord.h"

namespace Tavrin {

/// Reads a configuration asset over `record` (a type with Fields()). Members the file lacks keep their
/// defaults; a member of the wrong kind keeps it too, with a warning naming the asset. Answers false when
/// the asset is not a JSON object, so the caller falls back to the defaults.
template <class T>
bool ReadRecordAsset(const nlohmann::json& json, T& record, const std::string& assetName) {
    if (!json.is_object()) {
        engine::Log::Warning("[" + assetName + "] expected an object, found " +
                             std::string(json.type_name()));
        return false;
    }
    const auto ordered = Orvane::Toolkits::JsonValue::parse(json.dump());
    const Orvane::Toolkits::JsonReadResult result = Orvane::Toolkits::FromJson(ordered, record);
    if (!result.error.empty())
        engine::Log::Warning("[" + assetName + "] " + result.error + ", the default is kept.");
    return result.parsed;
}

}  // namespace Tavrin
