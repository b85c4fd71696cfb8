/*
 * Reads single fields out of JSON objects for the config records and reports bad values as
 * warnings instead of throwing. Each reader first looks the key up through Field, then checks the
 * kind, and writes its output only once the value is accepted. The list readers go through Array
 * for both steps and afterwards judge each element by itself. A false result therefore means that
 * the caller's value is untouched, whether the key was absent (silent) or of the wrong kind
 * (logged).
 */
#include "configs/ConfigJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace Tavrin::ConfigJson {

namespace {

// The returned pointer leads into `j`, so it must not outlive that document. A `j` that is not an
// object counts as having no fields.
const nlohmann::json* Field(const nlohmann::json& j, std::string_view key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(std::string(key));
    return it == j.end() ? nullptr : &*it;
}

// Always false, so that a reader can log and fail in one return statement.
bool WrongKind(std::string_view record, std::string_view key, std::string_view wanted) {
    Warn(record, fmt::format("field '{}' must be {}", key, wanted));
    return false;
}

}  // namespace

void Warn(std::string_view record, std::string_view text) {
    engine::Log::Warning(fmt::format("[{}] {}", record, text));
}

bool Read(const nlohmann::json& j, std::string_view record, std::string_view key, int& out) {
    const auto* v = Field(j, key);
    if (!v) return false;
    // A number written with a fraction, such as 3.0, is stored as floating point and is refused
    // here.
    if (!v->is_number_integer()) return WrongKind(record, key, "an integer");
    out = v->get<int>();
    return true;
}

bool Read(const nlohmann::json& j, std::string_view record, std::string_view key, std::string& out) {
    const auto* v = Field(j, key);
    if (!v) return false;
    // An unassigned picture or effect is written as null by the authoring tools.
    if (v->is_null()) {
        // Null counts as a successful read of "", so it replaces a default, unlike a missing key.
        out.clear();
        return true;
    }
    if (!v->is_string()) return WrongKind(record, key, "a string");
    out = v->get<std::string>();
    return true;
}

bool Read(const nlohmann::json& j, std::string_view record, std::string_view key, engine::Color& out) {
    const auto* v = Field(j, key);
    if (!v) return false;
    if (v->is_string()) {
        // Parsed into a local first, so a malformed string cannot leave a half-written colour in
        // `out`.
        engine::Color c;
        if (engine::Color::FromHex(v->get<std::string>().c_str(), c)) {
            out = c;
            return true;
        }
        return WrongKind(record, key, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque colour; four parts overwrite it.
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_number()) return WrongKind(record, key, "a colour [r, g, b(, a)]");
            parts[i] = (*v)[i].get<float>();
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    // Reached by other kinds and by arrays whose length is neither 3 nor 4.
    return WrongKind(record, key, "a colour");
}

bool Read(const nlohmann::json& j, std::string_view record, std::string_view key,
          std::vector<std::string>& out) {
    const auto* v = Array(j, record, key);
    if (!v) return false;
    // Cleared only after the list is known to exist, so a missing key keeps the default list while
    // an empty array empties it.
    out.clear();
    for (const auto& e : *v) {
        if (e.is_string()) {
            out.push_back(e.get<std::string>());
        } else {
            // Null is an accepted blank and stays silent: ["a", null, 5] gives "a", "", "" with
            // one warning, for the 5.
            if (!e.is_null()) Warn(record, fmt::format("field '{}' holds a value that is not a string", key));
            out.emplace_back();
        }
    }
    return true;
}

bool Read(const nlohmann::json& j, std::string_view record, std::string_view key, std::vector<int>& out) {
    const auto* v = Array(j, record, key);
    if (!v) return false;
    out.clear();
    for (const auto& e : *v) {
        // Skipped elements close the gap: [1, "x", 3] gives {1, 3}, so later positions shift down.
        if (e.is_number_integer())
            out.push_back(e.get<int>());
        else
            Warn(record, fmt::format("field '{}' holds a value that is not an integer", key));
    }
    return true;
}

const nlohmann::json* Array(const nlohmann::json& j, std::string_view record, std::string_view key) {
    const auto* v = Field(j, key);
    if (!v) return nullptr;
    // A null value is no array either: it is logged and the caller sees the same null pointer as
    // for a missing key.
    if (!v->is_array()) {
        WrongKind(record, key, "a list");
        return nullptr;
    }
    return v;
}

const nlohmann::json* Object(const nlohmann::json& j, std::string_view record, std::string_view key) {
    const auto* v = Field(j, key);
    if (!v) return nullptr;
    if (!v->is_object()) {
        WrongKind(record, key, "an object");
        return nullptr;
    }
    return v;
}

}  // namespace Tavrin::ConfigJson
