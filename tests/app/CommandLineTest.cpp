/*
 * Checks the command-line parser on argument lists that leave out the program name. A parse gives
 * back options together with an error text, which is empty on success; the usage text is searched
 * for the flags it must name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Tavrin::ParseCommandLine;

TEST(CommandLine, VersionIsAskedForAndSaysWhichOne) {
    const auto parsed = ParseCommandLine({"--version"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.options.version);
    EXPECT_EQ(Tavrin::VersionText(), std::string("tavrin ") + TAVRIN_VERSION + "\n");
    EXPECT_NE(Tavrin::UsageText().find("--version"), std::string::npos);
}

TEST(CommandLine, ColourBlindTakesOnOrOffAndIsUnsetWithout) {
    // Unset is a third state: no value here, while "off" below gives a value that is false.
    EXPECT_FALSE(ParseCommandLine({}).options.colourBlind.has_value());
    EXPECT_EQ(ParseCommandLine({"--colour-blind", "on"}).options.colourBlind, true);
    EXPECT_EQ(ParseCommandLine({"--colour-blind", "off"}).options.colourBlind, false);
    EXPECT_EQ(ParseCommandLine({"--colour-blind", "yes"}).error, "bad value for --colour-blind: 'yes'");
    EXPECT_EQ(ParseCommandLine({"--colour-blind"}).error, "--colour-blind needs a value");
}

TEST(CommandLine, SkipHomeIsAFlagTheUsageNames) {
    EXPECT_FALSE(ParseCommandLine({}).options.skipHome);
    EXPECT_TRUE(ParseCommandLine({"--skip-home"}).options.skipHome);
    EXPECT_NE(Tavrin::UsageText().find("--skip-home"), std::string::npos);
}

}  // namespace
