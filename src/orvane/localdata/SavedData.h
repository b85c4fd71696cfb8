#pragma once
#include <optional>
#include <string>

#include "engine/Log.h"
#include "orvane/localdata/JsonRecord.h"

namespace Orvane::Toolkits {

/// The envelope a whole record is stored in: the Base64 of the record's JSON beside a check string of
/// that Base64 text. The preference-store string under the record's key is
///     {"decryptedData":"<record JSON>","data":"<Base64>","check":"<64 hex digits>","isValid":true}
/// of which only "data" and "check" are read back. A record whose check does not match is treated as
/// absent; the owner then starts from a fresh record and its next save replaces the bad text (nothing
/// is deleted here).
///
/// Characters outside ASCII in a record become "?" in the stored form. Every save flushes the store.
/// Nothing here throws.
class SavedData {
  public:
    /// Base64 of the record's JSON.
    std::string data;
    /// Check string of `data`.
    std::string check;

    /// The record's JSON, decoded from `data`.
    std::string decryptedData() const;
    /// Whether the check string of `data` is exactly `check` (case matters).
    bool isValid() const;

    /// Stores the record under `key`.
    template <JsonRecordType T>
    static void Save(const T& obj, const std::string& key) {
        std::string& json = ScratchText();
        json.clear();
        AppendJsonText(json, obj);
        Save(json, key);
    }
    /// Stores a record whose JSON text is at hand.
    static void Save(const std::string& json, const std::string& key);
    /// Stores this envelope as it is.
    void Save(const std::string& key) const;

    /// The envelope under `key`, or nothing when there is none, it cannot be read (logged) or its check
    /// does not match.
    static std::optional<SavedData> Load(const std::string& key);
    /// The record under `key`, or nothing (as above, and when the record's JSON is not an object).
    /// Members the JSON lacks, or holds in another type, keep T's defaults.
    template <class T>
    static std::optional<T> Load(const std::string& key) {
        auto envelope = Load(key);
        if (!envelope) return std::nullopt;
        JsonReadResult result;
        auto record = FromJsonText<T>(envelope->decryptedData(), &result);
        if (!record && !result.error.empty()) engine::Log::Info(result.error);
        return record;
    }

    /// The envelope built for a record's JSON text.
    static SavedData Wrap(const std::string& json);

  private:
    /// A buffer for the record's text, kept from one save to the next (saves come one at a time, on the
    /// main thread) so that a save does not allocate it afresh.
    static std::string& ScratchText();
    /// Wrap for JSON text already made ASCII.
    static SavedData WrapAscii(const std::string& asciiJson);
    /// Writes the stored form with its two derived members as given, and flushes.
    void Store(const std::string& key, const std::string& plainJson, bool valid) const;
};

}  // namespace Orvane::Toolkits
