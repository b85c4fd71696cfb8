/*
 * Turns a boxed value into log text by visiting its variant with one overload per alternative, so
 * a type newly added to Storage compiles here only if it has an overload or converts unambiguously
 * to one.
 */
#include "orvane/analytics/AnalyticsValue.h"

#include "orvane/platform/JsonNumbers.h"

namespace Orvane::Toolkits {

std::string AnalyticsValue::Text() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText(v); }
        std::string operator()(double v) const { return DoubleText(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value_);
}

}  // namespace Orvane::Toolkits
