/*
 * Tests turning plain structs into compact JSON and back, which is how records are saved. A struct
 * lists its members in Fields, and that one list drives both ToJsonText and FromJsonText. Reading
 * is lenient: a member that is missing or of the wrong type keeps its value and at most adds a
 * problem to the JsonReadResult, while text that is not a JSON object gives no record. The tests
 * also fix the exact spelling of date-times and escaped text.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/DateTime.h"
#include "orvane/localdata/JsonRecord.h"
#include "orvane/localdata/Serialization.h"

using engine::DateTime;
using namespace Orvane::Toolkits;

namespace {

// The gap in the values shows that the number itself is written: Third comes out as 2, not as its
// position 1.
enum class Kind : int { First = 0, Third = 2 };

struct Cell {
    int rowID = 0;
    int columnID = 0;
    int blockID = 0;
    bool operator==(const Cell&) const = default;
    // Pairs each JSON name with its member. A member left out here would be neither written nor
    // read, while the defaulted comparison would still include it.
    static constexpr auto Fields() {
        return std::tuple{Field{"rowID", &Cell::rowID}, Field{"columnID", &Cell::columnID},
                          Field{"blockID", &Cell::blockID}};
    }
};

// The non-empty default name makes it visible whether a nested read kept the default or cleared
// it.
struct Inner {
    std::string name = "inner";
    bool on = false;
    bool operator==(const Inner&) const = default;
    static constexpr auto Fields() {
        return std::tuple{Field{"name", &Inner::name}, Field{"on", &Inner::on}};
    }
};

// Declared out of alphabetical order on purpose: the order written must be this one.
struct Sample {
    int zeta = 0;
    bool flag = false;
    float ratio = 0.5f;
    std::string text = "default";
    DateTime when = DateTime::FromParts(2024, 1, 1);
    std::map<std::string, int> scores;
    // The keys are written as quoted text but stay in number order, so 3 comes before 12; sorted
    // as text they would be the other way round.
    std::map<int, bool> days;
    std::vector<int> numbers;
    std::vector<Cell> cells;
    Inner inner;
    Kind kind = Kind::First;
    // Written as null while empty, so the member is present in the text either way.
    std::optional<int> maybe;
    int64_t big = 0;

    // Has no storage of its own: it is listed as Computed, so it is written in its place among the
    // members and skipped on reading.
    int Twice() const { return zeta * 2; }
    bool operator==(const Sample&) const = default;

    static constexpr auto Fields() {
        return std::tuple{Field{"zeta", &Sample::zeta},      Field{"flag", &Sample::flag},
                          Field{"ratio", &Sample::ratio},    Field{"text", &Sample::text},
                          Field{"when", &Sample::when},      Field{"scores", &Sample::scores},
                          Field{"days", &Sample::days},      Field{"numbers", &Sample::numbers},
                          Computed{"Twice", &Sample::Twice}, Field{"cells", &Sample::cells},
                          Field{"inner", &Sample::inner},    Field{"kind", &Sample::kind},
                          Field{"maybe", &Sample::maybe},    Field{"big", &Sample::big}};
    }
};

// Gives each stored member a value other than its default, so a member lost on the way out or back
// makes the comparison fail.
Sample Filled() {
    Sample s;
    s.zeta = 21;
    s.flag = true;
    // Must come out as 0.1. Widened to double first, it would print a longer number such as
    // 0.10000000149.
    s.ratio = 0.1f;
    s.text = "say \"hi\"";
    s.when = DateTime::FromParts(2024, 3, 5, 14, 7, 9);
    // Given as b then a, but written in the map's sorted order.
    s.scores = {{"b", 2}, {"a", 1}};
    s.days = {{12, true}, {3, false}};
    s.numbers = {3, 1, 2};
    s.cells = {{1, 2, 3}, {4, 5, 6}};
    s.inner = {"deep", true};
    s.kind = Kind::Third;
    s.maybe = 7;
    // Larger than 32 bits can hold, so a path through int would change it.
    s.big = 5'000'000'000;
    return s;
}

TEST(JsonRecordTest, WritesCompactJsonInDeclarationOrder) {
    EXPECT_EQ(ToJsonText(Filled()),
              R"({"zeta":21,"flag":true,"ratio":0.1,"text":"say \"hi\"","when":"2024-03-05T14:07:09",)"
              R"("scores":{"a":1,"b":2},"days":{"3":false,"12":true},"numbers":[3,1,2],"Twice":42,)"
              R"("cells":[{"rowID":1,"columnID":2,"blockID":3},{"rowID":4,"columnID":5,"blockID":6}],)"
              R"("inner":{"name":"deep","on":true},"kind":2,"maybe":7,"big":5000000000})");
    EXPECT_EQ(
        ToJsonText(Sample{}),
        R"({"zeta":0,"flag":false,"ratio":0.5,"text":"default","when":"2024-01-01T00:00:00","scores":{},)"
        R"("days":{},"numbers":[],"Twice":0,"cells":[],"inner":{"name":"inner","on":false},"kind":0,)"
        R"("maybe":null,"big":0})");
}

TEST(JsonRecordTest, ReadsBackWhatItWrote) {
    JsonReadResult result;
    const auto back = FromJsonText<Sample>(ToJsonText(Filled()), &result);
    ASSERT_TRUE(back.has_value()) << result.error;
    EXPECT_TRUE(result.ok()) << result.error;
    // The text also holds the computed Twice, so this covers passing over it as well.
    EXPECT_EQ(*back, Filled());
}

TEST(JsonRecordTest, MissingAndUnknownMembersAndComputedValuesLeaveTheDefaults) {
    JsonReadResult result;
    const auto back = FromJsonText<Sample>(R"({"unknown":1,"Twice":99,"zeta":4})", &result);
    ASSERT_TRUE(back);
    // Neither the unknown name nor the computed value counts as a problem; the read stays clean.
    EXPECT_TRUE(result.ok()) << result.error;
    Sample expected;
    expected.zeta = 4;
    EXPECT_EQ(*back, expected);
}

TEST(JsonRecordTest, MembersOfTheWrongTypeKeepTheirDefaultsAndAreReported) {
    struct Case {
        const char* json;
        void (*expect)(Sample&);  // turns a default Sample into the expected one
        const char* problem;      // part of the reported problem, "" when the read is clean
    };
    // A whole number written as 5.0 is accepted for an int, but 5.5 is not, and 4294967296 is
    // reported for an int while fitting the 64-bit member. A number can serve as a bool, though
    // text cannot. Null keeps the default without a report, for a text, a nested record or an
    // optional alike.
    const Case cases[] = {
        {R"({"zeta":"5","flag":true})", [](Sample& s) { s.flag = true; }, "zeta"},
        {R"({"zeta":5.5})", [](Sample&) {}, "zeta"},
        {R"({"zeta":5.0})", [](Sample& s) { s.zeta = 5; }, ""},
        {R"({"zeta":4294967296})", [](Sample&) {}, "zeta"},
        {R"({"big":4294967296})", [](Sample& s) { s.big = 4294967296; }, ""},
        {R"({"flag":1})", [](Sample& s) { s.flag = true; }, ""},
        {R"({"flag":"yes"})", [](Sample&) {}, "flag"},
        {R"({"ratio":2})", [](Sample& s) { s.ratio = 2.0f; }, ""},
        {R"({"text":5})", [](Sample&) {}, "text"},
        {R"({"text":null})", [](Sample&) {}, ""},
        {R"({"when":"yesterday"})", [](Sample&) {}, "when"},
        {R"({"numbers":{"a":1}})", [](Sample&) {}, "numbers"},
        {R"({"numbers":[1,"two",3]})",
         [](Sample& s) {
             // A bad element still takes up its place with a default value, so the 3 stays at
             // position 2, and the problem names the index.
             s.numbers = {1, 0, 3};
         },
         "numbers[1]"},
        {R"({"cells":[{"rowID":1},7,{"blockID":3}]})",
         [](Sample& s) {
             // The 7 becomes a default Cell by the same rule. Members missing from the other two
             // stay 0.
             s.cells = {{1, 0, 0}, {}, {0, 0, 3}};
         },
         "cells[1]"},
        {R"({"cells":[{"rowID":"x"}]})", [](Sample& s) { s.cells = {{}}; }, "cells[0].rowID"},
        {R"({"days":{"x":true,"3":true}})",
         [](Sample& s) {
             // A key that is not a number has no usable place in the map, so that entry is dropped
             // and the others are kept.
             s.days = {{3, true}};
         },
         "days"},
        {R"({"inner":null})", [](Sample&) {}, ""},
        {R"({"inner":[1]})", [](Sample&) {}, "inner"},
        {R"({"inner":{"on":true}})", [](Sample& s) { s.inner.on = true; }, ""},
        {R"({"kind":2})", [](Sample& s) { s.kind = Kind::Third; }, ""},
        {R"({"maybe":null})", [](Sample&) {}, ""},
        {R"({"maybe":"x"})", [](Sample&) {}, "maybe"},
    };
    for (const auto& c : cases) {
        JsonReadResult result;
        const auto back = FromJsonText<Sample>(c.json, &result);
        // Problems with single members do not fail the read as a whole; a record comes back in
        // each of these cases.
        ASSERT_TRUE(back) << c.json;
        Sample expected;
        c.expect(expected);
        EXPECT_EQ(*back, expected) << c.json;
        // An empty problem text starts with its terminating zero, so this tells the cases that
        // should report from those that should read without a problem.
        if (*c.problem) {
            EXPECT_NE(result.error.find(c.problem), std::string::npos) << c.json << " -> " << result.error;
        } else {
            EXPECT_TRUE(result.ok()) << c.json << " -> " << result.error;
        }
    }
}

TEST(JsonRecordTest, TextThatIsNotARecordGivesNothing) {
    // The last four are valid JSON, but none is an object, so they are refused like broken text
    // and parsed stays false.
    for (const char* text : {"", "not json", "{\"zeta\":", "[1]", "5", "\"text\"", "null"}) {
        JsonReadResult result;
        EXPECT_FALSE(FromJsonText<Sample>(text, &result)) << text;
        EXPECT_FALSE(result.parsed) << text;
    }
    JsonReadResult result;
    FromJsonText<Sample>("{oops", &result);
    // Only part of the message is compared, as the rest comes from the parser and may change.
    EXPECT_NE(result.error.find("parse error"), std::string::npos) << result.error;
}

TEST(JsonRecordTest, ReadingOverARecordKeepsWhatTheTextLacks) {
    Sample s = Filled();
    // This form reads into an existing record, so absent members keep their present values; the
    // form that returns a record starts from the defaults.
    EXPECT_TRUE(FromJsonText(R"({"zeta":1})", s));
    Sample expected = Filled();
    expected.zeta = 1;
    EXPECT_EQ(s, expected);
}

TEST(JsonRecordTest, DateTimesAreIsoTextWithMillisecondsOnlyWhenThereAreSome) {
    struct Written {
        DateTime value;
        const char* text;
    };
    // Milliseconds are padded to three digits and then lose their trailing zeros: 50 gives .050
    // and so .05, and 7 stays .007. Each text must also read back to the same value.
    for (const auto& c : {Written{DateTime::FromParts(2024, 3, 5, 14, 7, 9), "2024-03-05T14:07:09"},
                          Written{DateTime::FromParts(2024, 3, 5, 14, 7, 9, 120), "2024-03-05T14:07:09.12"},
                          Written{DateTime::FromParts(2024, 3, 5, 14, 7, 9, 7), "2024-03-05T14:07:09.007"},
                          Written{DateTime::FromParts(2024, 3, 5, 14, 7, 9, 50), "2024-03-05T14:07:09.05"},
                          Written{DateTime::FromParts(2024, 3, 5, 14, 7, 9, 100), "2024-03-05T14:07:09.1"},
                          Written{DateTime::FromParts(2024, 3, 5, 14, 7, 9, 999), "2024-03-05T14:07:09.999"},
                          Written{DateTime::FromParts(1, 1, 1), "0001-01-01T00:00:00"}}) {
        EXPECT_EQ(FormatIsoDateTime(c.value), c.text);
        EXPECT_EQ(ParseIsoDateTime(c.text), c.value) << c.text;
    }

    struct Read {
        const char* text;
        std::optional<DateTime> value;
    };
    const DateTime at = DateTime::FromParts(2024, 3, 5, 14, 7, 9);
    // Zone marks are accepted but not applied, so Z and -0500 both keep the time as written.
    // Digits beyond milliseconds are cut off, .1234567 giving 123. Seconds or the whole time may
    // be missing, but an impossible hour or day, unpadded numbers, trailing text and a point
    // without digits are refused.
    const Read reads[] = {
        {"2024-03-05T14:07:09.1234567+08:00", DateTime::FromParts(2024, 3, 5, 14, 7, 9, 123)},
        {"2024-03-05T14:07:09Z", at},
        {"2024-03-05T14:07:09-0500", at},
        {"2024-03-05 14:07:09", at},
        {"2024-03-05T14:07", DateTime::FromParts(2024, 3, 5, 14, 7)},
        {"2024-03-05", DateTime::FromParts(2024, 3, 5)},
        {"2024-03-05T25:00:00", std::nullopt},
        {"2024-02-30T00:00:00", std::nullopt},
        {"2024-3-5", std::nullopt},
        {"2024-03-05T14:07:09junk", std::nullopt},
        {"2024-03-05T14:07:09.", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& r : reads) EXPECT_EQ(ParseIsoDateTime(r.text), r.value) << r.text;
}

// Text is passed over a word at a time where nothing needs escaping: a byte that does is found at any
// place in any length of text, and the text comes out as the general JSON writer spells it.
TEST(JsonRecordTest, TextIsWrittenAsTheGeneralWriterWritesIt) {
    // Mixes bytes that need escaping with ones that pass unchanged, such as the slash and a valid
    // two-byte letter, and with invalid UTF-8: a stray byte and a three-byte sequence cut short.
    // The zero byte is built by length, because a literal would end at it and give an empty
    // string.
    const std::string odd[] = {
        "\"",   "\\",   "\b", "\f",       "\n",   "\r",      "\t", std::string(1, '\0'),
        "\x1f", "\x7f", "/",  "\xC3\xAB", "\xFF", "\xE2\x82"};
    // 19 characters cover two full eight-byte words and a tail of three, as well as texts shorter
    // than one word.
    for (size_t length = 0; length <= 19; ++length) {
        const std::string plain(length, 'a');
        EXPECT_EQ(ToJsonText(plain), JsonValue(plain).dump());
        for (const std::string& byte : odd) {
            // Includes the position after the last character, so the odd byte is also tried at the
            // very end.
            for (size_t at = 0; at <= length; ++at) {
                std::string text = plain;
                text.insert(at, byte);
                SCOPED_TRACE(testing::Message() << "length " << length << ", at " << at);
                // These arguments ask for compact output that keeps non-ASCII text and replaces
                // invalid bytes; the library's default would throw on them.
                EXPECT_EQ(ToJsonText(text),
                          JsonValue(text).dump(-1, ' ', false, JsonValue::error_handler_t::replace));
            }
        }
    }
}

TEST(JsonRecordTest, TextThatIsNotUtf8IsWrittenWithoutThrowing) {
    Inner odd{"bad \xFF byte", false};
    const std::string text = ToJsonText(odd);
    // The invalid byte becomes the three bytes of U+FFFD, and the text around it is unchanged.
    EXPECT_EQ(text, "{\"name\":\"bad \xEF\xBF\xBD byte\",\"on\":false}");
}

TEST(JsonRecordTest, ListWrapperWritesTargetAndAnEmptyTargetGivesAnEmptyList) {
    Serialization<Cell> cells{{{1, 2, 3}}};
    EXPECT_EQ(ToJsonText(cells), R"({"target":[{"rowID":1,"columnID":2,"blockID":3}]})");

    const auto empty = FromJsonText<Serialization<Cell>>(R"({"target":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->target.empty());

    // Here cells still holds one element. A reader that appended or skipped empty lists would
    // leave it there.
    EXPECT_TRUE(FromJsonText(R"({"target":[]})", cells));
    EXPECT_TRUE(cells.target.empty()) << "read over a full list, the empty one replaces it";

    const auto back =
        FromJsonText<Serialization<Cell>>(R"({"target":[{"rowID":4,"columnID":5,"blockID":6}]})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, (std::vector<Cell>{{4, 5, 6}}));
}

}  // namespace
