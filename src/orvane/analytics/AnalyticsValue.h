#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Orvane::Toolkits {

/// Which analytics backends an event goes to (flags).
enum class AnalyticsType : int32_t {
    None = 0,
    Firebase = 1,
    ThinkData = 2,
    Firebase_ThinkData = 3,
    Quenta = 4,
    Firebase_Quenta = 5,
    ThinkData_Quenta = 6,
    All = 7,
};

inline bool HasFlag(AnalyticsType value, AnalyticsType flag) {
    return (static_cast<int32_t>(value) & static_cast<int32_t>(flag)) != 0;
}

/// One boxed value of an event's parameter list: a name, a number, a flag or a text.
class AnalyticsValue {
  public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

    AnalyticsValue() = default;
    AnalyticsValue(bool v) : value_(v) {}
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) AnalyticsValue(I v) {
        if constexpr (std::is_signed_v<I> && sizeof(I) <= 4)
            value_ = static_cast<int32_t>(v);
        else
            value_ = static_cast<int64_t>(v);
    }
    AnalyticsValue(float v) : value_(v) {}
    AnalyticsValue(double v) : value_(v) {}
    AnalyticsValue(const char* v) : value_(std::string(v ? v : "")) {}
    AnalyticsValue(std::string v) : value_(std::move(v)) {}
    AnalyticsValue(std::string_view v) : value_(std::string(v)) {}

    const Storage& Value() const { return value_; }
    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    /// Only for a text value.
    const std::string& AsText() const { return std::get<std::string>(value_); }

    /// The value as the logs show it: "True"/"False" for flags, shortest decimals for numbers, a text as
    /// it is, "" for none.
    std::string Text() const;

    bool operator==(const AnalyticsValue&) const = default;

  private:
    Storage value_;
};

/// A flat list of alternating names and values.
using AnalyticsArgs = std::vector<AnalyticsValue>;
/// Name → value, in the order the names came (which carries no meaning).
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

}  // namespace Orvane::Toolkits
