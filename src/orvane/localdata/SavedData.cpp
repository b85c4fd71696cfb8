#include "orvane/localdata/SavedData.h"

#include "common/storage/Storage.h"
#include "engine/JsonText.h"
#include "orvane/localdata/ObfuscateHelpers.h"

namespace Orvane::Toolkits {

std::string SavedData::decryptedData() const {
    return ObfuscateHelpers::Decode(data);
}

bool SavedData::isValid() const {
    return ObfuscateHelpers::CreateCheck(data) == check;
}

SavedData SavedData::Wrap(const std::string& json) {
    SavedData envelope;
    envelope.data = ObfuscateHelpers::Encode(json);
    envelope.check = ObfuscateHelpers::CreateCheck(envelope.data);
    return envelope;
}

void SavedData::Save(const std::string& json, const std::string& key) {
    Wrap(json).Save(key);
}

void SavedData::Save(const std::string& key) const {
    JsonValue envelope = JsonValue::object();
    envelope["decryptedData"] = decryptedData();
    envelope["data"] = data;
    envelope["check"] = check;
    envelope["isValid"] = isValid();
    auto& storage = Tavrin::Storage::Instance();
    storage.SetString(key, envelope.dump(-1, ' ', false, JsonValue::error_handler_t::replace));
    storage.Save();
}

std::optional<SavedData> SavedData::Load(const std::string& key) {
    auto& storage = Tavrin::Storage::Instance();
    if (!storage.HasKey(key)) return std::nullopt;
    SavedData envelope;
    JsonValue stored;
    std::string error;
    if (!engine::ParseJson(storage.GetString(key, ""), stored, error)) {
        engine::Log::Info(error);
        return std::nullopt;
    }
    try {
        envelope.data = stored.value("data", std::string());
        envelope.check = stored.value("check", std::string());
    } catch (const JsonValue::exception& e) {
        engine::Log::Info(e.what());
        return std::nullopt;
    }
    if (!envelope.isValid()) return std::nullopt;
    return envelope;
}

}  // namespace Orvane::Toolkits
