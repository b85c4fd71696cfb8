#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/JsonField.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {

class Node;
class TemplateContext;

/// Makes components by the type names that templates use ("Image", "Animator", "UIDialog", …).
///
/// A loader reads a component's fields from its JSON object, after the component has been added to its
/// (not yet awake) node: Awake and OnEnable run only once the whole template is built and placed, so they
/// see the loaded values. A loader that needs other nodes of the template asks the TemplateContext to
/// resolve references ("@path/to/node") in the second pass. The JSON object lives only for the loader
/// call: a later pass must copy what it needs. A loader that throws is caught: the error is logged and
/// the component keeps what it had read.
///
/// Engine types (Image, Text, Animator, SkeletonAnimation, ParticleEffect and the input widgets) are
/// registered on first use; higher layers register theirs at start-up, before their templates are made.
/// Registering a name again replaces its loader. Main thread only.
class ComponentRegistry {
  public:
    using Factory =
        std::function<Component*(Node& node, const nlohmann::json& fields, TemplateContext& context)>;

    /// `load` is callable as load(T&, const json&) or load(T&, const json&, TemplateContext&), or is
    /// omitted for components without fields.
    template <class T, class F>
    static void Register(std::string typeName, F load) {
        static_assert(std::is_base_of_v<Component, T>);
        RegisterFactory(
            std::move(typeName),
            [load = std::move(load)](Node& node, const nlohmann::json& fields,
                                     TemplateContext& context) -> Component* {
                T* component = node.AddComponent<T>();
                if constexpr (std::is_invocable_v<F&, T&, const nlohmann::json&, TemplateContext&>) {
                    load(*component, fields, context);
                } else {
                    static_assert(std::is_invocable_v<F&, T&, const nlohmann::json&>,
                                  "a loader takes (T&, const json&) or (T&, const json&, TemplateContext&)");
                    load(*component, fields);
                }
                return component;
            });
    }
    template <class T>
    static void Register(std::string typeName) {
        Register<T>(std::move(typeName), [](T&, const nlohmann::json&) {});
    }

    static void RegisterFactory(std::string typeName, Factory factory);
    static bool Has(std::string_view typeName);
    /// The registered names, sorted (for the designers' docs and the dump).
    static std::vector<std::string> TypeNames();
    /// Adds a component of that type to `node` and loads its fields; null (and nothing added) for an
    /// unknown type. Loader errors are logged and leave the component in place.
    static Component* Create(std::string_view typeName, Node& node, const nlohmann::json& fields,
                             TemplateContext& context);
};

}  // namespace engine
