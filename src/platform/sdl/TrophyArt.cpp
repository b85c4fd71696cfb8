// Drawn pixel by pixel at start-up: debug builds optimise this file too.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif
#include "platform/sdl/TrophyArt.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/sdl/ArtCanvas.h"
#include "platform/sdl/Palette.h"

namespace sdl {

namespace {

using namespace art;
using Shape = std::function<float(P)>;

// Shape coordinates below are pixels of this 256 by 256 square, with y growing downwards.
constexpr int kSize = 256;
constexpr float kScale = kSize / 128.0f;
// Centre of the medallion; the emblems are laid out around it, so moving it moves them too.
constexpr P kMedal{128, 96};

/// The enamel of each month: winter blues, spring greens, summer warmth, autumn russet.
Rgba Enamel(int month) {
    static const uint32_t colours[12] = {0x4FA8F0, 0xF0508C, 0x3FBF5A, 0x45B8E8, 0xA45BE0, 0xFF9A2E,
                                         0xE8463C, 0x22B8A8, 0xE07A2A, 0x5B5FD8, 0xC0304A, 0x2E9E55};
    // Month 1 gives index 0 and month 12 gives 11. Month 13 wraps to the first colour, whereas
    // Emblem gives any month outside 1 to 11 the last emblem.
    return Hex(colours[(month - 1 + 12) % 12]);
}

float Bowl(P p) {
    float d = SdCircle(p, {128, 78}, 66);
    // The shape functions return a distance that is negative inside. This term is negative below y
    // = 50, so only the lower part of the circle stays.
    d = Both(d, 50 - p.y);
    return Union(d, SdRoundBox(p, {128, 52}, {68, 9}, 8));
}

float GoldHandles(P p) {
    // The ring is kept only left of x = 70, so it does not run on across the bowl. The right
    // handle mirrors it about x = 128.
    const float left = Both(SdRing(p, {66, 84}, 24, 7.5f), p.x - 70);
    const float right = Both(SdRing(p, {190, 84}, 24, 7.5f), 186 - p.x);
    return Union(left, right);
}

float LeafHandles(P p) {
    // The two leaves mirror each other about x = 128: 72 and 184, like 34 and 222, add up to 256.
    const float left = SdLeaf(p, {72, 60}, {34, 118}, 22);
    const float right = SdLeaf(p, {184, 60}, {222, 118}, 22);
    return Union(left, right);
}

/// A collar under the bowl, a slender waist with a small knot, and a foot flaring onto the plinth.
float Stem(P p) {
    // Each piece overlaps the next so that no gap shows: the collar ends at y = 153 and the waist
    // starts at 150, the knot spans 171 to 183, and the foot runs from 180 to 195, below the
    // plinth's top at 191.
    float d = SdRoundBox(p, {128, 146}, {25, 7}, 5);
    d = Union(d, SdPolygon(p, {{116, 150}, {140, 150}, {133, 176}, {123, 176}}));
    d = Union(d, SdEllipse(p, {128, 177}, {14, 6}));
    return Union(d, SdPolygon(p, {{122, 180}, {134, 180}, {150, 195}, {106, 195}}));
}

float Plinth(P p) {
    // The tiers span y = 191 to 215 and 212 to 244, overlapping by 3 pixels. PaintPlinth repeats
    // the lower box for its band, so change both together.
    return Union(SdRoundBox(p, {128, 203}, {56, 12}, 5), SdRoundBox(p, {128, 228}, {76, 16}, 6));
}

/// Polished metal: a gradient down the cup with a bright stripe where the light catches its curve.
Rgba Metal(Rgba base, P p, float d) {
    const float across = (p.x - 128.0f) / 70.0f;
    // A bell curve that peaks where across is -0.38, near x = 101; the darker one below peaks near
    // x = 171.
    const float stripe = std::exp(-std::pow((across + 0.38f) / 0.14f, 2.0f));
    const float rim = std::exp(-std::pow((across - 0.62f) / 0.2f, 2.0f));
    // The gradient follows the height in the whole picture, not in the part, so parts filled one
    // by one still shade as one cup. It is darkest from y = 200 down.
    Rgba c = Mix(Lighten(base, 0.25f), Darken(base, 0.28f), Clamp01(p.y / 200.0f));
    c = Lighten(c, 0.55f * stripe);
    c = Darken(c, 0.18f * rim);
    // A thin dark rim keeps the outline crisp against any background.
    if (-d < 2.0f * kScale) c = Darken(c, 0.3f);
    return c;
}

// Gives the month's emblem as a distance function around the medallion's centre. The lambdas
// capture by value because they are called after this function has returned.
Shape Emblem(int month) {
    const P c = kMedal;
    switch (month) {
        case 1:
            return [c](P p) {
                // A distance so large that the first Union replaces it.
                float d = 1e9f;
                for (int i = 0; i < 3; ++i) {
                    // Bars at 0, 60 and 120 degrees through the centre make six arms.
                    const float a = float(i) * kPi / 3.0f;
                    const P u{std::cos(a), std::sin(a)};
                    d = Union(d, SdCapsule(p, c - u * 19, c + u * 19, 3.2f));
                    for (float s : {-1.0f, 1.0f}) {
                        const P tip = c + u * (12.0f * s);
                        // Two barbs leave each arm 12 pixels out, turned about 46 degrees to
                        // either side of its direction.
                        const P v = Rot(u * s, 0.8f), w = Rot(u * s, -0.8f);
                        d = Union(d, SdCapsule(p, tip, tip + v * 7, 2.2f));
                        d = Union(d, SdCapsule(p, tip, tip + w * 7, 2.2f));
                    }
                }
                return d;
            };
        case 2:
            return [c](P p) {
                const std::vector<P> tip{{c.x - 18, c.y - 1}, {c.x + 18, c.y - 1}, {c.x, c.y + 20}};
                return Union(
                    Union(SdCircle(p, {c.x - 9, c.y - 6}, 10.5f), SdCircle(p, {c.x + 9, c.y - 6}, 10.5f)),
                    SdPolygon(p, tip));
            };
        case 3:
            return [c](P p) {
                float d = SdCapsule(p, {c.x, c.y + 2}, {c.x + 6, c.y + 20}, 2.5f);
                for (int i = 0; i < 3; ++i) {
                    // Starts at -90 degrees, which points up because y grows downwards; the other
                    // two circles sit at 30 and 150 degrees.
                    const float a = -kPi / 2 + float(i) * 2.0f * kPi / 3.0f;
                    d = Union(d, SdCircle(p, c + P{std::cos(a), std::sin(a)} * 9.0f, 8.5f));
                }
                return d;
            };
        case 4:
            return [c](P p) {
                const std::vector<P> top{{c.x - 12.5f, c.y + 2}, {c.x + 12.5f, c.y + 2}, {c.x, c.y - 21}};
                // At the triangle's base the circle is 12 pixels wide to each side and the
                // triangle 12.5, so the outlines meet almost smoothly.
                return Union(SdCircle(p, {c.x, c.y + 7}, 13), SdPolygon(p, top));
            };
        case 5:
            return [c](P p) {
                float d = 1e9f;
                for (int i = 0; i < 5; ++i) {
                    const float a = -kPi / 2 + float(i) * 2.0f * kPi / 5.0f;
                    d = Union(d, SdCircle(p, c + P{std::cos(a), std::sin(a)} * 11.0f, 8.0f));
                }
                // The five circles overlap into one flower, and the hole is cut last so that it
                // goes through all of them.
                return Cut(d, SdCircle(p, c, 5.5f));
            };
        case 6:
            return [c](P p) {
                float d = SdCircle(p, c, 10);
                for (int i = 0; i < 8; ++i) {
                    const float a = float(i) * kPi / 4.0f;
                    // n is u turned by a right angle and gives each ray its width. Rays start 13
                    // pixels out, leaving a gap of 3 round the disc.
                    const P u{std::cos(a), std::sin(a)}, n{-u.y, u.x};
                    d = Union(d, SdPolygon(p, {c + u * 13 + n * 4, c + u * 13 - n * 4, c + u * 21}));
                }
                return d;
            };
        case 7: {
            // Worked out once and captured, since the shape is evaluated for many pixels.
            const std::vector<P> star = StarPolygon(c, 21, 9, 5);
            return [star](P p) { return SdPolygon(p, star); };
        }
        case 8:
            return [c](P p) {
                return SdPolygon(p, {{c.x - 18, c.y - 5},
                                     {c.x - 9, c.y - 15},
                                     {c.x + 9, c.y - 15},
                                     {c.x + 18, c.y - 5},
                                     {c.x, c.y + 18}});
            };
        case 9:
            return [c](P p) {
                return Union(SdLeaf(p, {c.x - 15, c.y + 15}, {c.x + 16, c.y - 16}, 17),
                             SdCapsule(p, {c.x - 19, c.y + 19}, {c.x - 10, c.y + 10}, 2.2f));
            };
        case 10:
            // The second circle is shifted right and up, so what remains is a crescent open to the
            // upper right.
            return [c](P p) { return Cut(SdCircle(p, c, 18), SdCircle(p, {c.x + 9, c.y - 6}, 15)); };
        case 11:
            return [c](P p) {
                return SdPolygon(p, {{c.x - 19, c.y + 13},
                                     {c.x - 19, c.y - 11},
                                     {c.x - 9, c.y - 1},
                                     {c.x, c.y - 17},
                                     {c.x + 9, c.y - 1},
                                     {c.x + 19, c.y - 11},
                                     {c.x + 19, c.y + 13}});
            };
        // Serves month 12 and any number without a case of its own.
        default:
            return [c](P p) {
                float d = SdRoundBox(p, {c.x, c.y + 17}, {3.5f, 5}, 1);
                for (int i = 0; i < 3; ++i) {
                    // The triangles start 10 pixels apart but are 15 high, so each overlaps the
                    // next by 5; their half widths are 8, 13 and 18.
                    const float top = c.y - 21 + float(i) * 10, half = 8.0f + float(i) * 5.0f;
                    d = Union(d, SdPolygon(p, {{c.x, top}, {c.x + half, top + 15}, {c.x - half, top + 15}}));
                }
                return d;
            };
    }
}

void PaintPlinth(Canvas& k, bool set2024) {
    const Rgba stone = set2024 ? Hex(0x2B3A8C) : Hex(0x6B4230);
    const Rgba trim = set2024 ? palette::kSilver : palette::kGold;
    const Shape plinth = [](P p) { return Plinth(p); };
    k.Fill(plinth, [&](P p, float d) {
        // The stone has its own gradient over y = 190 to 245, just around the plinth's 191 to 244.
        Rgba c = Mix(Lighten(stone, 0.18f), Darken(stone, 0.25f), Clamp01((p.y - 190.0f) / 55.0f));
        if (-d < 2.5f) c = Darken(c, 0.35f);
        return c;
    });
    // A metal band round the lower tier, and a plaque.
    k.FillColor(
        [](P p) {
            // The second term is negative from y = 217 to 221, a band 4 pixels high, and the
            // tier's box clips its ends.
            return Both(SdRoundBox(p, {128, 228}, {76, 16}, 6), std::abs(p.y - 219.0f) - 2.0f);
        },
        WithAlpha(trim, 0.9f));
    const Shape plaque = [](P p) { return SdRoundBox(p, {128, 231}, {26, 7}, 3); };
    k.Fill(plaque, [&](P p, float d) { return Metal(trim, p, d); });
}

}  // namespace

// Paints from back to front, so the order of the fills matters: each part covers what was drawn
// before it. The set chooses the metal, the handles, the plinth's colours and the medallion's
// outline; the month chooses the enamel and the emblem.
SpriteImage MonthTrophy(int month, bool set2024) {
    Canvas k(kSize, kSize);
    const Rgba metal = set2024 ? Hex(0xD9DEEA) : palette::kGold;
    const Rgba enamel = Enamel(month);
    const Shape handles =
        set2024 ? Shape([](P p) { return LeafHandles(p); }) : Shape([](P p) { return GoldHandles(p); });
    // All parts joined into one outline, so the cup casts a single shadow and its parts cast none
    // on each other.
    const Shape cup = [&](P p) { return Union(Union(Bowl(p), handles(p)), Union(Stem(p), Plinth(p))); };
    k.Shadow(cup, kScale, 0.9f);

    PaintPlinth(k, set2024);
    const Shape stem = [](P p) { return Stem(p); };
    k.Fill(stem, [&](P p, float d) { return Metal(metal, p, d); });
    // Drawn before the bowl, which then covers the inner ends of the handles.
    k.Fill(handles, [&](P p, float d) { return Metal(Darken(metal, 0.06f), p, d); });
    const Shape bowl = [](P p) { return Bowl(p); };
    k.Fill(bowl, [&](P p, float d) { return Metal(metal, p, d); });
    // Two engraved lines round the bowl under the rim.
    for (float y : {66.0f, 72.0f})
        k.FillColor([y](P p) { return Both(Bowl(p) + 3.0f, std::abs(p.y - y) - 1.0f); },
                    WithAlpha(Darken(metal, 0.4f), 0.7f));
    // The inside of the rim, seen from a little above.
    k.FillColor([](P p) { return SdEllipse(p, {128, 50}, {60, 5.5f}); }, Darken(metal, 0.45f));

    // The medallion: a metal ring round the month's enamel and its emblem.
    const std::vector<P> starMedal = StarPolygon(kMedal, 38, 27, 8);
    // Subtracting 1 grows the star by a pixel all round and softens its points. Both outlines
    // reach past the enamel's radius of 27, which leaves the metal showing as a border.
    const Shape medal = set2024 ? Shape([&](P p) { return SdPolygon(p, starMedal) - 1.0f; })
                                : Shape([](P p) { return SdCircle(p, kMedal, 33); });
    k.Fill(medal, [&](P p, float d) { return Metal(Lighten(metal, 0.1f), p, d); });
    const Shape inner = [](P p) { return SdCircle(p, kMedal, 27); };
    k.Fill(inner, [&](P p, float d) {
        // Runs from 0 at the enamel's top, y = 69, to 1 at its bottom, y = 123.
        const float t = Clamp01((p.y - (kMedal.y - 27.0f)) / 54.0f);
        Rgba c = Mix(Lighten(enamel, 0.3f), Darken(enamel, 0.25f), t);
        if (-d < 2.5f) c = Darken(c, 0.35f);
        return c;
    });
    const Shape emblem = Emblem(month);
    // Comes after the enamel and before the emblem's own fill, so the shadow lies between the two.
    k.Shadow(emblem, 0.6f, 0.8f);
    k.Fill(emblem,
           [&](P p, float) { return Mix(Hex(0xFFFFFF), Hex(0xFFF0C8), Clamp01((p.y - 76.0f) / 40.0f)); });
    // A gloss across the enamel's top half.
    k.FillColor(
        [](P p) {
            // A radius of 25 instead of 27 keeps the gloss off the enamel's outermost 2 pixels.
            return Both(SdCircle(p, kMedal, 25), SdEllipse(p, {kMedal.x - 4, kMedal.y - 14}, {19, 9}));
        },
        WithAlpha(Hex(0xFFFFFF), 0.22f));

    // Sparkles on the rim and the bowl.
    for (const auto& [c, r] : std::vector<std::pair<P, float>>{{{88, 44}, 13.0f}, {{176, 126}, 8.0f}}) {
        // The small inner radius makes thin four-pointed stars: 13 outside gives about 2.9 inside.
        const std::vector<P> spark = StarPolygon(c, r, r * 0.22f, 4);
        k.FillColor([&](P p) { return SdPolygon(p, spark); }, WithAlpha(Hex(0xFFFFFF), 0.95f), 1.2f);
    }
    SpriteImage s;
    s.width = k.Width();
    s.height = k.Height();
    s.rgba = k.Bytes();
    return s;
}

}  // namespace sdl
