/*
 * Checks how single JSON values are read into typed variables: a fitting value is written, and any
 * other leaves the variable as it was and logs one line. A capturing log sink is registered around
 * each test, and most tests go through a helper that wraps a JSON text in an object, reads it and
 * hands back the logged line. Two styles of report are covered: the one for settings, which warns
 * that the default is kept, and the one for templates, which logs an error naming the accepted
 * kind. The last test reads a whole record from a list of its fields.
 */
#include "engine/JsonField.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Log.h"

using nlohmann::json;

namespace {

class JsonFieldTest : public ::testing::Test {
  protected:
    // The sink is registered with the engine's log, outside this object, so TearDown has to take
    // the same one out again.
    void SetUp() override { engine::Log::AddSink(log); }
    void TearDown() override { engine::Log::RemoveSink(log); }

    /// Reads {"k": <text>} into `out` with the settings' report; answers the one warning, or "".
    template <class T>
    std::string Refusal(const char* text, T& out) {
        // Starts from an empty log, so that the line returned belongs to this read.
        log->Clear();
        const engine::KeepDefault report("Owner");
        const bool read = engine::ReadField(json{{"k", json::parse(text)}}, "k", out, report);
        const auto lines = log->Take();
        // Ties the two signals together: a read that succeeds logs nothing, and one that fails
        // must say why. The field is present in each call, so absence plays no part.
        EXPECT_EQ(read, lines.empty()) << text;
        return lines.empty() ? "" : lines.front().text;
    }

    std::shared_ptr<engine::CaptureLogSink> log = std::make_shared<engine::CaptureLogSink>();
};

// What counts is the value, not how it is written: 60.0 is accepted and 1.5 is not. Strings and
// booleans are not converted.
TEST_F(JsonFieldTest, WholeNumbersTakeIntegralValuesInsideTheirRange) {
    struct Case {
        const char* text;
        int32_t expected;  // 99: refused, the old value kept
        const char* why;
    };
    for (const Case& c : std::vector<Case>{
             {"60", 60, ""},
             {"60.0", 60, ""},
             {"-2147483648", INT32_MIN, ""},
             {"1.5", 99, "[Owner] k: 1.5 is not a 32-bit integer, the default is kept."},
             {"2147483648", 99, "[Owner] k: 2147483648 is not a 32-bit integer, the default is kept."},
             // Too big for any signed integer: it must not wrap round to -1.
             {"18446744073709551615", 99,
              "[Owner] k: 18446744073709551615 is not a 32-bit integer, the default is kept."},
             {"\"60\"", 99, "[Owner] k: expected 32-bit integer, found string, the default is kept."},
             {"true", 99, "[Owner] k: expected 32-bit integer, found boolean, the default is kept."},
         }) {
        // Reset for each case, so a 99 afterwards proves that the variable was not touched.
        int32_t out = 99;
        EXPECT_EQ(Refusal(c.text, out), c.why) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
    // The number refused above for 32 bits fits here, so the range depends on the variable's type.
    int64_t wide = 0;
    EXPECT_EQ(Refusal("2147483648", wide), "");
    EXPECT_EQ(wide, 2147483648LL);
}

TEST_F(JsonFieldTest, RealsMustBeFiniteInsideTheirType) {
    float f = 1.0f;
    // The largest float is about 3.4e38, so 1e39 would become infinity; the double further down
    // takes the same text.
    EXPECT_EQ(Refusal("1e39", f), "[Owner] k: 1e+39 is out of range, the default is kept.");
    EXPECT_EQ(f, 1.0f);
    // A null is reported as a wrong kind, not treated like a missing field.
    EXPECT_EQ(Refusal("null", f), "[Owner] k: expected a number, found null, the default is kept.");
    // A whole number is fine for a real field.
    EXPECT_EQ(Refusal("2", f), "");
    EXPECT_EQ(f, 2.0f);
    double d = 0;
    EXPECT_EQ(Refusal("1e39", d), "");
    EXPECT_EQ(d, 1e39);
}

TEST_F(JsonFieldTest, FlagsAndTextsTakeOnlyTheirOwnKind) {
    bool flag = true;
    // Numbers are not read as truth values, so 1 is refused even though the flag is already true.
    EXPECT_EQ(Refusal("1", flag), "[Owner] k: expected a boolean, found number, the default is kept.");
    EXPECT_TRUE(flag);
    std::string text = "kept";
    EXPECT_EQ(Refusal("null", text), "[Owner] k: expected a string, found null, the default is kept.");
    EXPECT_EQ(text, "kept");
}

TEST_F(JsonFieldTest, AListIsTakenWholeOrNotAtAll) {
    std::vector<std::string> texts{"DE"};
    // The first item is valid, but the list must not end up half filled: the 3 makes the whole
    // array fail and "DE" stays.
    EXPECT_EQ(Refusal(R"(["FR", 3])", texts),
              "[Owner] k: expected an array of strings, found an item of kind number, the default is kept.");
    EXPECT_EQ(texts, std::vector<std::string>{"DE"});
    EXPECT_EQ(Refusal(R"("FR")", texts), "[Owner] k: expected an array, found string, the default is kept.");
    EXPECT_EQ(Refusal(R"(["FR", "IT"])", texts), "");
    EXPECT_EQ(texts, (std::vector<std::string>{"FR", "IT"}));

    std::vector<int32_t> numbers{1};
    // Items follow the rules of a single number: 2.5 spoils the list, while 3.0 below is taken as
    // 3.
    EXPECT_NE(Refusal("[2, 2.5]", numbers), "");
    EXPECT_EQ(numbers, std::vector<int32_t>{1});
    EXPECT_EQ(Refusal("[2, 3.0]", numbers), "");
    EXPECT_EQ(numbers, (std::vector<int32_t>{2, 3}));
}

TEST_F(JsonFieldTest, PointsAndColours) {
    engine::Vec2 point{7, 7};
    // A single number fills both axes.
    EXPECT_EQ(Refusal("3", point), "");
    EXPECT_EQ(point, (engine::Vec2{3, 3}));
    EXPECT_EQ(Refusal("[1, 2]", point), "");
    EXPECT_EQ(point, (engine::Vec2{1, 2}));
    // An array needs both numbers; one is refused and not spread over the axes as a bare number
    // is.
    EXPECT_NE(Refusal("[1]", point), "");
    EXPECT_EQ(point, (engine::Vec2{1, 2}));

    // Alpha starts at 0, so the 1 seen after reading "#FF0000" comes from the reader: a colour
    // given without alpha is opaque.
    engine::Color colour{0, 0, 0, 0};
    EXPECT_EQ(Refusal(R"("#FF0000")", colour), "");
    EXPECT_EQ(colour, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(Refusal("[0, 1, 0]", colour), "");
    EXPECT_EQ(colour, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(Refusal(R"("red")", colour), "[Owner] k: \"red\" is not a colour, the default is kept.");
    EXPECT_EQ(colour, (engine::Color{0, 1, 0, 1}));
}

// Without a report argument the reader uses the template wording, which tells the accepted kind
// and does not quote the value found.
TEST_F(JsonFieldTest, TemplatesTellTheKindTheFieldTakes) {
    const json fields = {{"count", "many"}, {"mode", "SIDEWAYS"}, {"size", "big"}};
    int count = 4;
    EXPECT_FALSE(engine::ReadField(fields, "count", count));
    // A missing field also returns false but logs nothing, which is why three lines are expected
    // from four reads.
    EXPECT_FALSE(engine::ReadField(fields, "absent", count));
    EXPECT_EQ(count, 4);
    int mode = 0;
    // The names passed in are the accepted values, and the message lists them in the same order.
    EXPECT_FALSE(engine::ReadEnumField(fields, "mode", {"Up", "Down"}, mode));
    engine::Vec2 size;
    EXPECT_FALSE(engine::ReadField(fields, "size", size));
    const auto lines = log->Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[0].text, "[Template] field 'count' must be a whole number");
    EXPECT_EQ(lines[1].text, "[Template] field 'mode' must be one of Up, Down");
    EXPECT_EQ(lines[2].text, "[Template] field 'size' must be [x, y]");
}

// The defaults differ from the values in the JSON below, so a field that was read can be told from
// one that was kept.
struct Sound {
    std::string clip = "click";
    double volume = 1.0;
    bool loop = false;
};
// A record's field list as the stored records declare theirs.
template <class M>
struct Member {
    std::string_view name;
    // A pointer to member, so one list of fields serves any Sound object.
    M Sound::*member;
};

TEST_F(JsonFieldTest, ARecordReadsEveryFieldItDeclaresAndKeepsTheDefaultOfABadOne) {
    const auto fields =
        std::tuple{Member<std::string>{"clip", &Sound::clip}, Member<double>{"volume", &Sound::volume},
                   Member<bool>{"loop", &Sound::loop}};
    const engine::KeepDefault report("Sound");
    Sound sound;
    ASSERT_TRUE(report.IsObject(json::object()));
    // The bad volume in the middle does not stop loop, declared after it, from being read. The key
    // "other" is not declared and is passed over.
    engine::ReadFields(json{{"clip", "pop"}, {"volume", "loud"}, {"loop", true}, {"other", 1}}, sound, fields,
                       report);
    EXPECT_EQ(sound.clip, "pop");
    EXPECT_EQ(sound.volume, 1.0);
    EXPECT_TRUE(sound.loop);
    EXPECT_TRUE(log->Has("[Sound] volume: expected a number, found string, the default is kept."));

    // Meant to be asked before the fields are read: a value that is not an object is refused as a
    // whole, with a warning.
    EXPECT_FALSE(report.IsObject(json::array()));
    EXPECT_TRUE(log->Has("[Sound] expected an object, found array"));
    EXPECT_EQ(log->Lines().back().level, engine::LogLevel::Warning);
}

}  // namespace
