/*
 * Reads typed values out of JSON objects. ReadField and ReadEnumField look a key up, convert its
 * value and hand a value of the wrong kind to a FieldReport, which decides how it is logged: as an
 * error naming the current template, or as a warning that the default is kept. The conversions
 * write their result only on success, so a caller can put the default in `out` first and ignore
 * the return value. A missing key returns false without a report, so false alone does not tell
 * missing from mistyped.
 */
#include "engine/JsonField.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Template.h"

namespace engine {

namespace {

using json = nlohmann::json;

std::string Found(std::string_view expected, const json& j) {
    return fmt::format("expected {}, found {}", expected, j.type_name());
}

// Takes a number however it is stored, as long as its value fits Int. A value of another kind is
// reported by its kind, a number that does not fit by its text: 3000000000 read as int32_t gives
// "3000000000 is not a 32-bit integer".
template <class Int>
bool ToInteger(const json& j, Int& out, std::string& why, const char* what) {
    using Limits = std::numeric_limits<Int>;
    // Must come before the test for integers, which is true for unsigned values as well. Read as
    // int64_t, a value above the signed range would wrap around to a negative one.
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v <= uint64_t(Limits::max())) {
            out = static_cast<Int>(v);
            return true;
        }
    } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v >= int64_t(Limits::min()) && v <= int64_t(Limits::max())) {
            out = static_cast<Int>(v);
            return true;
        }
    } else if (j.is_number_float()) {
        // A fraction fails the floor comparison, so 60.5 is refused rather than rounded.
        const double v = j.get<double>();
        // Written by hand as 60.0: still the integer it names.
        if (std::isfinite(v) && v == std::floor(v) && v >= double(Limits::min()) &&
            v <= double(Limits::max())) {
            out = static_cast<Int>(v);
            return true;
        }
    } else {
        why = Found(what, j);
        return false;
    }
    why = fmt::format("{} is not a {}", j.dump(), what);
    return false;
}

template <class Real>
bool ToReal(const json& j, Real& out, std::string& why) {
    if (!j.is_number()) {
        why = Found("a number", j);
        return false;
    }
    const double v = j.get<double>();
    // Checked while still a double, because narrowing a value outside Real's range is undefined.
    // For a float, 1e39 stops here.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<Real>::max())) {
        why = j.dump() + " is out of range";
        return false;
    }
    out = static_cast<Real>(v);
    return true;
}

/// A list is taken whole or not at all: a half-read list would shift what the positions mean.
template <class Item>
bool ToList(const json& j, std::vector<Item>& out, std::string& why, const char* items) {
    // An empty array is a valid list and replaces whatever `out` held.
    if (!j.is_array()) {
        why = Found("an array", j);
        return false;
    }
    std::vector<Item> list;
    list.reserve(j.size());
    for (const auto& entry : j) {
        Item item{};
        std::string itemWhy;
        // JsonTo is chosen by Item, so items follow the same rules as single fields. [1, "a", 3]
        // read as numbers fails at the second item and leaves `out` as it was.
        if (!JsonTo(entry, item, itemWhy)) {
            why = fmt::format("expected an array of {}, found an item of kind {}", items, entry.type_name());
            return false;
        }
        list.push_back(std::move(item));
    }
    out = std::move(list);
    return true;
}

// The kind of each field type, as the templates' messages name it.
template <class T>
std::string Expected() {
    // bool has to be tested before is_integral_v, which is true for it too. The last branch serves
    // the one remaining field type, the list of int32_t.
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_integral_v<T>)
        return "a whole number";
    else if constexpr (std::is_floating_point_v<T>)
        return "a number";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a text";
    else if constexpr (std::is_same_v<T, Vec2>)
        return "[x, y]";
    else if constexpr (std::is_same_v<T, Color>)
        return "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
    else if constexpr (std::is_same_v<T, std::vector<std::string>>)
        return "a list of texts";
    else if constexpr (std::is_same_v<T, std::vector<float>>)
        return "a list of numbers";
    else
        return "a list of whole numbers";
}

// The result points into `fields` and is good only while that object is unchanged. A value that is
// not an object has no keys, so its fields count as missing. A key holding null is found, and then
// fails its conversion.
const json* Lookup(const json& fields, std::string_view key) {
    if (!fields.is_object()) return nullptr;
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

// Uses only the expected kind, not `why`, so the message reads like "field 'width' must be a
// number".
class TemplateReport final : public FieldReport {
  public:
    void Mismatch(const FieldMismatch& mismatch) const override {
        LogFieldError(mismatch.key, "must be " + mismatch.expected);
    }
};

}  // namespace

bool JsonTo(const json& j, bool& out, std::string& why) {
    if (!j.is_boolean()) {
        why = Found("a boolean", j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool JsonTo(const json& j, int32_t& out, std::string& why) {
    return ToInteger(j, out, why, "32-bit integer");
}

bool JsonTo(const json& j, int64_t& out, std::string& why) {
    return ToInteger(j, out, why, "64-bit integer");
}

bool JsonTo(const json& j, float& out, std::string& why) {
    return ToReal(j, out, why);
}

bool JsonTo(const json& j, double& out, std::string& why) {
    return ToReal(j, out, why);
}

bool JsonTo(const json& j, std::string& out, std::string& why) {
    if (!j.is_string()) {
        why = Found("a string", j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

// A single number fills both parts, so 8 gives (8, 8).
bool JsonTo(const json& j, Vec2& out, std::string& why) {
    float x = 0, y = 0;
    if (j.is_number()) {
        if (!ToReal(j, x, why)) return false;
        out = {x, x};
        return true;
    }
    // The reason for a bad part is dropped; the message names the whole value as not being [x, y].
    std::string partWhy;
    if (j.is_array() && j.size() == 2 && ToReal(j[0], x, partWhy) && ToReal(j[1], y, partWhy)) {
        out = {x, y};
        return true;
    }
    why = Found("[x, y]", j);
    return false;
}

bool JsonTo(const json& j, Color& out, std::string& why) {
    if (j.is_string()) {
        // Parsed into a copy, so `out` keeps its value if the text is not a colour.
        Color c = out;
        if (Color::FromHex(j.get_ref<const std::string&>().c_str(), c)) {
            out = c;
            return true;
        }
        why = j.dump() + " is not a colour";
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The fourth part starts at 1, so an array of three gives an opaque colour: [1, 0.5, 0]
        // becomes (1, 0.5, 0, 1). Parts are taken as written, without clamping.
        float parts[4] = {0, 0, 0, 1};
        std::string partWhy;
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) ok = ok && ToReal(j[i], parts[i], partWhy);
        if (ok) {
            out = {parts[0], parts[1], parts[2], parts[3]};
            return true;
        }
    }
    why = Found("a colour", j);
    return false;
}

bool JsonTo(const json& j, std::vector<std::string>& out, std::string& why) {
    return ToList(j, out, why, "strings");
}

bool JsonTo(const json& j, std::vector<float>& out, std::string& why) {
    return ToList(j, out, why, "numbers");
}

bool JsonTo(const json& j, std::vector<int32_t>& out, std::string& why) {
    return ToList(j, out, why, "32-bit integers");
}

template <FieldType T>
bool ReadField(const json& fields, std::string_view key, T& out, const FieldReport& report) {
    const json* value = Lookup(fields, key);
    if (!value) return false;
    std::string why;
    if (JsonTo(*value, out, why)) return true;
    report.Mismatch({key, Expected<T>(), std::move(why)});
    return false;
}

// The template's body is visible only here, so each field type used elsewhere needs its line in
// this list or the program will not link. A new type also needs a JsonTo overload and its own
// branch in Expected, or it would be described as a list of whole numbers.
template bool ReadField(const json&, std::string_view, bool&, const FieldReport&);
template bool ReadField(const json&, std::string_view, int32_t&, const FieldReport&);
template bool ReadField(const json&, std::string_view, int64_t&, const FieldReport&);
template bool ReadField(const json&, std::string_view, float&, const FieldReport&);
template bool ReadField(const json&, std::string_view, double&, const FieldReport&);
template bool ReadField(const json&, std::string_view, std::string&, const FieldReport&);
template bool ReadField(const json&, std::string_view, Vec2&, const FieldReport&);
template bool ReadField(const json&, std::string_view, Color&, const FieldReport&);
template bool ReadField(const json&, std::string_view, std::vector<std::string>&, const FieldReport&);
template bool ReadField(const json&, std::string_view, std::vector<float>&, const FieldReport&);
template bool ReadField(const json&, std::string_view, std::vector<int32_t>&, const FieldReport&);

// Gives the position of the matching name, so the order of `names` must follow the values the
// caller gives to those positions. Only texts are accepted; a number is reported even if it would
// be a valid position.
bool ReadEnumField(const json& fields, std::string_view key, const std::vector<std::string_view>& names,
                   int& out, const FieldReport& report) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    std::string expected = "one of ";
    for (size_t i = 0; i < names.size(); ++i) expected += (i ? ", " : "") + std::string(names[i]);
    if (v->is_string()) {
        const auto& text = v->get_ref<const std::string&>();
        // Folds the letters A to Z only and leaves other bytes alone, so the result does not
        // depend on the locale.
        auto lower = [](std::string_view s) {
            std::string r(s);
            for (auto& c : r) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
            return r;
        };
        // An exact match is tried over all names before case is ignored. With the names "left" and
        // "Left", the text "Left" gives 1, while "LEFT" gives 0, the first that matches without
        // case.
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) return out = static_cast<int>(i), true;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            if (lower(names[i]) == lower(text)) return out = static_cast<int>(i), true;
        }
    }
    // Built before the next line moves `expected` away.
    std::string why = "expected " + expected + ", found " + v->dump();
    report.Mismatch({key, std::move(expected), std::move(why)});
    return false;
}

// `problem` continues the sentence after the field's name. Inside a template the message also says
// where it is being read and, if one is set, which part; outside one it names the field alone.
void LogFieldError(std::string_view key, std::string_view problem) {
    if (const TemplateContext* ctx = TemplateContext::Current()) {
        if (ctx->CurrentPart().empty())
            Log::Error(fmt::format("[Template] field '{}' in '{}' {}", key, ctx->Where(), problem));
        else
            Log::Error(fmt::format("[Template] field '{}' of {} in '{}' {}", key, ctx->CurrentPart(),
                                   ctx->Where(), problem));
    } else {
        Log::Error(fmt::format("[Template] field '{}' {}", key, problem));
    }
}

const FieldReport& TemplateFields() {
    // Created on the first call and kept until the program ends, so the returned reference may be
    // stored. It has no state to share.
    static const TemplateReport report;
    return report;
}

// Only logs: the default survives because a failed conversion leaves the caller's variable
// untouched. A text where a number belongs gives "expected a number, found string" as the reason.
void KeepDefault::Mismatch(const FieldMismatch& mismatch) const {
    Log::Warning(fmt::format("[{}] {}: {}, the default is kept.", owner_, mismatch.key, mismatch.why));
}

// Lets a caller report a value of the wrong kind once, before reading its fields; Lookup would
// treat each of them as missing without a word.
bool KeepDefault::IsObject(const json& value) const {
    if (value.is_object()) return true;
    Log::Warning(fmt::format("[{}] expected an object, found {}", owner_, value.type_name()));
    return false;
}

}  // namespace engine
