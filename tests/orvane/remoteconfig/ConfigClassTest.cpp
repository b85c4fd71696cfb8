/*
 * Checks the option records that travel as JSON texts: what they write, how they read, and when a
 * theme's time window counts as open or coming. Reading goes through a static FromJson that fills
 * an existing record. A readable object starts from constructor defaults, while empty or
 * unreadable text leaves the record alone. The theme flags are computed from the wall clock, so
 * those tests set the clock before asking.
 */
#include <gtest/gtest.h>

#include "orvane/platform/ToolkitTest.h"

namespace toolkit_test {
namespace {

using engine::DateTime;

class ConfigClassTest : public ToolkitTest {};

TEST_F(ConfigClassTest, RecordsAreWrittenUnderTheirMembersNames) {
    EXPECT_EQ(GuideOPTS{}.ToJson(),
              R"({"enabled":true,"guide1":true,"guide2":true,"guide3":true,"skip":false,"autoEnter":true})");
    EXPECT_EQ(
        PushLocalOPTS{}.ToJson(),
        R"({"enabled":false,"title":"","content":"","image":"push_1.png","pushType":3,"intervalTime":86400})");
    EXPECT_EQ(ThemeRandomOPTS{}.ToJson(), R"({"randomType":0,"ValueN":3,"ValueM":3})");
    EXPECT_EQ(AdNewUserOPTS{}.ToJson(), R"({"open":true,"count":2})");
    // The default window is April 2024. Moving the clock to 1 March puts it ahead, so the written
    // flags are IsOpen false and IsComing true; on the fixture's own date, 10 April, the theme
    // would be open.
    clock->Set(DateTime::FromParts(2024, 3, 1));
    ThemeOPTS theme;
    theme.themeType = 1;
    EXPECT_EQ(theme.ToJson(),
              R"({"themeType":1,"beginTime":"2024-04-01T00:00:00","endTime":"2024-04-30T23:59:59",)"
              R"("openDate":"JAN 2024","IsOpen":false,"IsComing":true})");
}

TEST_F(ConfigClassTest, ReadingStartsFromTheConstructorDefaults) {
    GuideOPTS guide;
    guide.guide2 = false;
    guide.enabled = false;
    // Both changes made above are lost: the text names only skip, and the other members return to
    // their defaults.
    GuideOPTS::FromJson(guide, R"({"skip":true,"unknown":5})");
    GuideOPTS expected;
    expected.skip = true;
    EXPECT_EQ(guide, expected);

    PushLocalOPTS push;
    // The interval of 10000000000 does not fit in 32 bits, so it also checks that the member is
    // wide enough.
    PushLocalOPTS::FromJson(push, R"({"enabled":true,"intervalTime":10000000000,"title":"Come back"})");
    EXPECT_TRUE(push.enabled);
    EXPECT_EQ(push.intervalTime, 10000000000LL);
    EXPECT_EQ(push.title, "Come back");
    EXPECT_EQ(push.image, "push_1.png");

    // The computed flags are written for readers and ignored on the way back.
    ThemeOPTS theme;
    ThemeOPTS::FromJson(theme, R"({"themeType":3,"beginTime":"2024-06-01T08:30:00","IsOpen":true})");
    EXPECT_EQ(theme.themeType, 3);
    EXPECT_EQ(theme.beginTime, DateTime::FromParts(2024, 6, 1, 8, 30, 0));
    EXPECT_EQ(theme.endTime, ThemeOPTS{}.endTime);
}

TEST_F(ConfigClassTest, EmptyOrUnreadableTextLeavesTheRecordAsItWas) {
    // The flag tells whether a warning is expected: empty text is passed over silently, the others
    // are logged. The last case parses as an object but has the wrong kind for guide1.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},     {"{broken", true},  {"null", true},
        {"[1,2]", true}, {"\"text\"", true}, {R"({"guide1":"yes"})", true},
    };
    for (const auto& [text, warned] : cases) {
        SCOPED_TRACE(text);
        log->Clear();
        GuideOPTS guide;
        // Differs from the default, so a record that was reset before the failure would be
        // noticed.
        guide.guide3 = false;
        GuideOPTS::FromJson(guide, text);
        EXPECT_FALSE(guide.guide3);
        EXPECT_EQ(log->HasPart("[ConfigClass] JsonConvert error. Json:" + text + " E:"), warned);
    }
}

// A theme type and a moment, with the two flags expected for them.
struct ThemeCase {
    int themeType;
    DateTime now;
    bool open;
    bool coming;
};

TEST_F(ConfigClassTest, ThemeWindowIncludesBothEnds) {
    const DateTime begin = DateTime::FromParts(2024, 4, 1, 0, 0, 0);
    const DateTime end = DateTime::FromParts(2024, 4, 30, 23, 59, 59);
    // Both edges belong to the window: at 23:59:59 on the last day the theme is open, one second
    // later it is not. Types 1 to 3 follow the window; 4, 0 and -1 are neither open inside it nor
    // coming before it.
    const std::vector<ThemeCase> cases = {
        {1, begin.AddSeconds(-1), false, true},
        {1, begin, true, false},
        {2, end, true, false},
        {3, end.AddSeconds(1), false, false},
        {4, begin.AddDays(3), false, false},
        {0, begin.AddDays(3), false, false},
        {4, begin.AddDays(-3), false, false},
        {-1, begin.AddDays(-3), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.themeType) + " at " + c.now.ToString());
        // Both flags compare the window with the wall clock, so it must be set before they are
        // asked.
        clock->Set(c.now);
        ThemeOPTS theme;
        theme.themeType = c.themeType;
        EXPECT_EQ(theme.IsOpen(), c.open);
        EXPECT_EQ(theme.IsComing(), c.coming);
    }
}

}  // namespace
}  // namespace toolkit_test
