/*
 * Turns a type's mangled name into readable text, falling back to the raw name when demangling
 * fails.
 */
#include "common/storage/StorageData.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tavrin::storage_detail {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace Tavrin::storage_detail
