/*
 * Checks how a configuration text is read as a long, a double or a bool, and how JSON values
 * become such texts. The first test runs a table through one loop, and the second converts one
 * JSON value of several kinds.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

#include "orvane/remoteconfig/IRemoteConfigService.h"

namespace {

using Orvane::Toolkits::RemoteConfigValue;

// An empty optional means that the conversion must refuse the text, not return zero or false.
struct Case {
    const char* text;
    std::optional<int64_t> asLong;
    std::optional<double> asDouble;
    std::optional<bool> asBool;
};

// The whole text has to match, so " 7" and "7 " fail as numbers. Of the numeric rows only "1" and
// "0" are also bools. 9223372036854775808 is one above the int64_t maximum: the long is refused
// instead of wrapping, while the double holds it exactly as a power of two.
TEST(RemoteConfigValueTest, ConversionsAcceptOnlyTheirOwnForm) {
    const std::vector<Case> cases = {
        {"7", 7, 7.0, std::nullopt},
        {"-3", -3, -3.0, std::nullopt},
        {"+4", 4, 4.0, std::nullopt},
        {"45.5", std::nullopt, 45.5, std::nullopt},
        {"1e3", std::nullopt, 1000.0, std::nullopt},
        {"1", 1, 1.0, true},
        {"0", 0, 0.0, false},
        {"TRUE", std::nullopt, std::nullopt, true},
        {"Yes", std::nullopt, std::nullopt, true},
        {"off", std::nullopt, std::nullopt, false},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {" 7", std::nullopt, std::nullopt, std::nullopt},
        {"7 ", std::nullopt, std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt, std::nullopt},
        {"9223372036854775808", std::nullopt, 9223372036854775808.0, std::nullopt},
    };
    for (const auto& c : cases) {
        // The quotes make the blanks in " 7" and "7 " visible in a failure message.
        SCOPED_TRACE(std::string("'") + c.text + "'");
        RemoteConfigValue value(c.text);
        EXPECT_EQ(value.StringValue(), c.text);
        EXPECT_EQ(value.LongValue(), c.asLong);
        EXPECT_EQ(value.DoubleValue(), c.asDouble);
        EXPECT_EQ(value.BooleanValue(), c.asBool);
    }
}

TEST(RemoteConfigValueTest, JsonValuesBecomeTheirText) {
    // A JSON string gives its bare contents, without the quotes a JSON dump would add.
    EXPECT_EQ(RemoteConfigValue::FromJson("B").StringValue(), "B");
    EXPECT_EQ(RemoteConfigValue::FromJson(7).StringValue(), "7");
    EXPECT_EQ(RemoteConfigValue::FromJson(45.5).StringValue(), "45.5");
    EXPECT_EQ(RemoteConfigValue::FromJson(true).StringValue(), "true");
    EXPECT_EQ(RemoteConfigValue::FromJson(nlohmann::json{{"skip", true}}).StringValue(), R"({"skip":true})");
}

}  // namespace
