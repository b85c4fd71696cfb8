#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Material.h"
#include "engine/Node.h"
#include "orvane/mvvm/Members.h"
#include "orvane/mvvm/Value.h"

namespace VelloMVVM {

class ViewModel;

/// A builtin attribute handler: runs for a binding name=identifier or name="text" found while `model`
/// scans, with the object that receives the binding and the value.
using AttrHandler = std::function<void(ViewModel& model, engine::Node& object, const std::string& value)>;

/// A builtin setter: applies a binding's value (converted to `valueType`) to an object.
struct SetterInfo {
    std::string name;
    const TypeDesc* valueType = &AnyType();
    std::function<void(engine::Node& object, const Value& value)> set;
};

/// Where a class registers its static methods marked as attribute handlers or setters. A name given
/// again replaces the earlier registration.
class BuiltinTable {
  public:
    BuiltinTable(std::map<std::string, AttrHandler>& attrs, std::map<std::string, SetterInfo>& setters)
        : attrs_(attrs), setters_(setters) {}

    /// Registers `handler` under the marker's name, or `methodName` when the marker has none.
    void Attr(const std::string& methodName, AttrHandler handler, MvvmAttrAttribute marker = {});
    /// Registers a setter taking the object and a value of type T (any callable as f(Node&, T)).
    template <class T, class F>
    void Setter(const std::string& methodName, F setter, MvvmAssignment marker = {}) {
        using Plain = std::remove_cvref_t<T>;
        const std::string name = marker.name.empty() ? methodName : marker.name;
        std::function<void(engine::Node&, T)> fn(std::move(setter));
        setters_[name] = SetterInfo{name, &ValueTraits<Plain>::Type(),
                                    [fn = std::move(fn)](engine::Node& object, const Value& v) {
                                        Plain t{};
                                        if (!ValueTraits<Plain>::From(v, t)) return;
                                        fn(object, t);
                                    }};
    }

  private:
    std::map<std::string, AttrHandler>& attrs_;
    std::map<std::string, SetterInfo>& setters_;
};

/// The framework's own builtins: the attribute handlers "click", "change", "for" and the setters "text",
/// "active", "gray".
class Builtins {
  public:
    static void Register(BuiltinTable& table);

    /// A click on the object calls the method named `value` on the model's object.
    static void AttributeClick(ViewModel& model, engine::Node& object, const std::string& value);
    /// A change of an integer "onValueChanged" event of any component of the object calls the method
    /// named `value` on the model's object (without the new value).
    static void AttributeChange(ViewModel& model, engine::Node& object, const std::string& value);
    /// Adds a list binding over the entry named `value`, unless the object carries its own view model.
    static void AttributeFor(ViewModel& model, engine::Node& object, const std::string& value);
    /// The object's text widget shows `text`.
    static void SetText(engine::Node& object, const std::string& text);
    static void SetActive(engine::Node& object, bool active);
    /// The object's picture is drawn with the shared gray material, or its default one.
    static void SetGray(engine::Node& object, bool gray);
    /// The shared gray material (shader "UI/Gray"), made once.
    static const std::shared_ptr<engine::Material>& GrayMaterial();

    /// Calls the method `name` (no arguments; defaults apply) on every component of `node` that has one.
    /// Answers whether any had it.
    static bool SendMessage(engine::Node& node, const std::string& name);
};

}  // namespace VelloMVVM
