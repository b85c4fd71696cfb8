#pragma once
#include <tuple>
#include <vector>

#include "orvane/localdata/JsonRecord.h"

namespace Orvane::Toolkits {

/// A list wrapped in a record, stored as {"target":[ ... ]}.
template <class T>
struct Serialization {
    std::vector<T> target;

    static constexpr auto Fields() { return std::tuple{Field{"target", &Serialization::target}}; }
};

}  // namespace Orvane::Toolkits
