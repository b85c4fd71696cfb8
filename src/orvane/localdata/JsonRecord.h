#pragma once
// Records declare their stored members once, and both JSON directions come from that declaration, so a
// name or an order can never differ between save and load:
//
//     struct DailyRecord {
//         int winCount = 0;
//         std::map<std::string, bool> wonDays;
//         engine::DateTime lastPlay;
//         static constexpr auto Fields() {
//             return std::tuple{Field{"winCount", &DailyRecord::winCount},
//                               Field{"wonDays", &DailyRecord::wonDays},
//                               Field{"lastPlay", &DailyRecord::lastPlay}};
//         }
//     };
//     std::string text = ToJsonText(record);          // {"winCount":3,"wonDays":{...},"lastPlay":"..."}
//     std::optional<DailyRecord> back = FromJsonText<DailyRecord>(text);
//
// The written form is compact JSON with members in declaration order, the same bytes the general JSON
// writer makes of the same values (a player's saves never change form), written straight into text. Maps are
// objects (integer and enum keys as their decimal text), lists are arrays, enums their integer, date-times
// ISO 8601 local text ("2024-03-05T14:07:09", milliseconds only when there are some), nested records objects.
//
// Reading is forgiving, because what it reads comes from old builds, hand-edited files and remote
// operators: a missing member keeps the value it already has (the record's default when reading into a
// fresh record), unknown members are ignored, and a member of the wrong type keeps its value too; that is
// reported in JsonReadResult::error rather than thrown, so the caller decides whether it matters. A
// list element of the wrong type becomes a default element, so positions in the list are kept.
// Nothing here throws.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DateTime.h"
#include "engine/JsonText.h"

namespace Orvane::Toolkits {

/// JSON that keeps members in the order they were added.
using JsonValue = nlohmann::ordered_json;

/// A stored member: its JSON name and the data member behind it.
template <class Record, class Member>
struct Field {
    std::string_view name;
    Member Record::*member;
};
template <class Record, class Member>
Field(const char*, Member Record::*) -> Field<Record, Member>;

/// A value worked out from the record: written under its name, skipped when read.
template <class Record, class Result>
struct Computed {
    std::string_view name;
    Result (Record::*getter)() const;
};
template <class Record, class Result>
Computed(const char*, Result (Record::*)() const) -> Computed<Record, Result>;

/// A record is a type with a static Fields() returning a tuple of Field / Computed.
template <class T>
concept JsonRecordType = requires {
    T::Fields();
};

/// What reading found. `parsed` is false when the text was not JSON or the top value was not of the
/// asked kind (an object for a record); `error` names the first problem (parse error or mismatched
/// member), empty when everything read cleanly.
struct JsonReadResult {
    bool parsed = true;
    std::string error;

    bool ok() const { return parsed && error.empty(); }
    explicit operator bool() const { return ok(); }
    void Problem(std::string text) {
        if (error.empty()) error = std::move(text);
    }
};

/// ISO 8601 local text: "yyyy-MM-ddTHH:mm:ss", then ".fff" without trailing zeros when there are
/// milliseconds.
std::string FormatIsoDateTime(const engine::DateTime& value);
/// Reads "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss[.fraction]]" (a space may stand for the "T"), with an
/// optional "Z" or "+hh:mm"/"-hh:mm" suffix. The suffix is accepted and ignored: the wall time as
/// written is kept, which is what a local date-time written by us means.
std::optional<engine::DateTime> ParseIsoDateTime(std::string_view text);

namespace json_detail {
/// The float's shortest decimal form as a double, so 0.1f is written as 0.1, not 0.10000000149011612.
double FloatForJson(float value);
/// The JSON string of `text`, quoted and escaped; text that is not valid UTF-8 gets replacement
/// characters.
void AppendString(std::string& out, std::string_view text);
/// The JSON number of `value` ("null" for a NaN or an infinity).
void AppendDouble(std::string& out, double value);
void AppendIsoDateTime(std::string& out, const engine::DateTime& value);
/// Compact text of a JSON value held as such.
void AppendJson(std::string& out, const JsonValue& value);
template <class V>
void AppendInteger(std::string& out, V value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}
std::string Mismatch(const std::string& path, const char* expected, const JsonValue& found);
inline std::string Join(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}
}  // namespace json_detail

/// How one C++ type is written and read. Specialise it for a type of your own; Append writes the
/// value's compact JSON text at the end of `out`; Read returns false and leaves `out` as it was when the
/// JSON value does not fit.
template <class V>
struct JsonCodec;

template <>
struct JsonCodec<bool> {
    static void Append(std::string& out, bool v) { out += v ? "true" : "false"; }
    static bool Read(const JsonValue& j, bool& out, JsonReadResult& result, const std::string& path) {
        if (j.is_boolean()) {
            out = j.get<bool>();
        } else if (j.is_number_integer()) {
            out = j.get<int64_t>() != 0;
        } else {
            result.Problem(json_detail::Mismatch(path, "a boolean", j));
            return false;
        }
        return true;
    }
};

template <class V>
requires(std::is_integral_v<V> && !std::is_same_v<V, bool>) struct JsonCodec<V> {
    static void Append(std::string& out, V v) { json_detail::AppendInteger(out, v); }
    static bool Read(const JsonValue& j, V& out, JsonReadResult& result, const std::string& path) {
        constexpr auto kMax = static_cast<uint64_t>(std::numeric_limits<V>::max());
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u <= kMax) return out = static_cast<V>(u), true;
        } else if (j.is_number_integer()) {
            const auto i = j.get<int64_t>();
            const bool fits =
                i < 0 ? std::is_signed_v<V> && i >= static_cast<int64_t>(std::numeric_limits<V>::min())
                      : static_cast<uint64_t>(i) <= kMax;
            if (fits) return out = static_cast<V>(i), true;
        } else if (j.is_number_float()) {
            // 5.0 is an integer that went through a float somewhere; 5.5 is not.
            const double d = j.get<double>();
            if (std::trunc(d) == d && d >= double(std::numeric_limits<V>::min()) &&
                d < double(std::numeric_limits<V>::max()) + 1.0)
                return out = static_cast<V>(d), true;
        }
        result.Problem(json_detail::Mismatch(path, "an integer in range", j));
        return false;
    }
};

template <class V>
requires std::is_floating_point_v<V>
struct JsonCodec<V> {
    static void Append(std::string& out, V v) {
        if constexpr (std::is_same_v<V, float>)
            json_detail::AppendDouble(out, json_detail::FloatForJson(v));
        else
            json_detail::AppendDouble(out, static_cast<double>(v));
    }
    static bool Read(const JsonValue& j, V& out, JsonReadResult& result, const std::string& path) {
        if (!j.is_number()) {
            result.Problem(json_detail::Mismatch(path, "a number", j));
            return false;
        }
        out = static_cast<V>(j.get<double>());
        return true;
    }
};

template <class V>
requires std::is_enum_v<V>
struct JsonCodec<V> {
    using Underlying = std::underlying_type_t<V>;
    static void Append(std::string& out, V v) {
        JsonCodec<Underlying>::Append(out, static_cast<Underlying>(v));
    }
    static bool Read(const JsonValue& j, V& out, JsonReadResult& result, const std::string& path) {
        Underlying raw{};
        if (!JsonCodec<Underlying>::Read(j, raw, result, path)) return false;
        out = static_cast<V>(raw);
        return true;
    }
};

template <>
struct JsonCodec<std::string> {
    static void Append(std::string& out, const std::string& v) { json_detail::AppendString(out, v); }
    static bool Read(const JsonValue& j, std::string& out, JsonReadResult& result, const std::string& path) {
        if (j.is_string()) return out = j.get<std::string>(), true;
        if (j.is_null()) return true;
        result.Problem(json_detail::Mismatch(path, "a string", j));
        return false;
    }
};

template <>
struct JsonCodec<engine::DateTime> {
    static void Append(std::string& out, const engine::DateTime& v) {
        out += '"';
        json_detail::AppendIsoDateTime(out, v);
        out += '"';
    }
    static bool Read(const JsonValue& j, engine::DateTime& out, JsonReadResult& result,
                     const std::string& path) {
        if (j.is_string()) {
            if (auto parsed = ParseIsoDateTime(j.get_ref<const std::string&>())) return out = *parsed, true;
        }
        result.Problem(json_detail::Mismatch(path, "an ISO 8601 date-time", j));
        return false;
    }
};

template <>
struct JsonCodec<JsonValue> {
    static void Append(std::string& out, const JsonValue& v) { json_detail::AppendJson(out, v); }
    static bool Read(const JsonValue& j, JsonValue& out, JsonReadResult&, const std::string&) {
        out = j;
        return true;
    }
};

template <class E, class A>
struct JsonCodec<std::vector<E, A>> {
    static void Append(std::string& out, const std::vector<E, A>& list) {
        out += '[';
        for (size_t i = 0; i < list.size(); ++i) {
            if (i > 0) out += ',';
            JsonCodec<E>::Append(out, list[i]);
        }
        out += ']';
    }
    static bool Read(const JsonValue& j, std::vector<E, A>& out, JsonReadResult& result,
                     const std::string& path) {
        if (j.is_null()) return true;
        if (!j.is_array()) {
            result.Problem(json_detail::Mismatch(path, "an array", j));
            return false;
        }
        std::vector<E, A> list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            E element{};
            JsonCodec<E>::Read(j[i], element, result, path + "[" + std::to_string(i) + "]");
            list.push_back(std::move(element));
        }
        out = std::move(list);
        return true;
    }
};

/// Map keys: JSON member names are text, so numbers and enums go by their decimal text. Append writes
/// the quoted member name.
template <class K>
struct JsonKey;
template <>
struct JsonKey<std::string> {
    static void Append(std::string& out, const std::string& k) { json_detail::AppendString(out, k); }
    static bool Read(const std::string& text, std::string& out) { return out = text, true; }
};
template <class K>
requires(std::is_integral_v<K> && !std::is_same_v<K, bool>) struct JsonKey<K> {
    static void Append(std::string& out, K k) {
        out += '"';
        json_detail::AppendInteger(out, k);
        out += '"';
    }
    static bool Read(const std::string& text, K& out) {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, out);
        return ec == std::errc() && ptr == end;
    }
};
template <class K>
requires std::is_enum_v<K>
struct JsonKey<K> {
    using Underlying = std::underlying_type_t<K>;
    static void Append(std::string& out, K k) {
        JsonKey<Underlying>::Append(out, static_cast<Underlying>(k));
    }
    static bool Read(const std::string& text, K& out) {
        Underlying raw{};
        if (!JsonKey<Underlying>::Read(text, raw)) return false;
        out = static_cast<K>(raw);
        return true;
    }
};

template <class K, class V, class C, class A>
struct JsonCodec<std::map<K, V, C, A>> {
    using Map = std::map<K, V, C, A>;
    static void Append(std::string& out, const Map& map) {
        out += '{';
        bool first = true;
        for (const auto& [k, v] : map) {
            if (!first) out += ',';
            first = false;
            JsonKey<K>::Append(out, k);
            out += ':';
            JsonCodec<V>::Append(out, v);
        }
        out += '}';
    }
    static bool Read(const JsonValue& j, Map& out, JsonReadResult& result, const std::string& path) {
        if (j.is_null()) return true;
        if (!j.is_object()) {
            result.Problem(json_detail::Mismatch(path, "an object", j));
            return false;
        }
        Map map;
        for (const auto& [name, item] : j.items()) {
            K k{};
            if (!JsonKey<K>::Read(name, k)) {
                result.Problem(path + ": key \"" + name + "\" does not fit the map");
                continue;
            }
            V v{};
            JsonCodec<V>::Read(item, v, result, path + "[\"" + name + "\"]");
            map.insert_or_assign(std::move(k), std::move(v));
        }
        out = std::move(map);
        return true;
    }
};

template <class V>
struct JsonCodec<std::optional<V>> {
    static void Append(std::string& out, const std::optional<V>& v) {
        if (v)
            JsonCodec<V>::Append(out, *v);
        else
            out += "null";
    }
    static bool Read(const JsonValue& j, std::optional<V>& out, JsonReadResult& result,
                     const std::string& path) {
        if (j.is_null()) return out.reset(), true;
        V v = out.value_or(V{});
        if (!JsonCodec<V>::Read(j, v, result, path)) return false;
        out = std::move(v);
        return true;
    }
};

template <JsonRecordType R>
struct JsonCodec<R> {
    // Member names must differ within a record: the text has each member once, in declaration order.
    static void Append(std::string& out, const R& record) {
        out += '{';
        bool first = true;
        std::apply([&](const auto&... field) { (AppendMember(out, first, record, field), ...); },
                   R::Fields());
        out += '}';
    }
    static bool Read(const JsonValue& j, R& record, JsonReadResult& result, const std::string& path) {
        if (j.is_null()) return true;
        if (!j.is_object()) {
            result.Problem(json_detail::Mismatch(path, "an object", j));
            return false;
        }
        std::apply([&](const auto&... field) { (ReadMember(j, record, field, result, path), ...); },
                   R::Fields());
        return true;
    }

  private:
    static void AppendName(std::string& out, bool& first, std::string_view name) {
        if (!first) out += ',';
        first = false;
        json_detail::AppendString(out, name);
        out += ':';
    }
    template <class Owner, class M>
    static void AppendMember(std::string& out, bool& first, const R& record, const Field<Owner, M>& field) {
        AppendName(out, first, field.name);
        JsonCodec<M>::Append(out, record.*(field.member));
    }
    template <class Owner, class Result>
    static void AppendMember(std::string& out, bool& first, const R& record,
                             const Computed<Owner, Result>& field) {
        AppendName(out, first, field.name);
        JsonCodec<std::decay_t<Result>>::Append(out, (record.*(field.getter))());
    }
    template <class Owner, class M>
    static void ReadMember(const JsonValue& j, R& record, const Field<Owner, M>& field,
                           JsonReadResult& result, const std::string& path) {
        auto it = j.find(std::string(field.name));
        if (it == j.end()) return;
        JsonCodec<M>::Read(*it, record.*(field.member), result, json_detail::Join(path, field.name));
    }
    template <class Owner, class Result>
    static void ReadMember(const JsonValue&, R&, const Computed<Owner, Result>&, JsonReadResult&,
                           const std::string&) {}
};

/// Appends the compact JSON text of `value` to `out`. Text that is not valid UTF-8 is written with
/// replacement characters.
template <class V>
void AppendJsonText(std::string& out, const V& value) {
    JsonCodec<V>::Append(out, value);
}

/// Compact JSON text (see AppendJsonText).
template <class V>
std::string ToJsonText(const V& value) {
    std::string out;
    AppendJsonText(out, value);
    return out;
}

/// The JSON value of anything the codecs know (its text, read back).
template <class V>
JsonValue ToJson(const V& value) {
    JsonValue json;
    std::string error;
    engine::ParseJson(ToJsonText(value), json, error);
    return json;
}

/// Reads `json` over `out`: what is absent or does not fit keeps the value `out` already has.
template <class V>
JsonReadResult FromJson(const JsonValue& json, V& out) {
    JsonReadResult result;
    if (json.is_null() || !JsonCodec<V>::Read(json, out, result, "")) result.parsed = false;
    return result;
}

/// Parses `text` and reads it over `out` (see FromJson).
template <class V>
JsonReadResult FromJsonText(std::string_view text, V& out) {
    JsonValue json;
    std::string error;
    if (!engine::ParseJson(text, json, error)) return JsonReadResult{false, std::move(error)};
    return FromJson(json, out);
}

/// A fresh V read from `text`, or nothing when the text is not JSON of V's kind. Members that are
/// absent or do not fit keep V's defaults; `result` (when given) tells which.
template <class V>
std::optional<V> FromJsonText(std::string_view text, JsonReadResult* result = nullptr) {
    V value{};
    JsonReadResult r = FromJsonText(text, value);
    const bool parsed = r.parsed;
    if (result) *result = std::move(r);
    if (!parsed) return std::nullopt;
    return value;
}

}  // namespace Orvane::Toolkits
