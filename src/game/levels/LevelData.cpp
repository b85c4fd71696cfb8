/*
 * Moves level records between JSON and LevelData. Parse turns text into a JSON value and hands it
 * to FromJson, which fills a fresh record and answers nullopt at the first member it can't accept,
 * so a caller never gets a half-read level. ToJson builds the output and ToJsonText dumps it.
 * Array lengths and code ranges are not checked here.
 */
#include "game/levels/LevelData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

namespace Tavrin {

namespace {

bool ReadInt(const nlohmann::json& value, int& out) {
    if (value.is_number_integer()) {
        const auto v = value.get<int64_t>();
        // The range test precedes the cast, so 2147483648 is refused instead of being narrowed to
        // a negative number.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

// On failure `out` keeps the items read so far, so callers must discard it.
bool ReadInts(const nlohmann::json& value, std::vector<int>& out) {
    if (!value.is_array()) return false;
    out.clear();
    out.reserve(value.size());
    for (const auto& item : value) {
        int v = 0;
        if (!ReadInt(item, v)) return false;
        out.push_back(v);
    }
    return true;
}

// An absent or null member stays absent; anything else must be an integer array.
bool ReadOptionalInts(const nlohmann::json& object, const char* name, std::optional<std::vector<int>>& out) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    // Reading into a local leaves `out` untouched when an item is refused.
    std::vector<int> values;
    if (!ReadInts(*it, values)) return false;
    out = std::move(values);
    return true;
}

}  // namespace

std::optional<LevelData> LevelData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    LevelData level;
    const auto id = json.find("LevelID");
    if (id == json.end() || !ReadInt(*id, level.LevelID)) return std::nullopt;
    const auto blocks = json.find("Blocks");
    if (blocks == json.end() || !ReadInts(*blocks, level.Blocks)) return std::nullopt;
    // An absent BoardSize keeps the default 8, but a null one fails, unlike the optional arrays.
    if (const auto size = json.find("BoardSize"); size != json.end()) {
        if (!ReadInt(*size, level.BoardSize)) return std::nullopt;
    }
    if (!ReadOptionalInts(json, "Pops", level.Pops) || !ReadOptionalInts(json, "Ices", level.Ices) ||
        !ReadOptionalInts(json, "Shapes", level.Shapes))
        return std::nullopt;
    return level;
}

std::optional<LevelData> LevelData::Parse(std::string_view text) {
    nlohmann::json json;
    std::string error;
    if (!engine::ParseJson(text, json, error)) return std::nullopt;
    return FromJson(json);
}

nlohmann::ordered_json LevelData::ToJson() const {
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // text.
    nlohmann::ordered_json json;
    json["LevelID"] = LevelID;
    json["BoardSize"] = BoardSize;
    if (Pops) json["Pops"] = *Pops;
    json["Blocks"] = Blocks;
    if (Ices) json["Ices"] = *Ices;
    if (Shapes) json["Shapes"] = *Shapes;
    return json;
}

std::string LevelData::ToJsonText() const {
    return ToJson().dump();
}

}  // namespace Tavrin
