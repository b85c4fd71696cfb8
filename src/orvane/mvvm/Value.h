#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace VelloMVVM {

class MvvmObject;
struct Callable;
class ValueSequence;
class ValueList;
class ValueMap;

using CallablePtr = std::shared_ptr<const Callable>;
using SequencePtr = std::shared_ptr<const ValueSequence>;
using ListPtr = std::shared_ptr<ValueList>;
using MapPtr = std::shared_ptr<ValueMap>;
using ObjectPtr = std::shared_ptr<MvvmObject>;

enum class ValueKind : uint8_t {
    Null,
    Bool,
    Int,
    Float,
    String,
    Color,
    Callable,
    Sequence,
    Map,
    List,
    Object
};

/// An error while evaluating a binding (a text that is no number, member access on nothing, …). It never
/// leaves the binding framework: the binding that evaluates catches and logs it.
class EvalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A dynamically typed value of view data and binding expressions: nothing, a boolean, an integer given
/// by the host, a 32-bit float (every literal and arithmetic result), a text, a colour, a callable method,
/// a sequence, a string-keyed map, an indexable list or a host object with named members.
///
/// Lists, maps, sequences, callables and objects are shared by reference: copying a Value copies the
/// reference, and "the same object" means the same referenced thing. Colours compare by value.
class Value {
  public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T i) : data_(static_cast<int64_t>(i)) {}
    Value(float f) : data_(f) {}
    Value(double d) : data_(static_cast<float>(d)) {}
    Value(const char* s) {
        if (s) data_ = std::string(s);
    }
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(engine::Color c) : data_(c) {}
    Value(CallablePtr c) {
        if (c) data_ = std::move(c);
    }
    Value(SequencePtr s) {
        if (s) data_ = std::move(s);
    }
    Value(ListPtr l) {
        if (l) data_ = std::move(l);
    }
    Value(MapPtr m) {
        if (m) data_ = std::move(m);
    }
    Value(ObjectPtr o) {
        if (o) data_ = std::move(o);
    }

    ValueKind Kind() const { return static_cast<ValueKind>(data_.index()); }
    bool IsNull() const { return Kind() == ValueKind::Null; }
    bool IsNumber() const { return Kind() == ValueKind::Int || Kind() == ValueKind::Float; }
    bool IsString() const { return Kind() == ValueKind::String; }
    /// A list or a sequence: something a list binding can repeat.
    bool IsSequence() const { return Kind() == ValueKind::List || Kind() == ValueKind::Sequence; }

    // Accessors of the held kind; they answer the empty value for any other kind.
    bool AsBool() const;
    int64_t AsInt() const;
    float AsFloat() const;
    const std::string& AsString() const;
    engine::Color AsColor() const;
    const CallablePtr& AsCallable() const;
    const SequencePtr& AsSequence() const;
    const ListPtr& AsList() const;
    const MapPtr& AsMap() const;
    const ObjectPtr& AsObject() const;

    /// The text of the value: nothing is "", booleans "True"/"False", numbers in plain decimal form.
    std::string ToText() const;
    /// The name of the value's type, for log lines ("int", "float", "string", …, a host object's type).
    std::string TypeName() const;
    /// The elements of a list or a sequence (a sequence is read anew each time); empty for anything else.
    std::vector<Value> Elements() const;

    /// The same object: both nothing, the same referenced thing, or equal plain values of the same kind.
    bool SameObject(const Value& other) const;

  private:
    std::variant<std::monostate, bool, int64_t, float, std::string, engine::Color, CallablePtr, SequencePtr,
                 MapPtr, ListPtr, ObjectPtr>
        data_;
};

/// A list the host can index (`list[1]`) and a list binding can repeat.
class ValueList {
  public:
    ValueList() = default;
    explicit ValueList(std::vector<Value> values) : items(std::move(values)) {}
    std::vector<Value> items;
};

/// A string-keyed map (`map["k"]`, `map.k`).
class ValueMap {
  public:
    ValueMap() = default;
    explicit ValueMap(std::map<std::string, Value, std::less<>> values) : entries(std::move(values)) {}
    std::map<std::string, Value, std::less<>> entries;
};

/// A sequence that is produced each time it is read (the value of an argument list).
class ValueSequence {
  public:
    virtual ~ValueSequence() = default;
    virtual std::vector<Value> Read() const = 0;
};

ListPtr MakeList(std::vector<Value> values);
MapPtr MakeMap(std::map<std::string, Value, std::less<>> values);

// --- the conversions of the expression language ---

/// The number of a value: nothing 0, booleans 1/0, integers and floats as 32-bit floats, texts read as
/// decimal numbers. False for anything else or a text that is no number.
bool TryNumber(const Value& v, float& out);
/// The same, raising EvalError when there is no number.
float Number(const Value& v);
/// The truth of a value: nothing false, numbers other than 0, texts "True"/"False" in any letter case,
/// booleans themselves. False for anything else.
bool TryTruth(const Value& v, bool& out);
bool Truth(const Value& v);
/// The integer of a value: floats rounded to the nearest (halves to even), texts read as whole numbers,
/// booleans 1/0, nothing 0.
bool TryInteger(const Value& v, int64_t& out);

/// Reads a decimal number the way the game writes them (also "Infinity", "NaN", exponents, blanks around).
bool ParseFloatText(std::string_view text, float& out);
/// Reads a whole number with an optional sign and blanks around.
bool ParseIntegerText(std::string_view text, int64_t& out);
/// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or "RGBA(r, g, b, a)" (the form colours print in).
bool ParseColorText(std::string_view text, engine::Color& out);
/// The digits of a "#" colour literal: RGB, RGBA, RRGGBB or RRGGBBAA; any other count is transparent black.
engine::Color ColorFromHexDigits(std::string_view hexDigits);
/// Plain decimal for magnitudes from 1e-5 up to 1e15, the shortest text that reads back to the same float.
std::string FormatFloat(float f);

// --- types of members and parameters ---

enum class TypeKind : uint8_t { Any, Bool, Int, Long, Float, String, Color, Callable, List, Map, Object };

/// The declared type of a field, property or parameter. Object types say which objects fit them.
struct TypeDesc {
    TypeKind kind = TypeKind::Any;
    std::string name;
    std::function<bool(MvvmObject&)> fits;
};

const TypeDesc& AnyType();
const TypeDesc& BoolType();
const TypeDesc& IntType();
const TypeDesc& LongType();
const TypeDesc& FloatType();
const TypeDesc& StringType();
const TypeDesc& ColorType();
const TypeDesc& CallableType();
const TypeDesc& ListType();
const TypeDesc& MapType();

/// Whether `v` already is of `type` (no conversion needed).
bool IsOfType(const Value& v, const TypeDesc& type);
/// Converts `in` to `type` with the language's conversions; false when it can't be done. Nothing stays
/// nothing for texts, lists, maps, callables and objects, and becomes false/0 for booleans and numbers.
bool ConvertTo(const Value& in, const TypeDesc& type, Value& out);

}  // namespace VelloMVVM
