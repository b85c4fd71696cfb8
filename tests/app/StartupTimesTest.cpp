// --startup-times: the first frame shown is told once; the usable screen is told (and the run ends) at
// the first frame shown after that screen has had a frame's update, never while the loading scene shows
// or a scene is still on its way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/AppWiring.h"
#include "app/StartupTimes.h"
#include "engine/World.h"

namespace {

std::string Written(std::FILE* file) {
    std::string text(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    return text;
}

TEST(StartupTimes, TheFirstFrameAndTheFirstFrameOfAStartedUsableScreen) {
    engine::World world;
    world.RegisterScene(Tavrin::kFirstScene, [](engine::Node&) {});
    world.RegisterScene("Home", [](engine::Node&) {});
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    Tavrin::StartupTimes times(out);
    uint64_t shown = 0;
    // One frame: its step (with the scene it starts in), then whether the window showed it.
    auto frame = [&](bool drawn) {
        times.FrameStarting(world);
        world.Tick(1.0 / 60);
        if (drawn) ++shown;
        return times.FrameEnded(shown);
    };

    world.LoadSceneAsync(Tavrin::kFirstScene);
    EXPECT_TRUE(frame(true)) << "the loading scene's first frame";
    EXPECT_TRUE(frame(false));
    EXPECT_TRUE(frame(true));
    world.LoadSceneAsync("Home");
    EXPECT_TRUE(frame(true)) << "the frame home is built in has not updated it";
    EXPECT_TRUE(frame(false)) << "home's first update, not shown";
    EXPECT_FALSE(frame(true)) << "shown: the run ends";

    const std::string text = Written(out);
    std::fclose(out);
    EXPECT_EQ(text.find("first frame shown: "), 0u);
    EXPECT_EQ(text.find("first frame shown: ", 1), std::string::npos) << "told once";
    const auto usable = text.find("first usable screen shown: ");
    ASSERT_NE(usable, std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), " Home\n");
    const long long first = std::stoll(text.substr(19)), then = std::stoll(text.substr(usable + 27));
    EXPECT_GE(then, first);
    EXPECT_GT(first, 1'700'000'000'000'000LL) << "microseconds since 1970";
}

}  // namespace
