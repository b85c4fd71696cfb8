#pragma once
#include <string>
#include <typeinfo>

namespace UIFrame {

/// A class's full name with its namespaces joined by "." ("UIFrame.UIDialog", "Tavrin.UIHome"): the form
/// UISystem::Contains(typeName) compares with. Template arguments are kept as the compiler spells them.
const std::string& FullTypeName(const std::type_info& type);
/// The part after the last "." of the full name ("UIDialog"): the class name UIConfig rows and
/// templates use.
const std::string& ShortTypeName(const std::type_info& type);

template <class T>
const std::string& FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T>
const std::string& ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace UIFrame
