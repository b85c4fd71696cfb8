#pragma once
#include <string>
#include <typeinfo>

namespace Tavrin {

/// The short class name of a type ("GameConfig" for Tavrin::GameConfig), as the game's log texts and
/// resource names use it.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& ShortTypeName() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

}  // namespace Tavrin
