/*
 * Reads, prints, compares and converts the dynamic values that bindings pass around. The As...
 * accessors only read a value of their own kind, while ConvertTo goes through TryTruth, TryInteger
 * and TryNumber, which hand strings on to the text parsers. Functions that answer a bool leave
 * `out` untouched when they return false; Number and Truth wrap two of them and raise EvalError
 * instead. IsOfType only checks and converts nothing. The type descriptors and the empty results
 * are shared statics, so references to them stay usable after the call.
 */
#include "orvane/mvvm/Value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "orvane/mvvm/Members.h"

namespace VelloMVVM {

namespace {

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a signed char gives for non-ASCII bytes.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Gives 0 to 15, or -1 for any other character; callers must test for the -1 before doing
// arithmetic with the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// AsString returns a reference, so a value of another kind needs a string that outlives the call.
const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

// Does the same for the pointer accessors, with one null pointer per pointer type.
template <class P>
const P& EmptyPtr() {
    static const P empty;
    return empty;
}

}  // namespace

// --- accessors ---

bool Value::AsBool() const {
    // No accessor converts: a value of another kind gives false, zero, an empty string, a clear
    // color or a null pointer. AsInt on a Float of 2.0 gives 0, so use TryInteger or TryNumber
    // when the kind is not known.
    return Kind() == ValueKind::Bool && std::get<bool>(data_);
}
int64_t Value::AsInt() const {
    return Kind() == ValueKind::Int ? std::get<int64_t>(data_) : 0;
}
float Value::AsFloat() const {
    return Kind() == ValueKind::Float ? std::get<float>(data_) : 0.0f;
}
const std::string& Value::AsString() const {
    return Kind() == ValueKind::String ? std::get<std::string>(data_) : EmptyString();
}
engine::Color Value::AsColor() const {
    return Kind() == ValueKind::Color ? std::get<engine::Color>(data_) : engine::Color::Clear();
}
const CallablePtr& Value::AsCallable() const {
    return Kind() == ValueKind::Callable ? std::get<CallablePtr>(data_) : EmptyPtr<CallablePtr>();
}
const SequencePtr& Value::AsSequence() const {
    return Kind() == ValueKind::Sequence ? std::get<SequencePtr>(data_) : EmptyPtr<SequencePtr>();
}
const ListPtr& Value::AsList() const {
    return Kind() == ValueKind::List ? std::get<ListPtr>(data_) : EmptyPtr<ListPtr>();
}
const MapPtr& Value::AsMap() const {
    return Kind() == ValueKind::Map ? std::get<MapPtr>(data_) : EmptyPtr<MapPtr>();
}
const ObjectPtr& Value::AsObject() const {
    return Kind() == ValueKind::Object ? std::get<ObjectPtr>(data_) : EmptyPtr<ObjectPtr>();
}

std::string Value::ToText() const {
    // Callable and Object values are dereferenced without a null check, so those kinds must always
    // hold a non-null pointer.
    switch (Kind()) {
        case ValueKind::Null:
            return {};
        case ValueKind::Bool:
            return AsBool() ? "True" : "False";
        case ValueKind::Int:
            return std::to_string(AsInt());
        case ValueKind::Float:
            return FormatFloat(AsFloat());
        case ValueKind::String:
            return AsString();
        case ValueKind::Color: {
            const engine::Color c = AsColor();
            // This is the form ParseColorText reads back, but with three decimals: a channel of
            // 128/255 is written as 0.502 and does not return exactly.
            return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", c.r, c.g, c.b, c.a);
        }
        case ValueKind::Callable:
            return AsCallable()->method ? AsCallable()->method->name : std::string("method");
        case ValueKind::Sequence:
            return "sequence";
        case ValueKind::Map:
            return "map";
        case ValueKind::List:
            return "list";
        case ValueKind::Object:
            return AsObject()->ToText();
    }
    return {};
}

std::string Value::TypeName() const {
    switch (Kind()) {
        case ValueKind::Null:
            return "null";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
        case ValueKind::Color:
            return "Color";
        case ValueKind::Callable:
            return "method";
        case ValueKind::Sequence:
            return "sequence";
        case ValueKind::Map:
            return "map";
        case ValueKind::List:
            return "list";
        case ValueKind::Object:
            // Objects name themselves here, so messages built from this show the concrete type and
            // not just "object".
            return AsObject()->MvvmTypeName();
    }
    return "null";
}

// Returns its own vector, so a caller can loop over it while the source list changes. A sequence
// is read anew on each call; a value that is neither list nor sequence counts as empty and raises
// nothing.
std::vector<Value> Value::Elements() const {
    if (Kind() == ValueKind::List) return AsList()->items;
    if (Kind() == ValueKind::Sequence) return AsSequence()->Read();
    return {};
}

bool Value::SameObject(const Value& other) const {
    // Kinds are compared first and nothing is converted, so Int 1 and Float 1.0 are not the same.
    if (Kind() != other.Kind()) return false;
    switch (Kind()) {
        case ValueKind::Null:
            return true;
        case ValueKind::Bool:
            return AsBool() == other.AsBool();
        case ValueKind::Int:
            return AsInt() == other.AsInt();
        // Plain float comparison, so NaN is not the same as itself.
        case ValueKind::Float:
            return AsFloat() == other.AsFloat();
        case ValueKind::String:
            return AsString() == other.AsString();
        case ValueKind::Color:
            return AsColor() == other.AsColor();
        case ValueKind::Callable:
            // From here on the pointers are compared, not the contents: two lists with equal items
            // are different objects.
            return AsCallable() == other.AsCallable();
        case ValueKind::Sequence:
            return AsSequence() == other.AsSequence();
        case ValueKind::Map:
            return AsMap() == other.AsMap();
        case ValueKind::List:
            return AsList() == other.AsList();
        case ValueKind::Object:
            // Identity is virtual, so two distinct holders that stand for the same thing can still
            // compare as the same.
            return AsObject()->Identity() == other.AsObject()->Identity();
    }
    return false;
}

ListPtr MakeList(std::vector<Value> values) {
    return std::make_shared<ValueList>(std::move(values));
}
MapPtr MakeMap(std::map<std::string, Value, std::less<>> values) {
    return std::make_shared<ValueMap>(std::move(values));
}

// --- conversions ---

bool ParseFloatText(std::string_view text, float& out) {
    text = Trim(text);
    if (text.empty()) return false;
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading '+'.
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
        // A second sign must be refused here: from_chars would read the rest of "--5" as -5, and
        // the negation below would turn it into 5.
        if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    }
    double d = 0.0;
    if (EqualsIgnoreCase(text, "Infinity")) {
        d = std::numeric_limits<double>::infinity();
    } else {
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        // Trailing characters make the whole text invalid, as in "5px". This test can come before
        // the range test because from_chars reports the end of the number even when its value is
        // out of range.
        if (end != text.data() + text.size()) return false;
        if (ec == std::errc::result_out_of_range) {
            // Too large reads as infinity, too small as zero, like the game's number parser.
            const size_t e = text.find_first_of("eE");
            // The error code does not say which limit was passed, so the text decides. "1e400" has
            // the whole part "1" and no negative exponent and becomes infinity; "1e-400" becomes
            // zero because of its exponent, and a long "0.000...1" because its whole part holds
            // only zeros.
            const std::string_view whole = text.substr(0, std::min(e, text.find('.')));
            const bool tiny = (e != std::string_view::npos && text.substr(e + 1).starts_with('-')) ||
                              whole.find_first_not_of('0') == std::string_view::npos;
            d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        } else if (ec != std::errc()) {
            return false;
        }
    }
    out = static_cast<float>(negative ? -d : d);
    return true;
}

bool ParseIntegerText(std::string_view text, int64_t& out) {
    text = Trim(text);
    if (text.empty()) return false;
    // As with floats, from_chars takes '-' but not '+', so the plus is removed and "+-5" is
    // refused.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return false;
    }
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Overflow is a failure here, whereas ParseFloatText falls back to infinity or zero. "1.5"
    // fails too, since parsing stops at the point.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

engine::Color ColorFromHexDigits(std::string_view h) {
    // Every digit is checked up front because the lambdas below use HexDigit's result unchecked,
    // and a -1 would slip into the channel values.
    for (char c : h)
        if (HexDigit(c) < 0) return engine::Color::Clear();
    // A single digit stands for itself doubled: 'f' gives 15 * 17 = 255 and so 1.0, and '8' gives
    // 136, the same as "88".
    auto one = [&](size_t i) { return static_cast<float>(HexDigit(h[i]) * 17) / 255.0f; };
    auto two = [&](size_t i) {
        return static_cast<float>(HexDigit(h[i]) * 16 + HexDigit(h[i + 1])) / 255.0f;
    };
    switch (h.size()) {
        case 3:
            return {one(0), one(1), one(2), 1.0f};
        case 4:
            return {one(0), one(1), one(2), one(3)};
        case 6:
            return {two(0), two(2), two(4), 1.0f};
        case 8:
            return {two(0), two(2), two(4), two(6)};
        // A wrong length gives the same clear color as a bad digit, so a caller that must tell an
        // error from a real clear color has to check first, as ParseColorText does.
        default:
            return engine::Color::Clear();
    }
}

bool ParseColorText(std::string_view text, engine::Color& out) {
    text = Trim(text);
    if (text.starts_with('#')) {
        const std::string_view digits = text.substr(1);
        if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8)
            return false;
        for (char c : digits)
            if (HexDigit(c) < 0) return false;
        out = ColorFromHexDigits(digits);
        return true;
    }
    // The prefix is case-sensitive, and hex digits without '#' are not accepted.
    if (!text.starts_with("RGBA(") || !text.ends_with(')')) return false;
    // Drops the five characters of "RGBA(" and the closing parenthesis, six in all.
    std::string_view inner = text.substr(5, text.size() - 6);
    float parts[4];
    for (int i = 0; i < 4; ++i) {
        const size_t comma = inner.find(',');
        // A comma must follow each of the first three parts and none may follow the fourth, so
        // both "RGBA(1,1,1)" and a list of five numbers fail.
        if ((i < 3) != (comma != std::string_view::npos)) return false;
        // Blanks around a number are trimmed by the parser. Channels are not clamped, so values
        // outside 0 to 1 pass through.
        if (!ParseFloatText(inner.substr(0, comma), parts[i])) return false;
        inner = comma == std::string_view::npos ? std::string_view{} : inner.substr(comma + 1);
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::string FormatFloat(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which would otherwise be printed as "-0".
    if (f == 0.0f) return "0";
    char buffer[64];
    const float magnitude = std::fabs(f);
    // Magnitudes from 1e-5 up to but not including 1e15 are written without an exponent: 0.00001
    // stays plain, while 1e20 becomes "1E+20".
    const bool plain = magnitude >= 1e-5f && magnitude < 1e15f;
    // Without a precision, std::to_chars writes the shortest digits that read back as the same
    // float, so 0.1f gives "0.1", whatever the locale. It adds no terminator, hence the string
    // built from the range.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f,
                                   plain ? std::chars_format::fixed : std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

bool TryNumber(const Value& v, float& out) {
    switch (v.Kind()) {
        case ValueKind::Null:
            out = 0.0f;
            return true;
        case ValueKind::Bool:
            out = v.AsBool() ? 1.0f : 0.0f;
            return true;
        case ValueKind::Int:
            // A float holds integers exactly only up to 2^24, so 16777217 becomes 16777216.
            out = static_cast<float>(v.AsInt());
            return true;
        case ValueKind::Float:
            out = v.AsFloat();
            return true;
        case ValueKind::String:
            return ParseFloatText(v.AsString(), out);
        default:
            return false;
    }
}

float Number(const Value& v) {
    float f = 0.0f;
    if (!TryNumber(v, f)) throw EvalError(fmt::format("'{}' ({}) is not a number", v.ToText(), v.TypeName()));
    return f;
}

bool TryTruth(const Value& v, bool& out) {
    switch (v.Kind()) {
        case ValueKind::Null:
            out = false;
            return true;
        case ValueKind::Bool:
            out = v.AsBool();
            return true;
        case ValueKind::Int:
            // Numbers have a truth value but their text does not: Int 1 is true, while the string
            // "1" is refused below.
            out = v.AsInt() != 0;
            return true;
        case ValueKind::Float:
            out = v.AsFloat() != 0.0f;
            return true;
        case ValueKind::String: {
            const std::string_view t = Trim(v.AsString());
            if (EqualsIgnoreCase(t, "True"))
                out = true;
            else if (EqualsIgnoreCase(t, "False"))
                out = false;
            else
                return false;
            return true;
        }
        default:
            return false;
    }
}

bool Truth(const Value& v) {
    bool b = false;
    if (!TryTruth(v, b)) throw EvalError(fmt::format("'{}' ({}) is not a boolean", v.ToText(), v.TypeName()));
    return b;
}

bool TryInteger(const Value& v, int64_t& out) {
    switch (v.Kind()) {
        case ValueKind::Null:
            out = 0;
            return true;
        case ValueKind::Bool:
            out = v.AsBool() ? 1 : 0;
            return true;
        case ValueKind::Int:
            out = v.AsInt();
            return true;
        case ValueKind::Float: {
            const float f = v.AsFloat();
            // NaN and the infinities have no integer value and must be rejected before the cast.
            if (!std::isfinite(f)) return false;
            const double r =
                std::nearbyint(static_cast<double>(f));  // the default mode rounds halves to even
            // The limit lies a little inside the int64_t range (about 9.223e18), because casting a
            // double beyond that range is undefined.
            if (r < -9.2e18 || r > 9.2e18) return false;
            out = static_cast<int64_t>(r);
            return true;
        }
        case ValueKind::String:
            // Text is not rounded the way floats are: Float 2.5 gives 2, but the string "2.5"
            // fails.
            return ParseIntegerText(v.AsString(), out);
        default:
            return false;
    }
}

// --- types ---

namespace {
// Members and parameters keep pointers to these descriptors. That works because std::map never
// moves its elements when others are added; a container that relocates them would leave those
// pointers dangling.
const TypeDesc& Plain(TypeKind kind, const char* name) {
    // One descriptor per kind, made on first use.
    static std::map<TypeKind, TypeDesc> types;
    auto it = types.find(kind);
    if (it == types.end()) it = types.emplace(kind, TypeDesc{kind, name, {}}).first;
    return it->second;
}
}  // namespace

const TypeDesc& AnyType() {
    return Plain(TypeKind::Any, "object");
}
const TypeDesc& BoolType() {
    return Plain(TypeKind::Bool, "bool");
}
const TypeDesc& IntType() {
    return Plain(TypeKind::Int, "int");
}
const TypeDesc& LongType() {
    return Plain(TypeKind::Long, "long");
}
const TypeDesc& FloatType() {
    return Plain(TypeKind::Float, "float");
}
const TypeDesc& StringType() {
    return Plain(TypeKind::String, "string");
}
const TypeDesc& ColorType() {
    return Plain(TypeKind::Color, "Color");
}
const TypeDesc& CallableType() {
    return Plain(TypeKind::Callable, "method");
}
const TypeDesc& ListType() {
    return Plain(TypeKind::List, "list");
}
const TypeDesc& MapType() {
    return Plain(TypeKind::Map, "map");
}

bool IsOfType(const Value& v, const TypeDesc& type) {
    switch (type.kind) {
        case TypeKind::Any:
            return true;
        case TypeKind::Bool:
            return v.Kind() == ValueKind::Bool;
        case TypeKind::Int:
            // Int and Long values are both stored as 64 bits, so only the range tells them apart:
            // 3000000000 is a Long but not an Int.
            return v.Kind() == ValueKind::Int && v.AsInt() >= std::numeric_limits<int32_t>::min() &&
                   v.AsInt() <= std::numeric_limits<int32_t>::max();
        case TypeKind::Long:
            return v.Kind() == ValueKind::Int;
        case TypeKind::Float:
            return v.Kind() == ValueKind::Float;
        case TypeKind::String:
            return v.Kind() == ValueKind::String;
        case TypeKind::Color:
            return v.Kind() == ValueKind::Color;
        case TypeKind::Callable:
            return v.Kind() == ValueKind::Callable;
        case TypeKind::List:
            return v.Kind() == ValueKind::List;
        case TypeKind::Map:
            return v.Kind() == ValueKind::Map;
        case TypeKind::Object:
            // An empty `fits` accepts any object. A null value is not of this type, although
            // ConvertTo lets null through for object slots.
            return v.Kind() == ValueKind::Object && (!type.fits || type.fits(*v.AsObject()));
    }
    return false;
}

bool ConvertTo(const Value& in, const TypeDesc& type, Value& out) {
    // Null converts to false or 0 for Bool, Int, Long and Float, stays null for String, Callable,
    // List, Map and Object, and fails for Color.
    switch (type.kind) {
        case TypeKind::Any:
            out = in;
            return true;
        case TypeKind::Bool: {
            bool b = false;
            if (!TryTruth(in, b)) return false;
            out = b;
            return true;
        }
        case TypeKind::Int:
        case TypeKind::Long: {
            int64_t i = 0;
            if (!TryInteger(in, i)) return false;
            if (type.kind == TypeKind::Int &&
                (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()))
                return false;
            out = i;
            return true;
        }
        case TypeKind::Float: {
            float f = 0.0f;
            if (!TryNumber(in, f)) return false;
            out = f;
            return true;
        }
        case TypeKind::String:
            // Null is kept apart from empty text here, whereas ValueTraits<std::string> turns it
            // into an empty string.
            out = in.IsNull() ? Value() : Value(in.ToText());
            return true;
        case TypeKind::Color: {
            if (in.Kind() == ValueKind::Color) {
                out = in;
                return true;
            }
            engine::Color c;
            if (in.Kind() != ValueKind::String || !ParseColorText(in.AsString(), c)) return false;
            out = c;
            return true;
        }
        case TypeKind::Callable:
            if (!in.IsNull() && in.Kind() != ValueKind::Callable) return false;
            out = in;
            return true;
        case TypeKind::List:
            if (in.Kind() == ValueKind::Sequence) {
                // A sequence is read once into a new list, so later changes to the sequence do not
                // show in it. A value that is already a list is passed on as it is.
                out = MakeList(in.Elements());
                return true;
            }
            if (!in.IsNull() && in.Kind() != ValueKind::List) return false;
            out = in;
            return true;
        case TypeKind::Map:
            if (!in.IsNull() && in.Kind() != ValueKind::Map) return false;
            out = in;
            return true;
        case TypeKind::Object:
            if (in.IsNull()) {
                out = in;
                return true;
            }
            // For component types `fits` asks for the live component, so an object whose
            // AsComponent gives null is refused here.
            if (in.Kind() != ValueKind::Object || (type.fits && !type.fits(*in.AsObject()))) return false;
            out = in;
            return true;
    }
    return false;
}

}  // namespace VelloMVVM
