// The pictures drawn by code: every one exists and is drawn, looks differ where the rules need them to,
// and every picture the assets name is one the front end can draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdl/Palette.h"
#include "platform/sdl/ProceduralArt.h"
#include "platform/sdl/SpriteAtlas.h"

namespace {

using sdl::ProceduralArt;

// Draws pictures by name and judges them from their raw bytes: four per pixel, rows from the top,
// alpha last. The first tests look at single pictures for size, colour, stretch borders and clear
// edges. The last one goes the other way: it gathers picture names from the asset files into one
// set, through Read and Collect for the configs and a regular expression for the screens, then
// looks each name up in the art and the atlas.
size_t Visible(const sdl::SpriteImage& image) {
    size_t n = 0;
    // Starts at byte 3 and steps by 4, so it reads just the alpha values. An alpha of 8 or less
    // counts as nothing drawn.
    for (size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] > 8 ? 1 : 0;
    return n;
}

TEST(ProceduralArt, EveryNameDrawsAPicture) {
    // An empty name list would let the loop below pass without checking anything.
    ASSERT_GT(ProceduralArt::Names().size(), 100u);
    for (const std::string& name : ProceduralArt::Names()) {
        auto image = ProceduralArt::Draw(name);
        ASSERT_TRUE(image) << name;
        EXPECT_GT(image->width, 0) << name;
        // The tests that index pixels as (y * width + x) * 4 rely on this size.
        EXPECT_EQ(image->rgba.size(), size_t(image->width) * size_t(image->height) * 4) << name;
        EXPECT_GT(Visible(*image), 0u) << name << " is empty";
    }
    EXPECT_FALSE(ProceduralArt::Draw("no_such_picture"));
}

TEST(ProceduralArt, DrawingIsTheSameEveryTime) {
    for (const char* name : {"block_3", "ice_1", "icon_pause", "fx_spark"}) {
        EXPECT_EQ(ProceduralArt::Draw(name)->rgba, ProceduralArt::Draw(name)->rgba) << name;
    }
}

TEST(ProceduralArt, BlocksShowTheirPaletteColourAtTheCentre) {
    for (int id = 1; id <= 10; ++id) {
        auto image = ProceduralArt::Draw("block_" + std::to_string(id));
        // Eight rows below the middle. In a picture of 100 by 100 that is row 58, column 50: (58 *
        // 100 + 50) * 4 = 23400, the pixel's red byte.
        const size_t centre =
            (size_t(image->height / 2 + 8) * size_t(image->width) + size_t(image->width / 2)) * 4;
        // Block names count from 1 but the palette from 0. Its channels run from 0 to 1, hence the
        // scaling by 255 below.
        const sdl::Rgba want = sdl::palette::kBlocks[id - 1];
        EXPECT_NEAR(image->rgba[centre + 0], want.r * 255, 30) << id;
        EXPECT_NEAR(image->rgba[centre + 1], want.g * 255, 30) << id;
        EXPECT_NEAR(image->rgba[centre + 2], want.b * 255, 30) << id;
    }
}

TEST(ProceduralArt, EachObstacleLooksDifferentPerLayerCount) {
    for (const char* kind : {"ice", "timbo", "chain", "bubble", "net", "leaf"}) {
        std::vector<std::vector<uint8_t>> looks;
        for (int n = 1; n <= 9; ++n)
            looks.push_back(ProceduralArt::Draw(std::string(kind) + "_" + std::to_string(n))->rgba);
        // Compares each pair once, 36 pairs for nine looks. One differing byte is enough to pass.
        for (size_t i = 0; i < looks.size(); ++i) {
            for (size_t j = i + 1; j < looks.size(); ++j)
                EXPECT_NE(looks[i], looks[j]) << kind << " " << i + 1 << " vs " << j + 1;
        }
    }
}

TEST(ProceduralArt, PanelsAndButtonsStretchByTheirBorders) {
    for (const char* name : {"panel", "panel_dark", "board_bg", "btn_green", "btn_orange"}) {
        auto image = ProceduralArt::Draw(name);
        EXPECT_TRUE(image->Sliced()) << name;
        // The two borders must leave at least one column between them, or there is no middle to
        // stretch.
        EXPECT_LT(image->border[0] + image->border[2], image->width) << name;
    }
    EXPECT_FALSE(ProceduralArt::Draw("block_1")->Sliced());
    EXPECT_TRUE(ProceduralArt::Draw("cell_scanlight")->maskOnly);
}

// --- the names the assets use ---

void Collect(const nlohmann::json& j, const std::string& key, std::set<std::string>& out) {
    // Walks the whole tree. Numbers, booleans and nulls match neither branch and add nothing,
    // which ends the recursion.
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) {
            if (v.is_string() && k == key)
                out.insert(v.get<std::string>());
            else if (v.is_array() && k == key) {
                // Under a matching key the array's strings are taken; other elements are passed
                // over and not searched further.
                for (const auto& e : v) {
                    if (e.is_string()) out.insert(e.get<std::string>());
                }
            } else
                Collect(v, key, out);
        }
    } else if (j.is_array()) {
        for (const auto& e : j) Collect(e, key, out);
    }
}

nlohmann::json Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    // The flags turn exceptions off and let comments through. Text that fails to parse gives a
    // discarded value, neither object nor array, so Collect finds no names in it.
    return nlohmann::json::parse(in, nullptr, false, true);
}

TEST(ProceduralArt, TitlesSitOnRibbonsTheArtDraws) {
    for (const auto& [name, title] : sdl::SpriteAtlas::Titles()) {
        EXPECT_TRUE(ProceduralArt::Has(title.ribbon)) << name << " on " << title.ribbon;
        EXPECT_FALSE(title.text.empty()) << name;
    }
    const auto box = ProceduralArt::RibbonTextBox();
    const auto ribbon = ProceduralArt::Draw("ribbon_red");
    ASSERT_TRUE(ribbon);
    EXPECT_GT(box.width, box.height);
    // Columns count from 0, so a box that ends exactly at the width still fits.
    EXPECT_LE(box.x + box.width, ribbon->width);
    EXPECT_LE(box.y + box.height, ribbon->height);
    // The words go on the band itself: every pixel of the box is the ribbon's opaque face.
    for (int y = box.y; y < box.y + box.height; y += 4)
        for (int x = box.x; x < box.x + box.width; x += 4)
            ASSERT_EQ(ribbon->rgba[(size_t(y) * size_t(ribbon->width) + size_t(x)) * 4 + 3], 255)
                << x << "," << y;
}

TEST(ProceduralArt, RoundPicturesKeepTheirWholeShadowInsideThePicture) {
    // A shadow that runs into the picture's edge shows as a straight cut under a round thing.
    for (const char* name : {"clock_face", "clock_ring", "btn_round", "btn_round_green", "prop_rotate",
                             "prop_oneblock", "prop_rotate_on", "prop_oneblock_on", "guide_hand"}) {
        SCOPED_TRACE(name);
        const auto image = ProceduralArt::Draw(name);
        ASSERT_TRUE(image);
        // Keeps the highest alpha met along all four sides: first the top and bottom rows, then
        // the left and right columns.
        int edge = 0;
        for (int i = 0; i < image->width; ++i) {
            for (int y : {0, image->height - 1})
                edge = std::max(edge, int(image->rgba[(size_t(y) * image->width + i) * 4 + 3]));
        }
        for (int i = 0; i < image->height; ++i) {
            for (int x : {0, image->width - 1})
                edge = std::max(edge, int(image->rgba[(size_t(i) * image->width + x) * 4 + 3]));
        }
        EXPECT_LE(edge, 2) << "alpha on the picture's edge";
    }
}

TEST(ProceduralArt, EveryPictureTheAssetsNameIsDrawn) {
    const std::filesystem::path assets = TAVRIN_SOURCE_ASSETS;
    // A set, so a name used in several files is checked once.
    std::set<std::string> names;
    struct Source {
        const char* file;
        std::vector<const char*> keys;
    };
    // Pairs each config with the fields that hold picture names; strings under other keys are left
    // alone.
    const Source sources[] = {
        {"config/BlocksConfig.json", {"Image", "ItemImage"}},
        {"config/ThemesConfig.json", {"lockImages"}},
        {"config/ShapesConfig.json", {"Images"}},
        {"config/TrophyConfig.json", {"Sprites", "Sprites2", "SkeletonDatas", "SkeletonDatas2"}},
        {"config/ThemesJourneyConfig.json", {"badgeBg", "badgeImages", "sprite"}},
    };
    for (const Source& s : sources) {
        if (!std::filesystem::exists(assets / s.file)) continue;
        const auto j = Read(assets / s.file);
        for (const char* key : s.keys) Collect(j, key, names);
    }
    if (std::filesystem::exists(assets / "ui")) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / "ui")) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Templates allow comments, so read the picture names straight from the text. Besides an
            // Image's own "sprite", the screens' components keep the pictures their code swaps in as
            // fields named "sprite…" or "sp…" (spriteGameOver, spEnabled, spSelectedBg …).
            static const std::regex sprite(
                R"re("(?:sprite[A-Za-z]*|sp[A-Z][A-Za-z]*|skeletonData)"\s*:\s*"([^"@]+)")re");
            const std::string body = text.str();
            // The iterator keeps pointing into the text, so the text needs a variable that
            // outlives the loop. Group 1 is the name: "spEnabled": "btn_green" gives btn_green.
            // Empty values and values with an @ do not match.
            for (std::sregex_iterator it(body.begin(), body.end(), sprite), end; it != end; ++it)
                names.insert((*it)[1]);
        }
    }
    // With no names the loop below would pass without a single check, so the test reports itself
    // as skipped instead.
    if (names.empty()) GTEST_SKIP() << "no assets name any picture yet";
    for (const std::string& name : names) {
        // A name may come from any of three places: a drawn picture, the atlas's words or its
        // titles.
        EXPECT_TRUE(ProceduralArt::Has(name) || sdl::SpriteAtlas::Words().count(name) ||
                    sdl::SpriteAtlas::Titles().count(name))
            << "no picture named '" << name << "'";
    }
}

}  // namespace
