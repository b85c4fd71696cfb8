#pragma once
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/TypeName.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "orvane/mvvm/Value.h"

namespace VelloMVVM {

class MemberTable;

// --- markers ---
// The game has no run-time attributes, so a class marks its members while declaring them in its member
// table (see MvvmObject). `Help` and `Hint` are notes for tools and change nothing.

/// Publishes a field, property or method into the view model under `name` (the member's own name when empty).
struct MvvmAttribute {
    std::string name;
    std::string Help;
    std::string Hint;
};
/// Keeps the entry named after the member in the preference store, starting from `defaultValue`.
struct MvvmStorageAttribute {
    Value defaultValue;
};
/// Registers a static method as a builtin attribute handler under `name` (the method's name when empty).
struct MvvmAttrAttribute {
    std::string name;
    std::string Help;
    std::string Hint;
};
/// Registers a static method as a builtin setter under `name` (the method's name when empty).
struct MvvmAssignment {
    std::string name;
    std::string Help;
    std::string Hint;
};

// --- members ---

struct Parameter {
    std::string name;
    const TypeDesc* type = &AnyType();
    /// Used when a call gives fewer arguments; a parameter without one must be given.
    std::optional<Value> defaultValue;
};

/// A callable member. `invoke` receives exactly one argument per parameter, each already converted to
/// the parameter's type; it may raise EvalError.
struct MethodInfo {
    std::string name;
    std::vector<Parameter> parameters;
    std::function<Value(std::vector<Value>& arguments)> invoke;
};

/// A method together with its target: the value of a published method, callable from expressions.
struct Callable {
    std::shared_ptr<const MethodInfo> method;
    /// The table the method came from; it tells whether the target still exists.
    std::shared_ptr<const MemberTable> owner;
    const void* target = nullptr;
    bool Alive() const;
};

enum class MemberKind { Field, Property, Method };

/// One declared member. Builder calls mark it (`Mvvm`, `Storage`) and give method defaults.
class MemberInfo {
  public:
    MemberKind kind = MemberKind::Field;
    std::string name;
    /// Fields and properties: the declared type. Methods: null.
    const TypeDesc* type = nullptr;
    /// Reads the current value (fields and readable properties).
    std::function<Value()> get;
    /// Writes a value converted to `type`; false when it does not convert. Empty when read-only.
    std::function<bool(const Value&)> set;
    std::shared_ptr<MethodInfo> method;
    std::optional<MvvmAttribute> mvvm;
    std::optional<MvvmStorageAttribute> storage;

    MemberInfo& Mvvm(MvvmAttribute marker = {}) {
        mvvm = std::move(marker);
        return *this;
    }
    MemberInfo& Mvvm(std::string publishedName) {
        return Mvvm(MvvmAttribute{std::move(publishedName), {}, {}});
    }
    MemberInfo& Storage(Value defaultValue) {
        storage = MvvmStorageAttribute{std::move(defaultValue)};
        return *this;
    }
    /// Method parameter defaults by position; nullopt leaves a parameter required.
    MemberInfo& Defaults(std::vector<std::optional<Value>> defaults);
    MemberInfo& ParameterNames(std::vector<std::string> names);
    /// The name under which a marked member is published.
    const std::string& PublishedName() const { return mvvm && !mvvm->name.empty() ? mvvm->name : name; }
};

template <class T, class Enable = void>
struct ValueTraits;

/// The named members of one object, declared without reflection. Fields are held by reference, so the
/// table lives no longer than its object is meant to be used: `Alive()` says whether that object exists.
class MemberTable {
  public:
    MemberTable() = default;
    explicit MemberTable(std::weak_ptr<const void> life) : life_(std::move(life)), hasLife_(true) {}
    MemberTable(const MemberTable&) = delete;
    MemberTable& operator=(const MemberTable&) = delete;

    bool Alive() const { return !hasLife_ || !life_.expired(); }

    template <class T>
    MemberInfo& Field(std::string name, T& field) {
        MemberInfo& m = Add(MemberKind::Field, std::move(name), &ValueTraits<T>::Type());
        T* p = &field;
        m.get = [p] { return ValueTraits<T>::To(*p); };
        m.set = [p](const Value& v) { return ValueTraits<T>::From(v, *p); };
        return m;
    }
    /// A property from a getter and a setter (either may be null for write-only / read-only).
    template <class G, class S>
    MemberInfo& Property(std::string name, G get, S set) {
        using T = std::remove_cvref_t<std::invoke_result_t<G&>>;
        MemberInfo& m = Add(MemberKind::Property, std::move(name), &ValueTraits<T>::Type());
        m.get = [get = std::move(get)] { return ValueTraits<T>::To(get()); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            m.set = [set = std::move(set)](const Value& v) {
                T t{};
                if (!ValueTraits<T>::From(v, t)) return false;
                set(t);
                return true;
            };
        }
        return m;
    }
    template <class G>
    MemberInfo& ReadOnlyProperty(std::string name, G get) {
        return Property(std::move(name), std::move(get), nullptr);
    }
    /// A method from any callable with a fixed signature (a lambda, a function pointer, std::function).
    template <class F>
    MemberInfo& Method(std::string name, F fn) {
        return MethodFrom(std::move(name), std::function(std::move(fn)));
    }
    template <class C, class R, class... A>
    MemberInfo& Method(std::string name, C* self, R (C::*fn)(A...)) {
        return MethodFrom(std::move(name), std::function<R(A...)>([self, fn](A... a) -> R {
                              return (self->*fn)(std::forward<A>(a)...);
                          }));
    }
    /// A method with hand-made parameters.
    MemberInfo& RawMethod(std::string name, std::vector<Parameter> parameters,
                          std::function<Value(std::vector<Value>&)> invoke);

    const MemberInfo* Find(std::string_view name, MemberKind kind) const;
    const std::deque<MemberInfo>& All() const { return members_; }

  private:
    MemberInfo& Add(MemberKind kind, std::string name, const TypeDesc* type);

    template <class R, class... A>
    MemberInfo& MethodFrom(std::string name, std::function<R(A...)> fn) {
        std::vector<Parameter> params{
            Parameter{{}, &ValueTraits<std::remove_cvref_t<A>>::Type(), std::nullopt}...};
        auto invoke = [fn = std::move(fn)](std::vector<Value>& args) -> Value {
            return Invoke<R, A...>(fn, args, std::index_sequence_for<A...>{});
        };
        return RawMethod(std::move(name), std::move(params), std::move(invoke));
    }
    template <class R, class... A, size_t... I>
    static Value Invoke(const std::function<R(A...)>& fn, std::vector<Value>& args,
                        std::index_sequence<I...>) {
        (void)args;
        std::tuple<std::remove_cvref_t<A>...> converted;
        const bool ok = (ValueTraits<std::remove_cvref_t<A>>::From(args[I], std::get<I>(converted)) && ...);
        if (!ok) throw EvalError("an argument does not fit its parameter");
        if constexpr (std::is_void_v<R>) {
            fn(std::get<I>(converted)...);
            return Value();
        } else {
            return ValueTraits<std::remove_cvref_t<R>>::To(fn(std::get<I>(converted)...));
        }
    }

    std::deque<MemberInfo> members_;
    std::weak_ptr<const void> life_;
    bool hasLife_ = false;
};

/// Something with named members that bindings can read, write and call: a component of the game that
/// publishes members into its view model, or a host object held in view data (`item.name`).
///
/// A class declares its members once, in DeclareMembers, with their markers:
///
///     void DeclareMembers(MemberTable& m) override {
///         m.Field("best", best).Mvvm();                  // entry "best", mirrored into the field
///         m.Field("coins", coins).Mvvm().Storage(0);     // … and kept in the preference store
///         m.Method("OnPlay", [this] { Play(); }).Mvvm(); // entry "OnPlay" holds a callable
///         m.Field("playButton", playButton);             // unmarked: only reachable by name
///     }
class MvvmObject {
  public:
    MvvmObject();
    /// A copy declares its own members (they refer to its own fields).
    MvvmObject(const MvvmObject&);
    MvvmObject& operator=(const MvvmObject&) { return *this; }
    virtual ~MvvmObject();

    /// The declared members, built on first use.
    virtual std::shared_ptr<const MemberTable> Members() const;
    /// The type name used in log lines and as a component name in bindings.
    virtual std::string MvvmTypeName() const;
    /// The text of a value holding this object.
    virtual std::string ToText() const { return MvvmTypeName(); }
    /// What "the same object" compares.
    virtual const void* Identity() const { return this; }
    /// The live component this object is (or stands for), else null.
    virtual engine::Component* AsComponent() const;
    /// The live node this object stands for, else null.
    virtual engine::Node* AsNode() const { return nullptr; }
    std::weak_ptr<const void> LifeToken() const { return life_; }

  protected:
    virtual void DeclareMembers(MemberTable& /*members*/) {}

  private:
    std::shared_ptr<const int> life_;
    mutable std::shared_ptr<MemberTable> members_;
};

/// The value standing for a component (held weakly: it reads as gone once the component is destroyed).
Value ObjectValue(engine::Component& component);
/// The value standing for a node (held weakly).
Value ObjectValue(engine::Node& node);

/// Members of components that cannot declare their own (the engine's Text, Image, Button, …). Every
/// such component has "enabled"; the engine's widgets add their drawing data as properties.
class ComponentMembers {
  public:
    template <class T>
    static void Register(std::function<void(T&, MemberTable&)> declare) {
        RegisterType(typeid(T), [declare = std::move(declare)](engine::Component& c, MemberTable& table) {
            declare(static_cast<T&>(c), table);
        });
    }
    static void RegisterType(const std::type_info& type,
                             std::function<void(engine::Component&, MemberTable&)> declare);
    /// The members of a component: its own declaration when it is an MvvmObject, else the registered ones.
    static std::shared_ptr<const MemberTable> Of(engine::Component& component);
    /// The members of a node itself: SetActive(bool), name, activeSelf.
    static std::shared_ptr<const MemberTable> OfNode(engine::Node& node);
};

/// The name a component goes by in bindings: its TypeName, or its class name when it has none of its own.
std::string ComponentName(const engine::Component& component);
/// The first live component of `node` going by `name`.
engine::Component* FindComponentByName(const engine::Node& node, std::string_view name);

/// Resolves the arguments of a call: each parameter takes the given argument at its position converted
/// to its type, or its default. Answers false, naming the argument and type that failed, on a failed
/// conversion; raises EvalError when a required argument is missing.
bool PrepareArguments(const MethodInfo& method, const std::vector<Value>& given, std::vector<Value>& out,
                      Value* failedArgument = nullptr, const TypeDesc** failedType = nullptr);

// --- the C++ types members and parameters may have ---

template <>
struct ValueTraits<Value> {
    static const TypeDesc& Type() { return AnyType(); }
    static Value To(const Value& v) { return v; }
    static bool From(const Value& v, Value& out) {
        out = v;
        return true;
    }
};

template <>
struct ValueTraits<bool> {
    static const TypeDesc& Type() { return BoolType(); }
    static Value To(bool b) { return b; }
    static bool From(const Value& v, bool& out) { return TryTruth(v, out); }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const TypeDesc& Type() { return sizeof(T) <= 4 ? IntType() : LongType(); }
    static Value To(T i) { return Value(static_cast<int64_t>(i)); }
    static bool From(const Value& v, T& out) {
        int64_t i = 0;
        if (!TryInteger(v, i)) return false;
        if constexpr (std::is_unsigned_v<T>) {
            if (i < 0) return false;
        }
        if constexpr (sizeof(T) < sizeof(int64_t)) {
            if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                i > static_cast<int64_t>(std::numeric_limits<T>::max()))
                return false;
        }
        out = static_cast<T>(i);
        return true;
    }
};

template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const TypeDesc& Type() { return FloatType(); }
    static Value To(T f) { return Value(static_cast<float>(f)); }
    static bool From(const Value& v, T& out) {
        float f = 0.0f;
        if (!TryNumber(v, f)) return false;
        out = static_cast<T>(f);
        return true;
    }
};

template <>
struct ValueTraits<std::string> {
    static const TypeDesc& Type() { return StringType(); }
    static Value To(const std::string& s) { return s; }
    static bool From(const Value& v, std::string& out) {
        out = v.ToText();
        return true;
    }
};

template <>
struct ValueTraits<engine::Color> {
    static const TypeDesc& Type() { return ColorType(); }
    static Value To(engine::Color c) { return c; }
    static bool From(const Value& v, engine::Color& out) {
        Value c;
        if (!ConvertTo(v, ColorType(), c) || c.IsNull()) return false;
        out = c.AsColor();
        return true;
    }
};

template <>
struct ValueTraits<ListPtr> {
    static const TypeDesc& Type() { return ListType(); }
    static Value To(const ListPtr& l) { return l; }
    static bool From(const Value& v, ListPtr& out) {
        Value l;
        if (!ConvertTo(v, ListType(), l)) return false;
        out = l.AsList();
        return true;
    }
};

template <>
struct ValueTraits<MapPtr> {
    static const TypeDesc& Type() { return MapType(); }
    static Value To(const MapPtr& m) { return m; }
    static bool From(const Value& v, MapPtr& out) {
        if (!v.IsNull() && v.Kind() != ValueKind::Map) return false;
        out = v.AsMap();
        return true;
    }
};

template <>
struct ValueTraits<CallablePtr> {
    static const TypeDesc& Type() { return CallableType(); }
    static Value To(const CallablePtr& c) { return c; }
    static bool From(const Value& v, CallablePtr& out) {
        if (!v.IsNull() && v.Kind() != ValueKind::Callable) return false;
        out = v.AsCallable();
        return true;
    }
};

template <class E>
struct ValueTraits<std::vector<E>> {
    static const TypeDesc& Type() { return ListType(); }
    static Value To(const std::vector<E>& items) {
        std::vector<Value> values;
        values.reserve(items.size());
        for (const auto& e : items) values.push_back(ValueTraits<E>::To(e));
        return MakeList(std::move(values));
    }
    static bool From(const Value& v, std::vector<E>& out) {
        if (!v.IsNull() && !v.IsSequence()) return false;
        std::vector<E> items;
        for (const Value& e : v.Elements()) {
            E item{};
            if (!ValueTraits<E>::From(e, item)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
};

namespace detail {
template <class T>
const TypeDesc& ComponentType() {
    static const TypeDesc type{TypeKind::Object, Tavrin::ShortTypeName<T>(), [](MvvmObject& o) {
                                   engine::Component* c = o.AsComponent();
                                   return c && dynamic_cast<T*>(c);
                               }};
    return type;
}
template <class T>
const TypeDesc& HostType() {
    static const TypeDesc type{TypeKind::Object, Tavrin::ShortTypeName<T>(),
                               [](MvvmObject& o) { return dynamic_cast<T*>(&o) != nullptr; }};
    return type;
}
}  // namespace detail

/// Component slots: a field that a binding name can fill with a component of the object.
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_base_of_v<engine::Component, T>>> {
    static const TypeDesc& Type() { return detail::ComponentType<T>(); }
    static Value To(T* c) { return c ? ObjectValue(*c) : Value(); }
    static bool From(const Value& v, T*& out) {
        if (v.IsNull()) {
            out = nullptr;
            return true;
        }
        if (v.Kind() != ValueKind::Object) return false;
        engine::Component* c = v.AsObject()->AsComponent();
        T* t = c ? dynamic_cast<T*>(c) : nullptr;
        if (!t) return false;
        out = t;
        return true;
    }
};

template <class T>
struct ValueTraits<engine::Ref<T>, std::enable_if_t<std::is_base_of_v<engine::Component, T>>> {
    static const TypeDesc& Type() { return detail::ComponentType<T>(); }
    static Value To(const engine::Ref<T>& r) { return ValueTraits<T*>::To(r.Get()); }
    static bool From(const Value& v, engine::Ref<T>& out) {
        T* t = nullptr;
        if (!ValueTraits<T*>::From(v, t)) return false;
        out = engine::Ref<T>(t);
        return true;
    }
};

/// Host objects held by shared pointer.
template <class T>
struct ValueTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<MvvmObject, T>>> {
    static const TypeDesc& Type() { return detail::HostType<T>(); }
    static Value To(const std::shared_ptr<T>& o) { return ObjectPtr(o); }
    static bool From(const Value& v, std::shared_ptr<T>& out) {
        if (v.IsNull()) {
            out = nullptr;
            return true;
        }
        auto t = std::dynamic_pointer_cast<T>(v.AsObject());
        if (!t) return false;
        out = std::move(t);
        return true;
    }
};

template <>
struct ValueTraits<engine::NodeRef> {
    static const TypeDesc& Type();
    static Value To(const engine::NodeRef& n);
    static bool From(const Value& v, engine::NodeRef& out);
};

}  // namespace VelloMVVM
