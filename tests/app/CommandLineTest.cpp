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

}  // namespace
