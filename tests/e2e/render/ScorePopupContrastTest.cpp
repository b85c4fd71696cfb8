// The score popup floats over the board: its number takes the colour of the block it sits on and the
// grade word is a gradient, so what makes them read is the dark outline around the lettering. Large
// text needs a contrast of 3:1: the outline against every block colour behind it, and against every
// number colour inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdl/Palette.h"

namespace {

using sdl::Rgba;

double Linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const Rgba& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double Contrast(const Rgba& a, const Rgba& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// "#RRGGBB" or "#RRGGBBAA".
Rgba ParseHex(const std::string& text) {
    const unsigned long v = std::stoul(text.substr(1), nullptr, 16);
    if (text.size() == 7) return sdl::Hex(static_cast<uint32_t>(v));
    return sdl::Hex(static_cast<uint32_t>(v >> 8), float(v & 0xFF) / 255.0f);
}

nlohmann::json ReadAsset(const std::string& name) {
    std::ifstream in(std::string(TAVRIN_SOURCE_ASSETS) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
}

const nlohmann::json* FindNode(const nlohmann::json& node, const std::string& name, int depth = 0) {
    if (depth > 32 || !node.is_object()) return nullptr;
    if (node.value("name", "") == name) return &node;
    if (auto children = node.find("children"); children != node.end() && children->is_array())
        for (const auto& child : *children)
            if (const auto* found = FindNode(child, name, depth + 1)) return found;
    return nullptr;
}

TEST(ScorePopupContrast, TheOutlineStandsOutAtThreeToOneFromEveryBlockColourAndNumberColour) {
    const auto scene = ReadAsset("ui/GameScene.json");
    const auto* number = FindNode(scene, "textScore");
    ASSERT_NE(number, nullptr) << "the popup's number in ui/GameScene.json";
    const auto& text = (*number)["components"][0];
    ASSERT_EQ(text["type"], "Text");
    const Rgba outline = ParseHex(text["outline"].get<std::string>());
    EXPECT_FLOAT_EQ(outline.a, 1.0f) << "a see-through outline takes the colour of the block under it";

    const auto blocks = ReadAsset("config/BlocksConfig.json")["blockCfgs"];
    ASSERT_GE(blocks.size(), 10u);
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE("block " + std::to_string(id));
        const Rgba block = sdl::palette::kBlocks[id - 1];
        Rgba numberColour;
        for (const auto& b : blocks)
            if (b["Id"] == id) numberColour = ParseHex(b["NumColor"].get<std::string>());
        EXPECT_GE(Contrast(outline, block), 3.0) << "number outline against the block behind";
        EXPECT_GE(Contrast(outline, numberColour), 3.0) << "number outline against the number";
        EXPECT_GE(Contrast(sdl::palette::kLetteringInk, block), 3.0)
            << "grade word outline against the block";
    }
}

// The popup's number is the colour of the block that made it: a palette change must reach the config.
TEST(ScorePopupContrast, EachBlocksNumberColourIsThatBlocksColour) {
    const auto blocks = ReadAsset("config/BlocksConfig.json")["blockCfgs"];
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE("block " + std::to_string(id));
        const nlohmann::json* entry = nullptr;
        for (const auto& b : blocks)
            if (b["Id"] == id) entry = &b;
        ASSERT_NE(entry, nullptr);
        const Rgba number = ParseHex((*entry)["NumColor"].get<std::string>());
        const Rgba block = sdl::palette::kBlocks[id - 1];
        EXPECT_EQ(std::lround(number.r * 255), std::lround(block.r * 255));
        EXPECT_EQ(std::lround(number.g * 255), std::lround(block.g * 255));
        EXPECT_EQ(std::lround(number.b * 255), std::lround(block.b * 255));
    }
}

TEST(ScorePopupContrast, TheContrastFormulaGivesTheKnownRatios) {
    EXPECT_NEAR(Contrast(sdl::Hex(0x000000), sdl::Hex(0xFFFFFF)), 21.0, 1e-6);
    EXPECT_NEAR(Contrast(sdl::Hex(0x777777), sdl::Hex(0xFFFFFF)), 4.48, 0.01);
    EXPECT_NEAR(Contrast(sdl::Hex(0x35B8A6), sdl::Hex(0x35B8A6)), 1.0, 1e-9) << "teal on teal";
}

}  // namespace
