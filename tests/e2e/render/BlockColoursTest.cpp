// The ten block colours for players who see fewer colours: the palette under simulated colour-vision
// deficiencies, and the marks the colour-blind setting draws on the blocks.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/sdl/Palette.h"
#include "platform/sdl/ProceduralArt.h"

namespace {

using Vec3 = std::array<double, 3>;
using Matrix = std::array<Vec3, 3>;

// Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for Simulation of Color Vision
// Deficiency", the matrices for severity 1.0 (dichromacy), applied to linear RGB.
struct Deficiency {
    const char* name;
    Matrix m;
};
const Deficiency kDeficiencies[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
};

/// Every two block colours at least this far apart (CIE 1976 ΔE) under each simulation: well beyond a
/// just noticeable difference, so neighbouring blocks of two colours never look like one.
constexpr double kMinimumDistance = 15.0;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

/// CIELAB (D65) of a linear RGB colour.
Vec3 Lab(const Vec3& rgb) {
    const double x = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double fx = f(x / 0.95047), fy = f(y), fz = f(z / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

Vec3 Seen(const sdl::Rgba& c, const Matrix& m) {
    const Vec3 lin{Linear(c.r), Linear(c.g), Linear(c.b)};
    Vec3 out{};
    for (int i = 0; i < 3; ++i) {
        const double v = m[size_t(i)][0] * lin[0] + m[size_t(i)][1] * lin[1] + m[size_t(i)][2] * lin[2];
        out[size_t(i)] = std::clamp(v, 0.0, 1.0);
    }
    return Lab(out);
}

double Distance(const Vec3& a, const Vec3& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(BlockColours, StayApartUnderTheThreeColourVisionDeficiencies) {
    for (const Deficiency& d : kDeficiencies) {
        std::vector<Vec3> seen;
        for (const sdl::Rgba& c : sdl::palette::kBlocks) seen.push_back(Seen(c, d.m));
        for (size_t i = 0; i < seen.size(); ++i)
            for (size_t j = i + 1; j < seen.size(); ++j)
                EXPECT_GE(Distance(seen[i], seen[j]), kMinimumDistance)
                    << d.name << ": colour blocks " << i + 1 << " and " << j + 1;
    }
}

// The simulation itself: a protanope cannot tell pure red from the dark olive the normal eye sees as a
// wholly different colour, and grey stays grey.
TEST(BlockColours, TheSimulationMergesWhatADichromatMerges) {
    const sdl::Rgba red = sdl::Hex(0xFF0000), olive = sdl::Hex(0x6D5F00), grey = sdl::Hex(0x808080);
    const Matrix& normal = kDeficiencies[3].m;
    const Matrix& protan = kDeficiencies[0].m;
    EXPECT_GT(Distance(Seen(red, normal), Seen(olive, normal)), 60.0);
    EXPECT_LT(Distance(Seen(red, protan), Seen(olive, protan)), 3.0);
    for (const Deficiency& d : kDeficiencies)
        EXPECT_LT(Distance(Seen(grey, d.m), Seen(grey, normal)), 1.0) << d.name;
}

/// A picture's luminance shrunk to `side` × `side` pixels by averaging (what a small block shows).
std::vector<double> Shrunk(const sdl::SpriteImage& image, int side) {
    std::vector<double> out(size_t(side * side), 0.0);
    const int cell = image.width / side;
    for (int y = 0; y < side * cell; ++y)
        for (int x = 0; x < side * cell; ++x) {
            const uint8_t* p = &image.rgba[size_t((y * image.width + x) * 4)];
            const double lum = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) * p[3] / 255.0 / 255.0;
            out[size_t((y / cell) * side + x / cell)] += lum / double(cell * cell);
        }
    return out;
}

// The marks tell the colours apart by shape alone, even at the size of a block in a slot (about 25
// pixels in the starting window): compare what each mark adds to its block, shrunk to that size; two
// marks must differ in at least 8 of those pixels (two equal marks differ in none).
TEST(BlockMarks, EachColourHasItsOwnMarkLegibleAtSlotSize) {
    constexpr int kSlotPixels = 16;  // the mark's middle part of a 25-pixel block
    std::vector<std::vector<double>> marks;
    for (int id = 1; id <= 10; ++id) {
        const std::string name = "block_" + std::to_string(id);
        ASSERT_EQ(sdl::ProceduralArt::MarkedName(name), name + "_marked");
        const auto plain = sdl::ProceduralArt::Draw(name);
        const auto marked = sdl::ProceduralArt::Draw(name + "_marked");
        ASSERT_TRUE(plain && marked) << name;
        const auto a = Shrunk(*plain, kSlotPixels), b = Shrunk(*marked, kSlotPixels);
        std::vector<double> mark(a.size());
        double strength = 0.0;
        for (size_t i = 0; i < a.size(); ++i) {
            mark[i] = std::abs(b[i] - a[i]);
            strength = std::max(strength, mark[i]);
        }
        EXPECT_GT(strength, 0.3) << name << ": the mark stands out from its block";
        for (double& v : mark) v = v > strength * 0.5 ? 1.0 : 0.0;
        marks.push_back(mark);
    }
    for (size_t i = 0; i < marks.size(); ++i)
        for (size_t j = i + 1; j < marks.size(); ++j) {
            int differing = 0;
            for (size_t k = 0; k < marks[i].size(); ++k) differing += marks[i][k] != marks[j][k] ? 1 : 0;
            EXPECT_GE(differing, 8) << "the marks of colours " << i + 1 << " and " << j + 1 << " look alike";
        }
    for (const char* other : {"block_0", "block_11", "block_1_marked", "cell_board", "block_01", "blocks_2"})
        EXPECT_EQ(sdl::ProceduralArt::MarkedName(other), "") << other;
}

}  // namespace
