#include "uiframe/UITypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

namespace UIFrame {

namespace {

struct Names {
    std::string full;
    std::string shortName;
};

std::string Demangle(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

// The names are asked for on every panel lookup; working them out once per type keeps that cheap, and the
// map's nodes never move, so the strings can be handed out by reference.
const Names& NamesOf(const std::type_info& type) {
    static std::map<std::type_index, Names> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;

    const std::string cpp = Demangle(type);
    Names names;
    // Only the "::" outside template arguments separate namespaces.
    int depth = 0;
    for (size_t i = 0; i < cpp.size(); ++i) {
        const char c = cpp[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':') {
            names.full += '.';
            ++i;
            continue;
        }
        names.full += c;
    }
    depth = 0;
    size_t lastDot = std::string::npos;
    for (size_t i = 0; i < names.full.size(); ++i) {
        const char c = names.full[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == '.') lastDot = i;
    }
    names.shortName = lastDot == std::string::npos ? names.full : names.full.substr(lastDot + 1);
    return cache.emplace(type, std::move(names)).first->second;
}

}  // namespace

const std::string& FullTypeName(const std::type_info& type) {
    return NamesOf(type).full;
}

const std::string& ShortTypeName(const std::type_info& type) {
    return NamesOf(type).shortName;
}

}  // namespace UIFrame
