#pragma once
#include <map>
#include <string>

#include "engine/Math.h"

namespace engine {

/// A named shader effect with float and colour inputs ("_Progress", "_Color", …). The platform draws
/// the effects it knows by name; headless keeps the values for tests.
struct Material {
    std::string shader;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;

    float GetFloat(const std::string& name, float fallback = 0.0f) const {
        auto it = floats.find(name);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    void SetColor(const std::string& name, Color value) { colors[name] = value; }
    bool HasProperty(const std::string& name) const { return floats.count(name) || colors.count(name); }
};

}  // namespace engine
