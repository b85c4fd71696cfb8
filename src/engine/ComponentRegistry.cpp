#include "engine/ComponentRegistry.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Template.h"

namespace engine {

// Defined in BuiltinComponents.cpp: the engine's own component types.
void RegisterBuiltinComponents();

namespace {

using json = nlohmann::json;

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

// Done on first use rather than by a static initialiser, which the linker would drop from a static
// library; the flag is raised first because registering comes back through here.
void EnsureBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterBuiltinComponents();
}

}  // namespace

void ComponentRegistry::RegisterFactory(std::string typeName, Factory factory) {
    EnsureBuiltins();
    Factories()[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view typeName) {
    EnsureBuiltins();
    return Factories().find(typeName) != Factories().end();
}

std::vector<std::string> ComponentRegistry::TypeNames() {
    EnsureBuiltins();
    std::vector<std::string> names;
    for (auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

Component* ComponentRegistry::Create(std::string_view typeName, Node& node, const json& fields,
                                     TemplateContext& context) {
    EnsureBuiltins();
    auto it = Factories().find(typeName);
    if (it == Factories().end()) return nullptr;
    const size_t before = node.Components().size();
    try {
        return it->second(node, fields, context);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("[Template] component '{}' in '{}' failed to load: {}", typeName,
                               context.Where(), e.what()));
    }
    return node.Components().size() > before ? node.Components().back().get() : nullptr;
}

}  // namespace engine
