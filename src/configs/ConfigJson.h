#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace Tavrin::ConfigJson {

// Lenient readers for the authored records: a missing key leaves `out` alone, a value of the wrong kind
// is logged as "[<record>] field '<key>' …" and leaves it alone too, so one bad field never costs the
// rest of the record.

bool Read(const nlohmann::json& j, std::string_view record, std::string_view key, int& out);
bool Read(const nlohmann::json& j, std::string_view record, std::string_view key, std::string& out);
/// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with parts from 0 to 1.
bool Read(const nlohmann::json& j, std::string_view record, std::string_view key, engine::Color& out);
/// An array of strings; non-string elements are logged and read as "" (keeping the positions, which
/// the lookups index by).
bool Read(const nlohmann::json& j, std::string_view record, std::string_view key,
          std::vector<std::string>& out);
/// An array of integers; other elements are logged and skipped.
bool Read(const nlohmann::json& j, std::string_view record, std::string_view key, std::vector<int>& out);

/// The array under `key`, or null (logged when present but not an array).
const nlohmann::json* Array(const nlohmann::json& j, std::string_view record, std::string_view key);
/// The object under `key`, or null (logged when present but not an object).
const nlohmann::json* Object(const nlohmann::json& j, std::string_view record, std::string_view key);

/// Logs "[<record>] <text>" as a warning.
void Warn(std::string_view record, std::string_view text);

}  // namespace Tavrin::ConfigJson
