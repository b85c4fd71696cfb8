// Colour tags in texts: how a text splits into its coloured pieces.
#include <gtest/gtest.h>

#include "platform/sdl/RichText.h"

namespace {

TEST(RichText, ColourTagsSplitTheTextAndAnythingElseStaysText) {
    auto runs = sdl::ParseRichText("<color=#FFC93DFF>2</color>/12");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "2");
    ASSERT_TRUE(runs[0].color);
    EXPECT_FLOAT_EQ(runs[0].color->r, 1.0f);
    EXPECT_FLOAT_EQ(runs[0].color->b, 0x3D / 255.0f);
    EXPECT_EQ(runs[1].text, "/12");
    EXPECT_FALSE(runs[1].color);

    // Nested tags, and a closing tag without an opening one.
    runs = sdl::ParseRichText("a<color=#00FF00>b<color=#0000FF>c</color>d</color>e</color>");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_FLOAT_EQ(runs[2].color->b, 1.0f);
    EXPECT_FLOAT_EQ(runs[3].color->g, 1.0f);
    EXPECT_EQ(runs[4].text, "e</color>");

    for (const char* literal : {"<color=red>x", "<color=#12>x", "<color=#FFFFFF", "<b>x</b>"}) {
        runs = sdl::ParseRichText(literal);
        ASSERT_EQ(runs.size(), 1u) << literal;
        EXPECT_EQ(runs[0].text, literal);
    }
    // Deeper than eight: the ninth tag stays as text.
    std::string deep;
    for (int i = 0; i < 9; ++i) deep += "<color=#FFFFFF>";
    runs = sdl::ParseRichText(deep + "x");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<color=#FFFFFF>x");
}

}  // namespace
