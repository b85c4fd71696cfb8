/*
 * Feeds ParseJson texts on both sides of its limits and checks the verdict together with the
 * message left in the error string. The table test covers nesting depth, malformed text and broken
 * UTF-8 under the default limits, while the second test passes JsonLimits to lower the size cap
 * and to admit comments.
 */
#include "engine/JsonText.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace {

// Wraps inner in depth arrays: Nested(2) gives "[[1]]", so depth is exactly the number of open
// levels at the innermost value.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonText, OutsideTextIsRefusedWhenTooDeepOrTooBigOrNotJson) {
    struct Case {
        const char* name;
        std::string text;
        bool parses;
        const char* errorPart;
    };
    const Case cases[] = {
        {"at the depth limit", Nested(128), true, ""},
        {"one level deeper", Nested(129), false, "deeper than 128"},
        {"a hundred thousand levels", Nested(100000), false, "deeper than 128"},
        {"objects count as levels", std::string(200, '{'), false, "deeper than 128"},
        {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\\\"]\"]", true, ""},
        {"an escaped quote does not end a string", R"(["\"[[[[", 1])", true, ""},
        {"not JSON", "{\"a\":", false, "parse error"},
        {"empty", "", false, "parse error"},
        {"invalid UTF-8 in a string", "[\"\xff\xfe\"]", false, "invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json out;
        std::string error;
        EXPECT_EQ(engine::ParseJson(c.text, out, error), c.parses) << error;
        if (!c.parses) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
            // The 100000-level row is what makes this bound matter, since a message that echoed
            // its input would be huge.
            EXPECT_LE(error.size(), 210u) << "the error never quotes a long stretch of the text";
        }
    }
}

TEST(JsonText, SizeAndCommentsFollowTheLimits) {
    // The two quotes count towards the size: 2000 letters make 2002 bytes, the number the message
    // must name.
    const std::string big = "\"" + std::string(2000, 'x') + "\"";
    nlohmann::ordered_json out;
    std::string error;
    EXPECT_FALSE(engine::ParseJson(big, out, error, engine::JsonLimits{.maxBytes = 1000}));
    EXPECT_NE(error.find("2002 bytes"), std::string::npos) << error;
    EXPECT_TRUE(engine::ParseJson(big, out, error));

    const std::string commented = "// a designer's note\n{\"a\": 1 /* and another */}";
    EXPECT_FALSE(engine::ParseJson(commented, out, error));
    ASSERT_TRUE(engine::ParseJson(commented, out, error, engine::JsonLimits{.comments = true})) << error;
    EXPECT_EQ(out["a"], 1);
}

}  // namespace
