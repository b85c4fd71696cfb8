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

const json* Lookup(const json& fields, std::string_view key) {
    if (!fields.is_object()) return nullptr;
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &*it;
}

bool Wrong(std::string_view key, std::string_view expected) {
    LogFieldError(key, fmt::format("must be {}", expected));
    return false;
}

bool ToFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = static_cast<float>(d);
    return true;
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

bool ReadField(const json& fields, std::string_view key, bool& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    if (!v->is_boolean()) return Wrong(key, "true or false");
    out = v->get<bool>();
    return true;
}

bool ReadField(const json& fields, std::string_view key, int& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    if (v->is_number_integer()) {
        const auto wide = v->get<long long>();
        if (wide >= INT32_MIN && wide <= INT32_MAX) {
            out = static_cast<int>(wide);
            return true;
        }
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return Wrong(key, "a whole number");
}

bool ReadField(const json& fields, std::string_view key, float& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    if (!ToFloat(*v, out)) return Wrong(key, "a number");
    return true;
}

bool ReadField(const json& fields, std::string_view key, double& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    if (!v->is_number()) return Wrong(key, "a number");
    out = v->get<double>();
    return true;
}

bool ReadField(const json& fields, std::string_view key, std::string& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    if (!v->is_string()) return Wrong(key, "a text");
    out = v->get<std::string>();
    return true;
}

bool ReadField(const json& fields, std::string_view key, Vec2& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    float x = 0, y = 0;
    if (ToFloat(*v, x)) {
        out = {x, x};
        return true;
    }
    if (v->is_array() && v->size() == 2 && ToFloat((*v)[0], x) && ToFloat((*v)[1], y)) {
        out = {x, y};
        return true;
    }
    return Wrong(key, "[x, y]");
}

bool ReadField(const json& fields, std::string_view key, Color& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    if (v->is_string()) {
        Color c = out;
        if (Color::FromHex(v->get_ref<const std::string&>().c_str(), c)) {
            out = c;
            return true;
        }
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        float parts[4] = {0, 0, 0, 1};
        bool ok = true;
        for (size_t i = 0; i < v->size(); ++i) ok = ok && ToFloat((*v)[i], parts[i]);
        if (ok) {
            out = {parts[0], parts[1], parts[2], parts[3]};
            return true;
        }
    }
    return Wrong(key, "\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

bool ReadField(const json& fields, std::string_view key, std::vector<std::string>& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    if (!v->is_array() || !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_string(); }))
        return Wrong(key, "a list of texts");
    out.clear();
    for (const auto& e : *v) out.push_back(e.get<std::string>());
    return true;
}

bool ReadField(const json& fields, std::string_view key, std::vector<float>& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    std::vector<float> values;
    if (v->is_array()) {
        for (const auto& e : *v) {
            float f = 0;
            if (!ToFloat(e, f)) return Wrong(key, "a list of numbers");
            values.push_back(f);
        }
        out = std::move(values);
        return true;
    }
    return Wrong(key, "a list of numbers");
}

bool ReadField(const json& fields, std::string_view key, std::vector<int>& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    if (!v->is_array() ||
        !std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number_integer(); }))
        return Wrong(key, "a list of whole numbers");
    std::vector<int> values;
    for (const auto& e : *v) {
        const auto wide = e.get<long long>();
        if (wide < INT32_MIN || wide > INT32_MAX) return Wrong(key, "a list of whole numbers");
        values.push_back(static_cast<int>(wide));
    }
    out = std::move(values);
    return true;
}

bool ReadEnumField(const json& fields, std::string_view key, const std::vector<std::string_view>& names,
                   int& out) {
    const json* v = Lookup(fields, key);
    if (!v) return false;
    auto list = [&] {
        std::string all;
        for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
        return all;
    };
    if (!v->is_string()) return Wrong(key, "one of " + list());
    const auto& text = v->get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            out = static_cast<int>(i);
            return true;
        }
    }
    auto lower = [](std::string_view s) {
        std::string r(s);
        for (auto& c : r) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        return r;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        if (lower(names[i]) == lower(text)) {
            out = static_cast<int>(i);
            return true;
        }
    }
    return Wrong(key, "one of " + list());
}

}  // namespace engine
