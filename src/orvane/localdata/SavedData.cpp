/*
 * Builds the stored envelope of a record and reads it back. Saving reduces the JSON to ASCII,
 * encodes it as Base64, makes the check over that Base64 text and writes both beside the plain
 * JSON. Loading parses the stored text and hands the envelope on only when a fresh check of its
 * data equals the stored one.
 */
#include "orvane/localdata/SavedData.h"

#include "common/storage/Storage.h"
#include "engine/JsonText.h"
#include "orvane/localdata/ObfuscateHelpers.h"
#include "orvane/localdata/TextCoding.h"

namespace Orvane::Toolkits {

std::string SavedData::decryptedData() const {
    return ObfuscateHelpers::Decode(data);
}

bool SavedData::isValid() const {
    return ObfuscateHelpers::CreateCheck(data) == check;
}

SavedData SavedData::Wrap(const std::string& json) {
    return WrapAscii(TextCoding::ToAscii(json));
}

SavedData SavedData::WrapAscii(const std::string& asciiJson) {
    SavedData envelope;
    envelope.data = TextCoding::Base64Encode(asciiJson);
    envelope.check = ObfuscateHelpers::CreateCheck(envelope.data);
    return envelope;
}

// The record's own JSON is at hand here and its check was just made: the stored form's "decryptedData"
// and "isValid" come from them, not from decoding and checking again.
void SavedData::Save(const std::string& json, const std::string& key) {
    if (TextCoding::IsAscii(json)) {
        WrapAscii(json).Store(key, json, true);
        return;
    }
    // The plain member must equal what decoding the Base64 gives, so the reduced text goes into
    // both: "Zoë" is stored as "Zo?" in each.
    const std::string ascii = TextCoding::ToAscii(json);
    WrapAscii(ascii).Store(key, ascii, true);
}

std::string& SavedData::ScratchText() {
    thread_local std::string text;
    return text;
}

void SavedData::Save(const std::string& key) const {
    Store(key, decryptedData(), isValid());
}

void SavedData::Store(const std::string& key, const std::string& plainJson, bool valid) const {
    // The store keeps a copy of its own: the envelope's buffer is kept for the next save.
    thread_local std::string envelope;
    envelope.clear();
    // Room for the plain text, a quarter more for the backslashes its quotes need, the two encoded
    // members, and at most 57 characters of fixed names and punctuation. Text that needs more
    // escaping only makes the string grow.
    envelope.reserve(plainJson.size() + plainJson.size() / 4 + data.size() + check.size() + 64);
    envelope += R"({"decryptedData":)";
    json_detail::AppendString(envelope, plainJson);
    envelope += R"(,"data":)";
    json_detail::AppendString(envelope, data);
    envelope += R"(,"check":)";
    json_detail::AppendString(envelope, check);
    envelope += valid ? R"(,"isValid":true})" : R"(,"isValid":false})";
    auto& storage = Tavrin::Storage::Instance();
    storage.SetString(key, envelope);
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
    // A missing member gives the empty default, but value() throws when the top value is not an
    // object or the member is not a string.
    try {
        envelope.data = stored.value("data", std::string());
        envelope.check = stored.value("check", std::string());
    } catch (const JsonValue::exception& e) {
        engine::Log::Info(e.what());
        return std::nullopt;
    }
    // A missing check ends here too: CreateCheck returns 64 digits, which cannot equal an empty
    // string.
    if (!envelope.isValid()) return std::nullopt;
    return envelope;
}

}  // namespace Orvane::Toolkits
